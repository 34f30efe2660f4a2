// The road of a song on a device: the picker comes up, a picked song is exported into the song
// file, the share sheet offers the suite's activities for the iOS version, open-in hands the
// file to the messenger and ends the app, and cancelling the picker opens the messenger and
// ends the app.
#include "audio_reading.h"
#include "music_device.h"

#include "mediaplayer/music_library.h"
#include "messageui/outgoing_messages.h"

#include <algorithm>

#include <ostream>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace brimolt::musicapp::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::HasSubstr;
using uikit::automation::ViewQuery;

// The packets of a file's audio stream; none when it cannot be read.
std::vector<std::string> packetsOf(const std::filesystem::path& file) {
    auto read = readAudio(file);
    return read ? read->packets : std::vector<std::string>{};
}

// An exported MP3 is the library song's MP3 frames one after another.
std::string framesOf(MusicDevice& d, const mediaplayer::LibrarySong& song) {
    return joined(packetsOf(d.libraryPath(song)));
}

TEST(MusicRoad, PickedSongIsExportedWithoutReencodingAndTheSheetComesUp) {
    MusicDevice d;
    d.addMailAccount();
    // Over 300 KiB, so the copy out of the intermediate movie takes several pieces.
    auto song = d.addSong("Long Road", "mp3", 25);
    d.launch();
    EXPECT_TRUE(d.driver().exists(ViewQuery::withText("Long Road")));

    d.pick("Long Road");
    ASSERT_GT(framesOf(d, song).size(), 3 * 102400u);
    EXPECT_EQ(d.songFile("mp3"), framesOf(d, song));
    EXPECT_EQ(d.songFile("mov"), "") << "the intermediate movie is removed";
    EXPECT_THAT(d.offeredTitles(), ElementsAre("AirDrop", "OpenIN ...", "Mail", "Message"));
    EXPECT_TRUE(d.logged("*****Brimolt***** :: ipod-library://item/item.mp3?id=" +
                         std::to_string(song.persistentID)));
    EXPECT_TRUE(d.logged("*****Brimolt***** :: Long Road"));
    EXPECT_TRUE(d.logged("*****Brimolt***** :: file:///var/mobile/Library/Brimolt/BRTMusic/Song.mp3"));
    EXPECT_EQ(mediaplayer::systemPlayerState(d.device()).nowPlaying, song.persistentID);
}

struct KindCase {
    const char* kind;
    const char* format; // libavformat's name for the container the extension names
    const char* brand;  // its "ftyp" brand, for an MPEG-4 file
    friend void PrintTo(const KindCase& c, std::ostream* os) { *os << c.kind; }
};

class ExportedSong : public ::testing::TestWithParam<KindCase> {};

// The song file of each kind is the container its extension names, holding the library song's
// audio packet for packet: one audio stream, as long as the song, decoding without an error. Mail
// and Message carry the song file's bytes.
TEST_P(ExportedSong, HoldsTheLibrarySongsPacketsInTheContainerOfItsExtension) {
    const KindCase& c = GetParam();
    MusicDevice d;
    d.addMailAccount();
    auto song = d.addSong("Chord", c.kind, 3);
    d.launch();
    d.pick("Chord");
    ASSERT_NE(d.presentedOverPicker(), nullptr) << "the export completed";

    auto library = readAudio(d.libraryPath(song));
    auto exported = readAudio(d.songPath(c.kind));
    ASSERT_TRUE(library && exported);
    EXPECT_EQ(exported->format, c.format);
    EXPECT_EQ(exported->majorBrand, c.brand);
    EXPECT_EQ(exported->audioStreams, 1);
    EXPECT_EQ(exported->otherStreams, 0);
    EXPECT_EQ(exported->codec, library->codec);
    EXPECT_EQ(exported->errors, 0);
    EXPECT_NEAR(exported->duration, library->duration, library->packetSeconds);
    ASSERT_GT(library->packets.size(), 100u);
    ASSERT_EQ(exported->packets.size(), library->packets.size());
    for (std::size_t i = 0; i < library->packets.size(); ++i)
        ASSERT_EQ(exported->packets[i], library->packets[i]) << "packet " << i;
    EXPECT_FALSE(d.device().exists(std::string(kMusicFolder) + "Song.mov"));

    std::string songFile = d.songFile(c.kind);
    d.driver().chooseActivity("Mail");
    d.driver().tap(ViewQuery::withText("Send"));
    d.settle();
    d.pick("Chord");
    d.driver().chooseActivity("Message");
    d.driver().tap(ViewQuery::withText("Send"));
    d.settle();
    auto mail = messageui::sentMail(d.device());
    auto messages = messageui::sentMessages(d.device());
    ASSERT_EQ(mail.size(), 1u);
    ASSERT_EQ(messages.size(), 1u);
    ASSERT_EQ(mail[0].attachments.size(), 1u);
    ASSERT_EQ(messages[0].attachments.size(), 1u);
    EXPECT_EQ(mail[0].attachments[0].bytes, songFile);
    EXPECT_EQ(messages[0].attachments[0].bytes, songFile);
    EXPECT_EQ(d.songFile(c.kind), songFile) << "exporting the song again gives the same bytes";
}

