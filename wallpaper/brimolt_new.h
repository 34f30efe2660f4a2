#pragma once
// BrimoltNew: when the messenger has finished launching, chooses the served host copy and
// installs its hook group on the chat-wallpaper screen, which then offers a browser of the
// system's and the suite's wallpapers while the wallpaper switch is on.
#include "common/hook_group.h"
#include "common/suite.h"
#include "corefoundation/cf_notification_center.h"
#include "dyld/library_image.h"

#include <optional>
#include <string>

namespace brimolt::wallpaper {

class BrimoltNew : public dyld::LibraryInstance {
  public:
    BrimoltNew();
    ~BrimoltNew() override;

    // The library's initializer: asks to be told when the application has finished launching.
    void BrimoltNewConstructor();
    // Runs once, on the main thread, when the application has finished launching.
    void DidFinishLaunchingHandler();
    static void PreferencesChangedCallback(CFNotificationCenterRef center, void* observer, CFStringRef name,
                                           const void* object, CFDictionaryRef userInfo);

    // The switches of host copies 0 to 5 as read at launch.
    bool WhatsApp = false, WhatsApp1 = false, WhatsApp2 = false, WhatsApp3 = false, WhatsApp4 = false,
         WhatsApp5 = false;

    // activeWallpaper as read at the latest appearance of the wallpaper screen.
    bool activeWallapaperBOOL = false;
    Ref<> wallpaperPhotos; // NSArray of photo items; position = the browser's photo index
    Ref<> wallpaperThumbs; // NSArray of photo items; position i = thumbnail of photo i
    Ref<> wallpaperBrowser;

    // Name of the group installed in this process ("" when no copy is served).
    const std::string& installedGroup() const;

  private:
    void installGroup(int copy);
    // The entries' behaviour, the same in every group; the replacement of viewWillAppear: runs
    // this once its group's original has run.
    void wallpaperScreenWillAppear(id screen);
    void buttonWasPressed(id screen);
    void addWallpaperButton(id screen);
    void collectWallpapers(id screen, id photos, id thumbs);
    Ref<> makeBrowser(id screen);

    // The group installed in this process, with its slots.
    std::optional<HookGroup> group_;
    Ref<> launchObserver_;
};

} // namespace brimolt::wallpaper
