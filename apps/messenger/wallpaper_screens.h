#pragma once
// The chat-wallpaper screens.
//
// WallpaperSourceViewController ("Chat Wallpaper", reached from Chat Settings): its view
// fills the device's screen (568 points tall on a 4-inch phone, 1024 on a pad, 480 on a
// 3.5-inch phone). "Wallpaper Library" shows the bundle's wallpaper in the preview screen;
// "Reset Wallpaper" goes back to no wallpaper. It is the preview's delegate: a confirmed
// image is written as PNG to the application delegate's wallpaperImagePath, then
// "WallpaperDidChangeNotification" is posted on the default centre.
//
// WAWallpaperPreviewController: shows an image (setImage:) full screen with "Cancel" and
// "Set" buttons, which call wallpaperPreviewControllerDidCancel: and
// wallpaperPreviewController:didSelectImage: on its delegate (setDelegate:, not owned).
#include "messenger_build.h"

#include "runtime/runtime.h"

namespace messenger {

void installWallpaperScreens(objc::Runtime& rt, const MessengerBuild& build);

// The wallpapers the messenger ships in its bundle (device paths below the bundle).
inline constexpr const char* kBundledWallpaper = "Wallpapers/Library1.png";

// The application delegate's wallpaperImagePath, as a std::string ("" when it has none).
std::string currentWallpaperPath();

} // namespace messenger