INSTANTIATE_TEST_SUITE_P(Kinds, ExportedSong,
                         ::testing::Values(KindCase{"mp3", "mp3", ""},
                                           KindCase{"m4a", "mov,mp4,m4a,3gp,3g2,mj2", "M4A "},
                                           KindCase{"wav", "wav", ""}, KindCase{"aif", "aiff", ""}),
                         [](const auto& info) { return std::string(info.param.kind); });

// The HUD says "Preparing..." while the export runs and "Success!" for 0.75 s around the sheet's
// coming up: on iOS 6 as soon as the sheet is asked for, on iOS 7 once it is up.
TEST(MusicRoad, ProgressIndicatorFollowsTheExport) {
    struct Case {
        const char* profile;
        bool successBeforeSheetIsUp;
    } const cases[] = {{"iphone4s-ios6", true}, {"iphone5-ios7", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.profile);
        MusicDevice d(c.profile);
        d.addSong("Tick", "m4a");
        d.launch();
        d.driver().tap("Tick");
        auto shows = [&](const char* text) { return d.driver().exists(ViewQuery::withText(text)); };
        EXPECT_TRUE(shows("Music"));
        EXPECT_TRUE(shows("Preparing..."));
        EXPECT_EQ(d.presentedOverPicker(), nullptr);

        d.device().advance(0.5); // the export ends; the sheet's presentation starts
        d.device().runUntilIdle();
        EXPECT_NE(d.presentedOverPicker(), nullptr);
        EXPECT_EQ(shows("Success!"), c.successBeforeSheetIsUp);
        d.driver().settle(); // the sheet is up
        EXPECT_TRUE(shows("Success!"));
        d.device().advance(0.76);
        EXPECT_FALSE(shows("Success!"));
        EXPECT_FALSE(shows("Music"));
    }
}

std::string testName(std::string profile) {
    std::replace(profile.begin(), profile.end(), '-', '_');
    return profile;
}

struct SheetCase {
    const char* profile;
    bool mailAccount;
    std::vector<std::string> offered;
    bool messagesAccount = false;
    friend void PrintTo(const SheetCase& c, std::ostream* os) { *os << c.profile; }
};

class SheetByDevice : public ::testing::TestWithParam<SheetCase> {};

// iOS 6 gets no Message activity; Mail needs an account and Message a device that can send;
// the system's own Mail, Message, Print, Copy, Save and Assign never appear.
TEST_P(SheetByDevice, OffersTheSuitesActivities) {
    const SheetCase& c = GetParam();
    MusicDevice d(c.profile);
    if (c.mailAccount)
        d.addMailAccount();
    if (c.messagesAccount)
        messageui::addMessagesAccount(d.device(), "ada@example.com");
    d.addSong("Song A", "wav");
    d.launch();
    d.pick("Song A");
    EXPECT_THAT(d.offeredTitles(), ElementsAreArray(c.offered));
}

