#pragma once
// "Save As Wallpaper": the share-sheet activity that sets an image as the messenger's chat
// wallpaper, and the photo browser's share-button action that offers it.
#include "common/suite.h"

namespace brimolt::wallpaper {

inline constexpr const char* kWallpaperActivityType = "com.dorvanel.WallpaperActivity";
inline constexpr const char* kWallpaperDidChange = "WallpaperDidChangeNotification";

// Defines WALPActivity (a UIActivity) in the current runtime.
void defineWALPActivity();

// The implementation of the photo browser's `actionButtonPressed:`.
IMP photoBrowserShareAction();

} // namespace brimolt::wallpaper
