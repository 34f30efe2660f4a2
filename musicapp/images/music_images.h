#pragma once
// The music app's images, painted from code: its home-screen icon and the images of its three
// share-sheet activities (black on transparent, since the share sheet uses an activity image as
// a template and only its alpha counts).
#include "painted_file.h"

#include <vector>

namespace brimolt::musicapp::images {

// The activity images, installed in the suite's resource folder:
// ZEPOpenInActivity@2x.png (before iOS 7: a filled tray with an arrow leaving it),
// ZEPOpenInActivity7@2x.png (from iOS 7: the same drawn in thin lines), mailActivity.png (an
// envelope) and textActivity.png (a speech bubble).
std::vector<resources::PaintedFile> paintActivityImages();
// The app's icons, installed in its bundle: a note on deep blue, Icon.png (57 px),
// Icon@2x.png (114 px) and Icon-60@2x.png (120 px).
std::vector<resources::PaintedFile> paintAppIcons();

} // namespace brimolt::musicapp::images
