/*
 * A library instance that defines RippleButton, the photo browser and WALPActivity when it is
 * constructed, then waits for the application to finish launching. At launch it reads the
 * host-copy switches and lets selectHostCopy choose a copy. It then installs that copy's hook
 * group on WallpaperSourceViewController. Each time that screen appears with activeWallpaper on,
 * the instance adds a button, rebuilds the photo and thumbnail arrays and builds a new
 * BRTPhotoBrowser. The browser has the screen as its delegate and gets its data from the group's
 * added methods. The button pushes the browser. Any change to the main preference domain kills the
 * host.
 */
#include "wallpaper/brimolt_new.h"

#include "common/hook_group.h"
#include "common/host_copy.h"
#include "common/kill_host.h"
#include "common/library_instance.h"
#include "common/preferences_changed.h"
#include "common/suite.h"
#include "components/photo_browser.h"
#include "components/ripple_button.h"
#include "wallpaper/walp_activity.h"

namespace brimolt::wallpaper {

namespace {
constexpr const char* kWallpaperScreen = "WallpaperSourceViewController";
constexpr const char* kPhoneWallpapers = "/Library/Wallpaper/iPhone/";
constexpr const char* kPadWallpapers = "/Library/Wallpaper/iPad/";
// Every png or jpg file here becomes both a photo and its own thumbnail.
constexpr const char* kSuiteWallpapers = "/Library/Application Support/Brimolt/Wallpapers/";

// The names of the entries directly in a folder, in the order the file manager yields them;
// nothing when the folder does not exist or cannot be listed.
std::vector<Ref<>> listFolder(const char* folder) {
    // The error pointer is null, so a failure gives no details. Any answer that is not an array,
    // such as nil, becomes an empty list.
    Ref<> manager = send<Ref<>>(objc_getClass("NSFileManager"), OBJC_SEL("defaultManager"));
    Ref<> names = send<Ref<>>(manager, OBJC_SEL("contentsOfDirectoryAtPath:error:"), ns::str(folder),
                              static_cast<Ref<>*>(nullptr));
    return ns::isArray(names) ? ns::items(names) : std::vector<Ref<>>{};
}

// The photo wraps whatever imageWithContentsOfFile: returns for folder joined with name.
Ref<> photoFromFile(id folder, id name) {
    Ref<> path = send<Ref<>>(folder, OBJC_SEL("stringByAppendingPathComponent:"), name);
    Ref<> image = send<Ref<>>(objc_getClass("UIImage"), OBJC_SEL("imageWithContentsOfFile:"), path);
    return send<Ref<>>(objc_getClass("BRTPhoto"), OBJC_SEL("photoWithImage:"), image);
}

bool nameContains(id name, const char* word) {
    // rangeOfString: is a case-sensitive substring search, so "a-thumbnail.png" matches
    // "thumbnail" but "Thumbnail.png" does not.
    NSRange r = send<NSRange>(name, OBJC_SEL("rangeOfString:"), ns::str(word));
    return r.location != NSNotFound;
}
} // namespace

BrimoltNew::BrimoltNew() {
    setCurrentLibrary(this);
    // The classes the library brings, as the image's mapping defines them.
    components::defineRippleButton();
    // The browser's share button gets photoBrowserShareAction, which offers WALPActivity.
    components::definePhotoBrowser(photoBrowserShareAction());
    defineWALPActivity();
    // The launch registration comes last, after the classes the handler relies on are defined.
    BrimoltNewConstructor();
}

BrimoltNew::~BrimoltNew() = default;

const std::string& BrimoltNew::installedGroup() const {
    // A function-local static keeps the returned reference valid when no group is installed.
    static const std::string none;
    return group_ ? group_->name() : none;
}

void BrimoltNew::BrimoltNewConstructor() {
    Ref<> center = send<Ref<>>(objc_getClass("NSNotificationCenter"), OBJC_SEL("defaultCenter"));
    Ref<> queue = send<Ref<>>(objc_getClass("NSOperationQueue"), OBJC_SEL("mainQueue"));
    // The block captures this, so the handler writes this instance's fields.
    Ref<> block = block_make([this](id) { DidFinishLaunchingHandler(); });
    // The registration is kept by the centre for the process's life and never removed.
    launchObserver_ =
        send<Ref<>>(center, OBJC_SEL("addObserverForName:object:queue:usingBlock:"),
                    ns::str("UIApplicationDidFinishLaunchingNotification"), nullptr, queue, block);
}

void BrimoltNew::DidFinishLaunchingHandler() {
    PreferenceReading main = PreferenceDomain(kMainDomain).read();
    HostCopySwitches switches = readHostCopySwitches(main);
    // Index i of the switches is copy i. selectHostCopy receives them in that order and calls
    // installGroup with the number of the copy it picks.
    WhatsApp = switches[0];
    WhatsApp1 = switches[1];
    WhatsApp2 = switches[2];
    WhatsApp3 = switches[3];
    WhatsApp4 = switches[4];
    WhatsApp5 = switches[5];
    selectHostCopy({WhatsApp, WhatsApp1, WhatsApp2, WhatsApp3, WhatsApp4, WhatsApp5},
                   [this](int copy) { installGroup(copy); });
    // The preference observer is registered only after the copy has been chosen and its group
    // installed.
    registerPreferencesChanged(PreferenceDomain(kMainDomain), &BrimoltNew::PreferencesChangedCallback);
}

void BrimoltNew::PreferencesChangedCallback(CFNotificationCenterRef, void*, CFStringRef, const void*,
                                            CFDictionaryRef) {
    // Every argument is ignored: any change to the domain ends the host. The host-copy switches
    // are read only at launch.
    killHost();
}

void BrimoltNew::installGroup(int copy) {
    // Copy 0 is named "WHATSOLD" and copy 3 "WHATSOLD3". emplace replaces any group already held.
    HookGroup& group = group_.emplace(copy == 0 ? "WHATSOLD" : "WHATSOLD" + std::to_string(copy));
    group.replace<void(BOOL)>(kWallpaperScreen,
                              "viewWillAppear:", [this](auto original, id self, SEL cmd, BOOL animated) {
                                  // The original runs first, so the screen's own appearance work
                                  // is done before the button goes into its view.
                                  original(self, cmd, animated);
                                  wallpaperScreenWillAppear(self);
                              });
    group.add(kWallpaperScreen, "buttonWasPressed", [this](id self, SEL) { buttonWasPressed(self); });
    group.add(kWallpaperScreen, "numberOfPhotosInPhotoBrowser:", [this](id, SEL, id) -> NSUInteger {
        return ns::count(wallpaperPhotos);
    });
    group.add(kWallpaperScreen, "photoBrowser:photoAtIndex:", [this](id, SEL, id, NSUInteger index) -> Ref<> {
        // An out-of-range index answers nil instead of reading past the array.
        return index < ns::count(wallpaperPhotos) ? ns::at(wallpaperPhotos, index) : nullptr;
    });
    group.add(kWallpaperScreen,
              "photoBrowser:thumbPhotoAtIndex:", [this](id, SEL, id, NSUInteger index) -> Ref<> {
                  // Thumbnails are looked up independently of photos, so when a system folder has
                  // fewer thumbnails than photos, the later photos get nil here.
                  return index < ns::count(wallpaperThumbs) ? ns::at(wallpaperThumbs, index) : nullptr;
              });
    group.add(kWallpaperScreen, "photoBrowser:didDisplayPhotoAtIndex:", [](id, SEL, id, NSUInteger index) {
        NSLog("Did start viewing photo at index %lu", static_cast<unsigned long>(index));
    });
    // The group is installed only once all six entries are added.
    group.install();
}

void BrimoltNew::wallpaperScreenWillAppear(id screen) {
    // The switch is read again at each appearance. When it is off, nothing is added and the arrays
    // and browser keep the values from the last appearance with it on.
    activeWallapaperBOOL = PreferenceDomain(kMainDomain).read().boolean("activeWallpaper");
    if (!activeWallapaperBOOL)
        return;

    addWallpaperButton(screen);

    Ref<> photos = ns::mutableArray();
    Ref<> thumbs = ns::mutableArray();
    collectWallpapers(screen, photos, thumbs);
    // The arrays and the browser are replaced together, so the delegate's answers match the
    // browser built now.
    wallpaperPhotos = photos;
    wallpaperThumbs = thumbs;
    wallpaperBrowser = makeBrowser(screen);
}

void BrimoltNew::addWallpaperButton(id screen) {
    Ref<> button = alloc("RippleButton");
    // initWithFrame:raised: may return a different object than alloc, so its result replaces
    // button.
    button = send<Ref<>>(button, OBJC_SEL("initWithFrame:raised:"), CGRectMake(95, 225, 120, 40), true);
    send<void>(button, OBJC_SEL("setTitle:forState:"), ns::str("New Wallpapers"), UIControlStateNormal);
    Ref<> white = ui::namedColor("whiteColor");
    send<void>(button, OBJC_SEL("setTitleColor:forState:"), white, UIControlStateNormal);
    send<void>(button, OBJC_SEL("setTitleColor:forState:"), white, UIControlStateHighlighted);
    send<void>(button, OBJC_SEL("addTarget:action:forControlEvents:"), screen, OBJC_SEL("buttonWasPressed"),
               UIControlEventTouchUpInside);
    send<void>(button, OBJC_SEL("setBackgroundColor:"), ui::color(0.3, 0.0, 1.0, 1.0));
    send<void>(button, OBJC_SEL("setTapCircleColor:"), ui::color(1.0, 0.0, 1.0, 0.6));
    send<void>(button, OBJC_SEL("setRippleFromTapLocation:"), true);
    send<void>(button, OBJC_SEL("setRippleBeyondBounds:"), false);
    CGRect frame = send<CGRect>(button, OBJC_SEL("frame"));
    // For the 120×40 frame the diameter is 1.3 × 120 = 156, enough to cover the button's longest
    // side.
    send<void>(button, OBJC_SEL("setTapCircleDiameter:"),
               1.3 * std::max(frame.size.width, frame.size.height));
    send<void>(send<Ref<>>(screen, OBJC_SEL("view")), OBJC_SEL("addSubview:"), button);
}

void BrimoltNew::collectWallpapers(id screen, id photos, id thumbs) {
    Ref<> view = send<Ref<>>(screen, OBJC_SEL("view"));
    CGFloat height = send<CGRect>(view, OBJC_SEL("frame")).size.height;
    // Only these exact view heights pick a system folder. Any other height lists only the suite's
    // folder.
    const char* systemFolder = height == 568.0    ? kPhoneWallpapers
                               : height == 1024.0 ? kPadWallpapers
                                                  : nullptr;

    if (systemFolder) {
        Ref<> folder = ns::str(systemFolder);
        for (const Ref<>& name : listFolder(systemFolder)) {
            Ref<> photo = photoFromFile(folder, name);
            // The order of the tests matters: a name containing "thumbnail" goes to thumbs even if
            // it also contains "default". Other names with "default" are skipped, and the rest
            // become photos, in listing order.
            if (nameContains(name, "thumbnail"))
                ns::add(thumbs, photo);
            else if (nameContains(name, "default"))
                continue;
            else
                ns::add(photos, photo);
        }
    }

    Ref<> folder = ns::str(kSuiteWallpapers);
    for (const Ref<>& name : listFolder(kSuiteWallpapers)) {
        Ref<> extension = send<Ref<>>(name, OBJC_SEL("pathExtension"));
        // The comparison ignores case, so "a.JPG" is taken but "a.jpeg" and "a.gif" are not.
        bool taken = send<NSInteger>(extension, OBJC_SEL("caseInsensitiveCompare:"), ns::str("png")) == 0 ||
                     send<NSInteger>(extension, OBJC_SEL("caseInsensitiveCompare:"), ns::str("jpg")) == 0;
        if (!taken)
            continue;
        Ref<> photo = photoFromFile(folder, name);
        // Appending to both arrays keeps each suite photo's position equal to its thumbnail's,
        // counted after the system entries.
        ns::add(photos, photo);
        ns::add(thumbs, photo);
    }
}

Ref<> BrimoltNew::makeBrowser(id screen) {
    Ref<> browser = alloc("BRTPhotoBrowser");
    // The screen is the delegate, so the hooked numberOfPhotos and photoAtIndex methods answer the
    // browser's requests.
    browser = send<Ref<>>(browser, OBJC_SEL("initWithDelegate:"), screen);
    send<void>(browser, OBJC_SEL("setDisplayActionButton:"), true);
    send<void>(browser, OBJC_SEL("setDisplayNavArrows:"), true);
    // Only browsers that respond to setEdgesForExtendedLayout: are sent it.
    if (objc_responds(browser, OBJC_SEL("setEdgesForExtendedLayout:")))
        send<void>(browser, OBJC_SEL("setEdgesForExtendedLayout:"), UIRectEdgeTop);
    send<void>(browser, OBJC_SEL("setZoomPhotosToFill:"), true);
    send<void>(browser, OBJC_SEL("setEnableGrid:"), true);
    send<void>(browser, OBJC_SEL("setStartOnGrid:"), true);
    send<void>(browser, OBJC_SEL("setCurrentPhotoIndex:"), NSUInteger{0});
    return browser;
}

void BrimoltNew::buttonWasPressed(id screen) {
    Ref<> navigation = send<Ref<>>(screen, OBJC_SEL("navigationController"));
    // reloadData follows the push, so the browser asks again for counts and photos from the
    // current arrays.
    send<void>(navigation, OBJC_SEL("pushViewController:animated:"), wallpaperBrowser, true);
    send<void>(wallpaperBrowser, OBJC_SEL("reloadData"));
}

} // namespace brimolt::wallpaper

// Loading the library creates the instance, and its constructor defines the classes and registers
// for launch.
BRIMOLT_LIBRARY_INITIALIZER {
    return new brimolt::wallpaper::BrimoltNew;
}
