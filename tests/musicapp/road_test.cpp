// The road of a song on a device: the picker comes up, a picked song is exported into the song
// file, the share sheet offers the suite's activities for the iOS version, open-in hands the
// file to the messenger and ends the app, and cancelling the picker opens the messenger and
// ends the app.
#include "music_device.h"

#include "foundation/ns.h"
#include "mediaplayer/music_library.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace brimolt::musicapp::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

TEST(MusicRoad, PickedSongIsExportedWithoutReencodingAndTheSheetComesUp) {
    MusicDevice d;
    d.addMailAccount();
    // Over 100 KiB, so the copy out of the movie takes several pieces.
    auto song = d.addSong("Long Road", "mp3", 20);
    ASSERT_GT(d.libraryBytes(song).size(), 3 * 102400u);
    d.launch();
    EXPECT_TRUE(d.driver().exists(uikit::automation::ViewQuery::withText("Long Road")));

    d.pick("Long Road");
    EXPECT_EQ(d.songFile("mp3"), d.libraryBytes(song));
    EXPECT_EQ(d.songFile("mov"), "") << "the intermediate movie is removed";
    EXPECT_THAT(d.offeredTitles(), ElementsAre("AirDrop", "OpenIN ...", "Mail", "Message"));
    EXPECT_TRUE(d.logged("*****Brimolt***** :: ipod-library://item/item.mp3?id=" +
                         std::to_string(song.persistentID)));
    EXPECT_TRUE(d.logged("*****Brimolt***** :: Long Road"));
    auto player = mediaplayer::systemPlayerState(d.device());
    EXPECT_EQ(player.nowPlaying, song.persistentID);
}

} // namespace
} // namespace brimolt::musicapp::testing