INSTANTIATE_TEST_SUITE_P(
    Devices, SheetByDevice,
    ::testing::Values(SheetCase{"iphone4s-ios6", true, {"OpenIN ...", "Mail"}},
                      SheetCase{"iphone5-ios7", true, {"AirDrop", "OpenIN ...", "Mail", "Message"}},
                      SheetCase{"iphone5s-ios7", false, {"AirDrop", "OpenIN ...", "Message"}},
                      // A pad without iMessage cannot send messages; with it, it can.
                      SheetCase{"ipad-ios7", true, {"AirDrop", "OpenIN ...", "Mail"}},
                      SheetCase{"ipad-ios7", false, {"AirDrop", "OpenIN ...", "Message"}, true}),
    [](const auto& info) {
        return testName(info.param.profile) + (info.param.messagesAccount ? "_with_iMessage" : "");
    });

class OpenInByDevice : public ::testing::TestWithParam<const char*> {};

// The Open-In menu comes up in the picker once the sheet has gone; choosing the messenger copies
// the file into its inbox, launches it with the copy's URL and ends the music app.
TEST_P(OpenInByDevice, HandsTheSongToTheMessengerAndEndsTheApp) {
    MusicDevice d(GetParam());
    d.installMessenger();
    d.installDocumentApp("com.example.recorder", "Recorder", {"public.audio"});
    auto song = d.addSong("Hand Over", "mp3");
    d.launch();
    d.pick("Hand Over");
    d.watchSheet();
    d.driver().chooseActivity("OpenIN ...");
    EXPECT_EQ(d.presentedOverPicker(), nullptr) << "the share sheet is dismissed first";
    // The apps that open an MP3, by name; the music app itself is not among them.
    EXPECT_TRUE(d.driver().exists(ViewQuery::withText("Recorder")));
    d.driver().tap("WhatsApp");
    d.settle();

    EXPECT_EQ(d.app(), nullptr) << "the music app ended itself";
    sim::Process* messenger = d.device().findRunning(kMessenger);
    ASSERT_NE(messenger, nullptr);
    const sim::InstalledApp* installed = d.device().findApp(kMessenger);
    std::string inbox = installed->homePath + "/Documents/Inbox/Song.mp3";
    EXPECT_EQ(d.device().readFile(inbox), framesOf(d, song));
    EXPECT_TRUE(d.logged("WhatsApp opened file://" + inbox + " from " + kAppBundle));
    EXPECT_THAT(d.sheetOutcomes, ElementsAre(std::pair<std::string, bool>{"ZEPOpenInActivity", true}));
    EXPECT_EQ(d.songFile("mp3"), framesOf(d, song)) << "the song file outlives the run";
}

INSTANTIATE_TEST_SUITE_P(Devices, OpenInByDevice,
                         ::testing::Values("iphone4s-ios6", "iphone5-ios7", "ipad-ios7"),
                         [](const auto& info) { return testName(info.param); });

TEST(MusicRoad, ClosingTheOpenInMenuWithoutAChoiceEndsTheAppAlone) {
    MusicDevice d;
    d.installMessenger();
    d.addSong("Stay", "m4a");
    d.launch();
    d.pick("Stay");
    d.driver().chooseActivity("OpenIN ...");
    d.driver().tap(ViewQuery::withText("Cancel"));
    d.settle();
    EXPECT_EQ(d.app(), nullptr);
    EXPECT_EQ(d.device().findRunning(kMessenger), nullptr);
}

// No installed app opens the file: an alert says so, and the app stays at the picker.
TEST(MusicRoad, NoAppForTheSongShowsTheAlertAndKeepsThePicker) {
    MusicDevice d;
    d.addSong("Lonely", "wav");
    d.launch();
    d.pick("Lonely");
    d.watchSheet();
    d.driver().chooseActivity("OpenIN ...");
    auto alert = d.driver().alert();
    ASSERT_TRUE(alert);
    EXPECT_EQ(alert->title, "No suitable Apps installed");
    EXPECT_EQ(alert->message,
              "Your iPhone doesn't seem to have any other Apps installed that can open this document.");
    EXPECT_THAT(alert->buttons, ElementsAre("OK"));
    d.driver().pressAlertButton("OK");
    EXPECT_NE(d.app(), nullptr);
    EXPECT_THAT(d.sheetOutcomes, ElementsAre(std::pair<std::string, bool>{"ZEPOpenInActivity", false}));
    EXPECT_TRUE(d.driver().exists(ViewQuery::withText("Lonely"))) << "the picker is up again";
}

