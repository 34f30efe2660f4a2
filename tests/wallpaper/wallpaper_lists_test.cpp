// The wallpaper lists the screen makes at each appearance with the switch on: the system
// folder chosen by the exact height of the screen's view, the words "thumbnail" and "default"
// in its names (letter case significant), the suite folder's png and jpg files in both lists,
// and lists of unequal length paired only by position.
#include "wallpaper_device.h"

#include "foundation/ns.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace brimolt::wallpaper::testing {
namespace {

using objc::Ref;

// A fresh device per test; every test writes its files into it, launches with the switch on and
// pushes wallpaper screens onto the settings tab.
class WallpaperLists : public ::testing::Test {
  protected:
    WallpaperDevice d;
    // Set by launchWithSwitchOn and null until then, so listing and every data-source query must
    // come after the launch.
    sim::Process* p = nullptr;

    // Installs the library, turns on both the copy's switch and activeWallpaper, launches copy 0
    // and taps Settings, leaving the settings tab frontmost for the screens the tests push onto
    // its stack.
    void launchWithSwitchOn() {
        d.installLibrary();
        d.writeMainPreferences({{"WHATSAPP", true}, {"activeWallpaper", true}});
        d.installMessenger(kCopy0);
        p = &d.launch(kCopy0);
        d.driver(kCopy0).tap("Settings");
    }

