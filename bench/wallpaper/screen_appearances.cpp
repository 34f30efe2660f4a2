/*
 * Measures how long a simulated messenger's wallpaper screen takes to appear. A ScriptDriver feeds
 * scenario command lines to a Runner over a Session, and the transcript is thrown away. The set-up
 * lines boot, install, launch and reach the chat settings, and then a show and leave pair repeats,
 * with only the show timed. After the first appearance, checkPhotos runs through the front process
 * and compares the screen's photos with the expected count and sizes. Script errors and mismatches
 * surface as std::runtime_error, and peak resident memory is read once the driver is gone.
 */
#include "screen_appearances.h"

#include "command_table.h"
#include "foundation/ns.h"
#include "runner.h"
#include "runtime/runtime.h"
#include "script.h"
#include "script_error.h"
#include "session.h"
#include "transcript.h"
#include "uikit/ui_image.h"

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <ostream>
#include <stdexcept>
#include <streambuf>
#include <string>

namespace brimolt::bench {

namespace {

using objc::Ref;
using objc::send;

// Where the transcript goes: nowhere.
class NullBuffer : public std::streambuf {
  protected:
    // Returning the character rather than EOF reports every write as done, so the stream never
    // enters a failed state while it drops everything.
    int overflow(int character) override { return character; }
};

constexpr const char* kSetUp[] = {
    "profile iphone5-ios7",
    "boot",
    "install messenger net.whatsapp.WhatsApp 2.11.14",
    "install suite",
    "set-pref com.dorvanel.BrimoltPrefs WHATSAPP bool YES",
    "set-pref com.dorvanel.BrimoltPrefs activeWallpaper bool YES",
    "launch net.whatsapp.WhatsApp",
    // The chat lock asks for a PIN at the first launch; any four digits are taken.
    "tap 1",
    "tap 2",
    "tap 3",
    "tap 4",
    "tap-button Settings",
    "tap \"Chat Settings\"",
};
constexpr const char* kShowScreen = "tap \"Chat Wallpaper\"";
constexpr const char* kLeaveScreen = "back";

class ScriptDriver {
  public:
    // Members are built in declaration order, each from the one before it, so reordering the
    // fields would hand an unconstructed object to the next constructor.
    ScriptDriver()
        : sink_(&nothing_), transcript_(sink_), session_(transcript_), runner_(session_, scenarioCommands()) {
    }

    void run(const char* text) {
        // number_ is incremented first, so lines are numbered from 1 under the source name
        // "bench".
        brimoltsim::ScriptLine line{"bench", ++number_, text, brimoltsim::splitWords("bench", number_, text)};
        try {
            runner_.runLine(line);
        } catch (const brimoltsim::ScriptError& error) {
            // The report goes through transcript_.clean and is rethrown as a standard exception,
            // so callers need not know ScriptError.
            throw std::runtime_error(transcript_.clean(error.report()));
        }
    }

    brimoltsim::Session& session() { return session_; }

  private:
    static const brimoltsim::CommandTable& scenarioCommands() { return brimoltsim::scenarioCommands(); }

    NullBuffer nothing_;
    std::ostream sink_;
    brimoltsim::Transcript transcript_;
    brimoltsim::Session session_;
    brimoltsim::Runner runner_;
    int number_ = 0;
};

// The screen on top of the selected tab's navigation stack.
Ref<> topScreen() {
    Ref<> app = send<Ref<>>(objc::objc_getClass("UIApplication"), OBJC_SEL("sharedApplication"));
    Ref<> controller = send<Ref<>>(send<Ref<>>(app, OBJC_SEL("keyWindow")), OBJC_SEL("rootViewController"));
    // A tab container is first replaced by its selected tab, and a navigation container by its top
    // screen; if neither responds, the root controller itself is returned.
    if (objc::objc_responds(controller, OBJC_SEL("selectedViewController")))
        controller = send<Ref<>>(controller, OBJC_SEL("selectedViewController"));
    if (objc::objc_responds(controller, OBJC_SEL("topViewController")))
        controller = send<Ref<>>(controller, OBJC_SEL("topViewController"));
    return controller;
}

// Empty when the screen lists what is expected; otherwise what differs.
std::string checkPhotos(const ExpectedPhotos& expected) {
    Ref<> screen = topScreen();
    const auto count = send<objc::NSUInteger>(screen, OBJC_SEL("numberOfPhotosInPhotoBrowser:"),
                                              static_cast<objc::id>(nullptr));
    // Extra photos are accepted; only the first expected.photos entries are checked.
    if (count < expected.photos)
        return "the screen lists " + std::to_string(count) + " photos, fewer than the folder's " +
               std::to_string(expected.photos);
    for (objc::NSUInteger i = 0; i < expected.photos; ++i) {
        Ref<> photo =
            send<Ref<>>(screen, OBJC_SEL("photoBrowser:photoAtIndex:"), static_cast<objc::id>(nullptr), i);
        Ref<> image = send<Ref<>>(photo, OBJC_SEL("underlyingImage"));
        const std::string which = "photo " + std::to_string(i);
        // With no expected width, the folder's files are not images, so every photo must lack an
        // underlying image.
        if (!expected.imageWidth) {
            if (image)
                return which + " has an image; its file is no image";
            continue;
        }
        if (!image)
            return which + " has no image";
        const auto size = send<objc::CGSize>(image, OBJC_SEL("size"));
        // The sizes must match exactly, and imageHeight is dereferenced whenever imageWidth is
        // set, so both must be given together.
        if (size.width != *expected.imageWidth || size.height != *expected.imageHeight)
            return which + " is " + std::to_string(size.width) + " x " + std::to_string(size.height) +
                   " points";
    }
    return {};
}

std::uint64_t peakResidentKibibytes() {
    // VmHWM is given in kB. For example, for "VmHWM:    12345 kB", strtoull skips the spaces after
    // the six-character prefix and stops at the next space, giving 12345.
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("VmHWM:", 0) == 0)
            return std::strtoull(line.c_str() + 6, nullptr, 10);
    throw std::runtime_error("no VmHWM in /proc/self/status");
}

} // namespace

AppearanceRun runScreenAppearances(const std::filesystem::path& wallpapers, int appearances,
                                   const ExpectedPhotos& expected) {
    ::setenv("BRIMOLT_SYSTEM_WALLPAPERS_DIR", wallpapers.c_str(), 1);
    AppearanceRun result;
    {
        ScriptDriver script;
        for (const char* line : kSetUp)
            script.run(line);
        for (int i = 0; i < appearances; ++i) {
            // Only the show command is timed; the photo check and the leave command fall outside
            // the measurement.
            const auto start = std::chrono::steady_clock::now();
            script.run(kShowScreen);
            result.appearanceMicroseconds.push_back(
                std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count());
            if (i == 0) {
                std::string mismatch;
                // run answers false when the process ended, and mismatch is then left unset.
                if (!script.session().frontProcess().run([&] { mismatch = checkPhotos(expected); }))
                    throw std::runtime_error("the messenger ended while its wallpaper screen was checked");
                if (!mismatch.empty())
                    throw std::runtime_error(mismatch);
            }
            script.run(kLeaveScreen);
        }
    }
    result.peakKibibytes = peakResidentKibibytes();
    return result;
}

} // namespace brimolt::bench