TEST(MusicRoad, CancellingThePickerOpensTheMessengerAndEndsTheApp) {
    for (bool messengerInstalled : {true, false}) {
        SCOPED_TRACE(messengerInstalled ? "with the messenger" : "without the messenger");
        MusicDevice d;
        if (messengerInstalled)
            d.installMessenger();
        d.launch();
        d.driver().tap("Cancel");
        d.settle();
        EXPECT_EQ(d.app(), nullptr);
        EXPECT_FALSE(d.device().syslogMatching("launchd[1]").empty());
        EXPECT_EQ(d.device().findRunning(kMessenger) != nullptr, messengerInstalled);
        EXPECT_EQ(d.logged(std::string("WhatsApp opened whatsapp:// from ") + kAppBundle),
                  messengerInstalled);
    }
}

// After the sheet is closed the picker is up again; each export replaces only the file of its
// own extension, whatever the song's title.
TEST(MusicRoad, PickingAgainReplacesOnlyTheFileOfTheSameKind) {
    MusicDevice d;
    auto first = d.addSong("First", "mp3", 2);
    auto second = d.addSong("Second", "m4a", 3);
    auto third = d.addSong("Third", "mp3", 4);
    d.launch();
    d.pick("First");
    d.driver().chooseActivity("Cancel");
    EXPECT_EQ(d.presentedOverPicker(), nullptr);

    d.pick("Second");
    EXPECT_EQ(packetsOf(d.songPath("m4a")), packetsOf(d.libraryPath(second)));
    EXPECT_EQ(d.songFile("mp3"), framesOf(d, first));
    d.driver().chooseActivity("Cancel");

    d.pick("Third");
    EXPECT_EQ(d.songFile("mp3"), framesOf(d, third));
    EXPECT_EQ(packetsOf(d.songPath("m4a")), packetsOf(d.libraryPath(second)));
    EXPECT_NE(d.presentedOverPicker(), nullptr);
}

struct UnsharedCase {
    const char* name;
    const char* extension;
    bool isProtected;
    bool removeMusicFolder;
    bool showsProgress; // the HUD came up (a pick without asset URL shows nothing)
    // A file a user has instead of a sample song: its container and the encoder of its audio.
    const char* userFileMuxer = nullptr;
    const char* userFileEncoder = nullptr;
    friend void PrintTo(const UnsharedCase& c, std::ostream* os) { *os << c.name; }
};

class UnsharedSong : public ::testing::TestWithParam<UnsharedCase> {};

// A song that is not exported offers no sheet and leaves the app running at the picker.
TEST_P(UnsharedSong, LeavesTheAppAtThePicker) {
    const UnsharedCase& c = GetParam();
    MusicDevice d;
    if (c.userFileMuxer) {
        std::string encoder =
            c.userFileEncoder == std::string("mp3") ? mediaplayer::mp3EncoderName() : c.userFileEncoder;
        auto song = d.addSongFile("Odd One", mediaplayer::encodeChord(c.userFileMuxer, encoder, 2));
        ASSERT_EQ(song.fileExtension, c.extension);
    } else {
        d.addSong("Odd One", c.extension, 2, c.isProtected);
    }
    auto other = d.addSong("Plain", "m4a");
    if (c.removeMusicFolder)
        std::filesystem::remove_all(d.device().hostPath(kMusicFolder));
    d.launch();
    d.pick("Odd One");
    EXPECT_NE(d.app(), nullptr);
    EXPECT_EQ(d.presentedOverPicker(), nullptr);
    EXPECT_EQ(d.logged("*****Brimolt***** :: Odd One"), c.showsProgress);
    EXPECT_FALSE(d.driver().exists(ViewQuery::withText("Music"))) << "the HUD has gone";
    EXPECT_FALSE(d.device().exists(std::string(kMusicFolder) + "Song." + c.extension))
        << "no song file is left";
    EXPECT_FALSE(d.device().exists(std::string(kMusicFolder) + "Song.mov"));

    if (c.removeMusicFolder)
        std::filesystem::create_directories(d.device().hostPath(kMusicFolder));
    d.pick("Plain");
    EXPECT_EQ(packetsOf(d.songPath("m4a")), packetsOf(d.libraryPath(other))) << "the picker is still usable";
}

