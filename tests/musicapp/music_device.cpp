/*
 * Sets up the test device: installs the music app as a system app, creates its music folder, and
 * writes four placeholder 8x8 PNG activity images. The helpers cover installing other apps, adding
 * a mail account and songs, launching the app and driving its screens, all through device() from
 * TestDevice. driver(), presentedOverPicker and watchSheet need the app to be running, and
 * watchSheet also needs a share sheet over the picker. settle advances the device clock in
 * half-second steps so timed work finishes between test actions.
 */
#include "music_device.h"

#include "install.h"

#include "device/app_registry.h"
#include "foundation/ns.h"
#include "messageui/outgoing_messages.h"
#include "runtime/block.h"

namespace brimolt::musicapp::testing {

MusicDevice::MusicDevice(std::string_view profileKey) : TestDevice("music", profileKey) {
    sim::AppManifest manifest;
    manifest.bundleIdentifier = kAppBundle;
    manifest.version = "1.0";
    manifest.executableName = "BRTMusicApp";
    manifest.displayName = "BRTMusic";
    manifest.systemApp = true;
    // Installed from the built module under the manifest's executable name, as a system app.
    device().installApp(test_support::builtModule("BRTMusicApp"), manifest);
    // Created up front because songFile, songPath and several tests write straight into it.
    std::filesystem::create_directories(device().hostPath(kMusicFolder));
    // Each image is written at a fixed path under Application Support. Some tests overwrite or
    // remove one to see how the activities react.
    for (const char* image :
         {"ZEPOpenInActivity@2x.png", "ZEPOpenInActivity7@2x.png", "mailActivity.png", "textActivity.png"})
        device().writeFile(std::string("/Library/Application Support/Brimolt/") + image,
                           test_support::pngBytes(8, 8));
}

void MusicDevice::installMessenger() {
    messenger::MessengerInstall install;
    install.bundleIdentifier = kMessenger;
    messenger::installMessenger(device(), install);
}

void MusicDevice::installDocumentApp(std::string_view bundleId, std::string_view name,
                                     std::vector<std::string> types) {
    sim::AppManifest manifest;
    manifest.bundleIdentifier = std::string(bundleId);
    manifest.version = "1.0";
    manifest.executableName = std::string(name);
    manifest.documentContentTypes = std::move(types);
    // No built module is given; the manifest, with the document types it opens, is all that
    // describes this app.
    device().installApp({}, manifest);
}

void MusicDevice::addMailAccount() {
    messageui::addMailAccount(device(), "ada@example.com");
}

mediaplayer::LibrarySong MusicDevice::addSong(std::string_view title, std::string_view extension,
                                              double seconds, bool isProtected) {
    mediaplayer::NewSong song;
    song.title = std::string(title);
    song.artist = "The Testers";
    song.fileExtension = std::string(extension);
    // Sample bytes of the requested kind and length, 2 seconds unless the test says otherwise.
    song.bytes = mediaplayer::sampleSongBytes(extension, seconds);
    song.isProtected = isProtected;
    return mediaplayer::addSong(device(), song);
}

std::string MusicDevice::libraryBytes(const mediaplayer::LibrarySong& song) const {
    return device().readFile(song.filePath);
}

std::filesystem::path MusicDevice::libraryPath(const mediaplayer::LibrarySong& song) const {
    return device().hostPath(song.filePath);
}

mediaplayer::LibrarySong MusicDevice::addSongFile(std::string_view title, const std::string& bytes) {
    // A fixed path, so a second call overwrites the previous user file.
    std::string userFile = "/var/mobile/Downloads/song-of-a-user";
    device().writeFile(userFile, bytes);
    std::string refusal;
    // songFromFile leaves refusal holding its reason when it rejects the bytes; that reason
    // becomes the exception's message.
    auto song = mediaplayer::songFromFile(device().hostPath(userFile), refusal);
    if (!song)
        throw std::runtime_error(refusal);
    song->title = std::string(title);
    return mediaplayer::addSong(device(), *song);
}

sim::Process& MusicDevice::launch() {
    sim::Process* p = device().launch(kAppBundle);
    // A null process means the bundle is not installed.
    if (!p)
        throw std::runtime_error("the music app is not installed");
    // Settles before checking, so the picker is up and an early exit would already show.
    settle();
    expectRunning(*p, "the music app");
    return *p;
}

uikit::automation::Driver MusicDevice::driver() {
    sim::Process* p = app();
    // Throws rather than building a driver on a null process.
    if (!p)
        throw std::runtime_error("the music app is not running");
    return uikit::automation::Driver(*p);
}

void MusicDevice::pick(std::string_view title) {
    driver().tap(title);
    settle();
}

void MusicDevice::settle() {
    // The export takes half a second of the device's clock; two seconds cover it and the
    // transitions and HUD delays that follow.
    for (int i = 0; i < 4; ++i) {
        if (sim::Process* p = app())
            uikit::automation::Driver(*p).settle();
        device().advance(0.5);
    }
    device().runUntilIdle();
}

objc::Ref<> MusicDevice::presentedOverPicker() {
    objc::Ref<> sheet;
    // Dereferences app(), so the app must be running. The chain goes from the delegate's
    // navigation controller to its top (home) controller, then to the picker it presents, then to
    // what the picker presents.
    runIn(*app(), [&] {
        objc::Ref<> app =
            objc::send<objc::Ref<>>(objc::objc_getClass("UIApplication"), OBJC_SEL("sharedApplication"));
        objc::Ref<> delegate = objc::send<objc::Ref<>>(app, OBJC_SEL("delegate"));
        objc::Ref<> navigation = objc::send<objc::Ref<>>(delegate, OBJC_SEL("navigationController"));
        objc::Ref<> home = objc::send<objc::Ref<>>(navigation, OBJC_SEL("topViewController"));
        objc::Ref<> picker = objc::send<objc::Ref<>>(home, OBJC_SEL("presentedViewController"));
        sheet = objc::send<objc::Ref<>>(picker, OBJC_SEL("presentedViewController"));
    });
    return sheet;
}

void MusicDevice::watchSheet() {
    objc::Ref<> sheet = presentedOverPicker();
    // In a void helper, a failed ASSERT returns only from watchSheet; the calling test carries on.
    ASSERT_TRUE(sheet) << "no share sheet over the picker";
    // The block captures a pointer, so outcomes land in this object for as long as the sheet keeps
    // the handler; the MusicDevice must outlive it.
    auto* outcomes = &sheetOutcomes;
    runIn(*app(), [&] {
        objc::Ref<> handler = objc::block_make([outcomes](objc::id type, bool completed) {
            outcomes->emplace_back(ns::toStd(type), completed);
        });
        objc::send<void>(sheet, OBJC_SEL("setCompletionHandler:"), handler.get());
    });
}

std::vector<std::string> MusicDevice::offeredTitles() {
    std::vector<std::string> titles;
    for (const auto& a : driver().offeredActivities())
        titles.push_back(a.title);
    return titles;
}

std::vector<std::string> MusicDevice::controllersOnScreen() {
    return driver().controllersOnScreen();
}

std::string MusicDevice::songFile(std::string_view extension) const {
    // The export's file is always named Song plus the extension, whatever the song's title.
    return device().readFile(std::string(kMusicFolder) + "Song." + std::string(extension));
}

std::filesystem::path MusicDevice::songPath(std::string_view extension) const {
    return device().hostPath(std::string(kMusicFolder) + "Song." + std::string(extension));
}

} // namespace brimolt::musicapp::testing
