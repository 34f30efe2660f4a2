#pragma once

#include <string_view>

namespace brimolt::image {

// The scale factor UIKit gives an image file by its name: 2 when the name, without its extension
// and without a device modifier ("~iphone", "~ipad"), ends in "@2x"; 1 otherwise. Takes a bare file
// name or a path (only the last component counts). "Icon@2x.png" and "Icon@2x~ipad.png" are 2;
// "Icon.png", "Icon@2x" inside a folder name, and "Icon@2xl.png" are 1.
double scaleFromFileName(std::string_view fileName);

} // namespace brimolt::image