INSTANTIATE_TEST_SUITE_P(
    Songs, UnsharedSong,
    ::testing::Values(UnsharedCase{"ProtectedSongWithoutAssetURL", "m4a", true, false, false},
                      UnsharedCase{"KindTheExporterDoesNotKnow", "aac", false, false, true},
                      UnsharedCase{"MusicFolderMissing", "mp3", false, true, true},
                      // An MPEG-4 file whose audio is MP3, which an Apple MPEG-4 audio file
                      // cannot carry: the export fails.
                      UnsharedCase{"M4aHoldingMp3", "m4a", false, false, true, "mp4", "mp3"}),
    [](const auto& info) { return std::string(info.param.name); });

struct TwoPicksCase {
    const char* first;
    const char* second;
    friend void PrintTo(const TwoPicksCase& c, std::ostream* os) { *os << c.first << "_then_" << c.second; }
};

class TwoPicksInARow : public ::testing::TestWithParam<TwoPicksCase> {};

// A song picked while another one's export runs cancels that export; the later song is exported
// once the cancelled export has ended, and it alone is shared. Two MP3s would otherwise share
// the intermediate movie and the song file.
TEST_P(TwoPicksInARow, TheLaterSongIsExportedAndShared) {
    const TwoPicksCase& c = GetParam();
    MusicDevice d;
    d.addSong("First", c.first, 2);
    auto second = d.addSong("Second", c.second, 3);
    d.launch();
    d.driver().tap("First");
    d.device().advance(0.2);
    EXPECT_EQ(d.presentedOverPicker(), nullptr) << "the first export still runs";
    d.driver().tap("Second");
    d.settle();

    ASSERT_NE(d.presentedOverPicker(), nullptr);
    d.watchSheet();
    EXPECT_EQ(packetsOf(d.songPath(c.second)), packetsOf(d.libraryPath(second)));
    if (std::string(c.first) != c.second) {
        EXPECT_FALSE(d.device().exists(std::string(kMusicFolder) + "Song." + c.first))
            << "the first song's export was cancelled";
    }
    EXPECT_FALSE(d.device().exists(std::string(kMusicFolder) + "Song.mov"));
    EXPECT_EQ(mediaplayer::systemPlayerState(d.device()).nowPlaying, second.persistentID);
    EXPECT_FALSE(d.driver().exists(ViewQuery::withText("Export failed")));
    EXPECT_FALSE(d.logged("Attempt to present")) << "one share sheet is asked for";
    EXPECT_FALSE(d.driver().exists(ViewQuery::withText("Music"))) << "the HUD has gone";

    d.driver().chooseActivity("Cancel");
    EXPECT_THAT(d.sheetOutcomes, ElementsAre(std::pair<std::string, bool>{"", false}));
    EXPECT_EQ(d.presentedOverPicker(), nullptr) << "one share sheet only";
}

INSTANTIATE_TEST_SUITE_P(Kinds, TwoPicksInARow,
                         ::testing::Values(TwoPicksCase{"mp3", "mp3"}, TwoPicksCase{"mp3", "m4a"},
                                           TwoPicksCase{"wav", "mp3"}),
                         [](const auto& info) {
                             return std::string(info.param.first) + "_then_" + info.param.second;
                         });

} // namespace
} // namespace brimolt::musicapp::testing
