#pragma once
// The preference bundle's pictures, painted from code:
//   BrimoltHeader.png  320 x 192, the phones' header: a purple night sky over rolling hills
//                      with a rising moon;
//   banner.png         320 x 64, a band of the suite's colours with a row of chat bubbles;
//   icon.png           29 x 29, the Settings row's icon: a white bubble on purple.
#include "painted_file.h"

#include <vector>

namespace brimolt::prefpane {

std::vector<resources::PaintedFile> paintPaneImages();

} // namespace brimolt::prefpane
