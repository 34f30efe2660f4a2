#pragma once
// A simulated device with SpringBoard, copies of the messenger and the chat lock installed the
// way the suite's package lays it out (the module, its filter list naming the six copies, and
// the padlock images), for the chat lock's tests. The chat-lock files live in each copy's
// Documents folder; the tests read and write them as files.
#include "test_device.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace brimolt::chatlock::testing {

inline constexpr const char* kCopy0 = "net.whatsapp.WhatsApp";
inline constexpr const char* kCopy1 = "net.whatsapp.WhatsApp1";
inline constexpr const char* kOpenPadlock = "unlockIcon1.png";
inline constexpr const char* kClosedPadlock = "lockIcon1.png";

using test_support::runIn;

class ChatLockDevice : public test_support::TestDevice {
  public:
    explicit ChatLockDevice(std::string_view profileKey = "iphone5-ios7");

    // Installs a copy of the messenger (the later version unless told), leaving out members.
    void installMessenger(std::string_view bundleId = kCopy0, std::vector<std::string> omit = {},
                          std::string_view version = {});
    // Launches an installed copy and lets its launch run to the end.
    sim::Process& launch(std::string_view bundleId = kCopy0);
    uikit::automation::Driver driver(std::string_view bundleId = kCopy0) {
        return TestDevice::driver(bundleId);
    }
    // Ends a running copy, as the app switcher does.
    void quit(std::string_view bundleId = kCopy0);

    // ---- the chat-lock files (device paths in the copy's Documents folder) --------------------
    std::string listFile(std::string_view bundleId = kCopy0) const;
    std::string pinFile(std::string_view bundleId = kCopy0) const;
    // The list file as an array of strings; nullopt when it is missing or not an array of strings.
    std::optional<std::vector<std::string>> lockedChats(std::string_view bundleId = kCopy0) const;
    void writeLockedChats(const std::vector<std::string>& names, std::string_view bundleId = kCopy0);
    // lockChatBRTPass of the PIN file; nullopt when the file, the key or a string is missing.
    std::optional<std::string> storedPin(std::string_view bundleId = kCopy0) const;
    // A PIN file holding this value as it is (an earlier version's four digits, or anything).
    void writeStoredPin(std::string_view value, std::string_view bundleId = kCopy0);

    // ---- the screen ------------------------------------------------------------------------
    // Taps the digits of a PIN on the PIN entry screen in front.
    static void typePin(uikit::automation::Driver& screen, std::string_view digits);
    // The prompt title of the PIN entry screen in front; nullopt when none is up.
    static std::optional<std::string> pinPrompt(uikit::automation::Driver& screen);
    // Answers the alert in front with its only button and answers its title and message.
    static std::string closeAlert(uikit::automation::Driver& screen);
    // Swipes a chat row so its options show, and taps its visible padlock.
    static void tapPadlock(uikit::automation::Driver& screen, std::string_view chat, const char* image);
    // Locks a chat from its row, as a person would, with the list file as it is.
    static void lockFromRow(uikit::automation::Driver& screen, std::string_view chat);

    // ---- faults, put into a running process through its runtime -----------------------------
    // Every -[NSArray writeToFile:atomically:] of the process is first shown to `watch` with its
    // atomic flag; it goes ahead when `watch` answers true and answers NO, writing nothing,
    // otherwise.
    static void watchArrayWrites(sim::Process& p, std::function<bool(bool atomically)> watch);
    // -[NSFileManager moveItemAtPath:toPath:error:] of the process answers NO and moves nothing.
    static void refuseMoves(sim::Process& p);

  private:
    std::string documents(std::string_view bundleId) const;
};

} // namespace brimolt::chatlock::testing