    // The names the file manager lists in a folder, in its order.
    std::vector<std::string> listing(const char* folder) {
        std::vector<std::string> names;
        // The query runs inside the simulated process against its files. The tests build their
        // expected lists by walking this order, so the library's lists are expected in it too. The
        // listing is not recursive, so a folder shows as one name.
        runIn(*p, [&] {
            Ref<> manager =
                objc::send<Ref<>>(objc::objc_getClass("NSFileManager"), OBJC_SEL("defaultManager"));
            Ref<> list = objc::send<Ref<>>(manager, OBJC_SEL("contentsOfDirectoryAtPath:error:"),
                                           ns::str(folder), static_cast<Ref<>*>(nullptr));
            for (const Ref<>& n : ns::items(list))
                names.push_back(ns::toStd(n));
        });
        return names;
    }
};

// One height to try; a nullptr systemPhoto means the lists hold only the suite folder's items.
struct HeightCase {
    objc::CGFloat height;
    const char* systemPhoto; // the system folder's photo, or nullptr for no system folder
    const char* systemThumb;
};

TEST_F(WallpaperLists, TheSystemFolderIsChosenByTheExactHeightOfTheScreensView) {
    d.writeImage(std::string(kPhoneFolder) + "phone.png");
    d.writeImage(std::string(kPhoneFolder) + "phone-thumbnail.png");
    d.writeImage(std::string(kPadFolder) + "pad.png");
    d.writeImage(std::string(kPadFolder) + "pad-thumbnail.png");
    d.writeImage(std::string(kSuiteFolder) + "suite.png");
    launchWithSwitchOn();

    // Only 568 and 1024 pick a system folder. 567.5 shows that a height just short of 568 is not
    // rounded up to it.
    const HeightCase cases[] = {{568, "phone.png", "phone-thumbnail.png"},
                                {1024, "pad.png", "pad-thumbnail.png"},
                                {480, nullptr, nullptr},
                                {504, nullptr, nullptr},
                                {667, nullptr, nullptr},
                                {768, nullptr, nullptr},
                                {567.5, nullptr, nullptr}};
    for (const HeightCase& c : cases) {
        SCOPED_TRACE(c.height);
        // Each case pushes a fresh screen whose lists are made for its own height; goBack pops it
        // so the next case starts from the same stack.
        Ref<> screen = d.showWallpaperScreenOfHeight(*p, c.height);
        if (c.systemPhoto) {
            // Asking indexes 0 to 2 gives the system item, then the suite item; index 2 lies past
            // the end and answers no item.
            EXPECT_EQ(d.photos(*p, screen, 2), (std::vector<Item>{c.systemPhoto, "suite.png", std::nullopt}));
            EXPECT_EQ(d.thumbs(*p, screen, 2), (std::vector<Item>{c.systemThumb, "suite.png", std::nullopt}));
        } else {
            EXPECT_EQ(d.photos(*p, screen, 1), (std::vector<Item>{"suite.png", std::nullopt}));
            EXPECT_EQ(d.thumbs(*p, screen, 1), (std::vector<Item>{"suite.png", std::nullopt}));
        }
        d.driver(kCopy0).goBack();
    }
}

enum class Goes { Photos, Thumbnails, Nowhere };

struct NameCase {
    const char* name;
    bool image; // written as an image (else: other bytes, or a folder)
    Goes goes;
};

TEST_F(WallpaperLists, SystemNamesAreSortedByTheWordsThumbnailAndDefaultWithLetterCase) {
    // Lower-case "thumbnail" sends a name to the thumbnails even when it also holds "default"
    // (grass-default-thumbnail.png). Otherwise lower-case "default" keeps it out of both lists.
    // Capitalised words count for nothing, and dot-names, plain files and folders are photos.
    const NameCase cases[] = {
        {"beach.png", true, Goes::Photos},
        {"beach-thumbnail.png", true, Goes::Thumbnails},
        {"Thumbnail-dunes.png", true, Goes::Photos},
        {"default-stripes.png", true, Goes::Nowhere},
        {"grass-default-thumbnail.png", true, Goes::Thumbnails},
        {"Default-waves.jpg", true, Goes::Photos},
        {".hidden.png", true, Goes::Photos},
        {"notes.plist", false, Goes::Photos},
        {"folder", false, Goes::Photos},
        {"folder-default", false, Goes::Nowhere},
    };
    for (const NameCase& c : cases) {
        std::string path = std::string(kPhoneFolder) + c.name;
        if (c.image)
            d.writeImage(path);
        else if (std::string(c.name).starts_with("folder"))
            d.writeFile(path + "/inside.png", "x");
        else
            d.writeFile(path, "<plist/>");
    }
    launchWithSwitchOn();
    Ref<> screen = d.showWallpaperScreenOfHeight(*p, 568);

    std::vector<Item> expectedPhotos, expectedThumbs;
    for (const std::string& name : listing(kPhoneFolder)) {
        auto c = std::find_if(std::begin(cases), std::end(cases),
                              [&](const NameCase& k) { return name == k.name; });
        ASSERT_NE(c, std::end(cases)) << name;
        // Entries that are not images still take a place, as items without image.
        Item item = c->image ? Item(name) : Item("");
        if (c->goes == Goes::Photos)
            expectedPhotos.push_back(item);
        if (c->goes == Goes::Thumbnails)
            expectedThumbs.push_back(item);
    }
    // The photo list's length before the end marker is six here: beach, Thumbnail-dunes,
    // Default-waves, .hidden, notes.plist and folder.
    EXPECT_EQ(d.photoCount(*p, screen), expectedPhotos.size());
    expectedPhotos.push_back(std::nullopt);
    expectedThumbs.push_back(std::nullopt);
    // After the pushes, size - 1 is the old length, so the query reaches one index past the last
    // item. With six photos it asks indexes 0 to 6, and index 6 must answer no item.
    EXPECT_EQ(d.photos(*p, screen, expectedPhotos.size() - 1), expectedPhotos);
    EXPECT_EQ(d.thumbs(*p, screen, expectedThumbs.size() - 1), expectedThumbs);
}

TEST_F(WallpaperLists, TheSuiteFolderGivesItsPngAndJpgFilesToBothLists) {
    // Extensions match in any letter case, but only .png and .jpg count, so .jpeg, .gif and the
    // bare name stay out. Here -thumbnail and -default change nothing, which leaves five names
    // taken.
    for (const char* name :
         {"a.PNG", "b.Jpg", "c.jpeg", "d.gif", "noextension", "e-thumbnail.png", "f-default.png"})
        d.writeImage(std::string(kSuiteFolder) + name);
    // A .png name whose bytes are not an image is still taken, as an item without image.
    d.writeFile(std::string(kSuiteFolder) + "g.png", "not an image");
    launchWithSwitchOn();
    Ref<> screen = d.showWallpaperScreenOfHeight(*p, 480);

    std::vector<Item> expected;
    for (const std::string& name : listing(kSuiteFolder)) {
        std::string lower = name;
        std::transform(lower.begin(), lower.end(), lower.begin(), ::tolower);
        bool taken = lower.ends_with(".png") || lower.ends_with(".jpg");
        if (taken)
            expected.push_back(name == "g.png" ? Item("") : Item(name));
    }
    // Guards the fixed 5 that the queries and the loop below rely on.
    ASSERT_EQ(expected.size(), 5u);
    expected.push_back(std::nullopt);
    EXPECT_EQ(d.photos(*p, screen, 5), expected);
    EXPECT_EQ(d.thumbs(*p, screen, 5), expected);
    // Each suite wallpaper is one item, standing at the same place in both lists.
    runIn(*p, [&] {
        for (objc::NSUInteger i = 0; i < 5; ++i) {
            Ref<> photo = objc::send<Ref<>>(screen, OBJC_SEL("photoBrowser:photoAtIndex:"),
                                            static_cast<objc::id>(nullptr), i);
            Ref<> thumb = objc::send<Ref<>>(screen, OBJC_SEL("photoBrowser:thumbPhotoAtIndex:"),
                                            static_cast<objc::id>(nullptr), i);
            // Pointer equality shows a single object serving both lists, not two equal ones.
            EXPECT_EQ(photo.get(), thumb.get()) << i;
        }
    });
}

TEST_F(WallpaperLists, AShortThumbnailListLeavesTheLastThumbnailsEmpty) {
    // The lists are not paired by name. With three photos and two thumbnails, the suite item lands
    // at index 3 of the photos but at index 2 of the thumbnails, opposite the photo three.png.
    for (const char* name : {"one.png", "two.png", "three.png", "one-thumbnail.png", "two-thumbnail.png"})
        d.writeImage(std::string(kPhoneFolder) + name);
    d.writeImage(std::string(kSuiteFolder) + "suite.png");
    launchWithSwitchOn();
    Ref<> screen = d.showWallpaperScreenOfHeight(*p, 568);

    EXPECT_EQ(d.photoCount(*p, screen), 4u);
    std::vector<Item> photos = d.photos(*p, screen, 4);
    std::vector<Item> thumbs = d.thumbs(*p, screen, 4);
    EXPECT_EQ(photos[3], Item("suite.png"));
    EXPECT_EQ(photos[4], std::nullopt);
    EXPECT_EQ(thumbs[2], Item("suite.png"));
    EXPECT_EQ(thumbs[3], std::nullopt);
    // Index 4 lies past both lists, while index 3 lies past only the thumbnails.
    EXPECT_EQ(thumbs[4], std::nullopt);
}

} // namespace
} // namespace brimolt::wallpaper::testing
