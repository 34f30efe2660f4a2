#pragma once
// A simulated device with SpringBoard, the messenger (which opens audio files and its URL
// scheme) and the music app installed as the suite's package installs it: the app under
// /Applications, its data folder, and the activity images (small PNGs here). Songs are added
// to the device's music library by the tests.
#include "test_device.h"

#include "mediaplayer/music_library.h"
#include "mediaplayer/song_file.h"

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace brimolt::musicapp::testing {

inline constexpr const char* kAppBundle = "com.dorvanel.BRTMusicApp";
inline constexpr const char* kMessenger = "net.whatsapp.WhatsApp";
inline constexpr const char* kMusicFolder = "/var/mobile/Library/Brimolt/BRTMusic/";

using test_support::runIn;

class MusicDevice : public test_support::TestDevice {
  public:
    explicit MusicDevice(std::string_view profileKey = "iphone5-ios7");

    void installMessenger();
    // Another app that opens the given document types.
    void installDocumentApp(std::string_view bundleId, std::string_view name, std::vector<std::string> types);
    void addMailAccount();

    // A sample song of the given kind with `seconds` of sound; its bytes are the library's file.
    mediaplayer::LibrarySong addSong(std::string_view title, std::string_view extension, double seconds = 2,
                                     bool isProtected = false);
    // A file a user has (these bytes), added as `add-song --file` adds it: of the kind its
    // container names.
    mediaplayer::LibrarySong addSongFile(std::string_view title, const std::string& bytes);
    std::string libraryBytes(const mediaplayer::LibrarySong& song) const;
    std::filesystem::path libraryPath(const mediaplayer::LibrarySong& song) const;

    // Launches the app and lets the picker come up.
    sim::Process& launch();
    sim::Process* app() const { return device().findRunning(kAppBundle); }
    uikit::automation::Driver driver();
    // Taps a song in the picker, then lets the export and what follows it run.
    void pick(std::string_view title);
    // Lets queued work, the export and transitions run to their end.
    void settle();

    std::vector<std::string> offeredTitles();
    // The controller the picker presents (the share sheet), nil when none.
    objc::Ref<> presentedOverPicker();
    // Records how the share sheet on screen ends: (activity type, completed) into sheetOutcomes.
    void watchSheet();
    std::vector<std::pair<std::string, bool>> sheetOutcomes;
    std::vector<std::string> controllersOnScreen();
    // The song file in the music folder, "" when missing, and its path on the host.
    std::string songFile(std::string_view extension) const;
    std::filesystem::path songPath(std::string_view extension) const;
};

} // namespace brimolt::musicapp::testing
