#pragma once
// UIImage over the image core: an image made from a file reads only its header at once (size,
// kind; the scale from the name) and reads and decodes the file when its pixels are first used,
// as the device's image maps its file and reads it when drawn. UIImagePNGRepresentation and
// UIImageJPEGRepresentation encode for real.
#include "image/image_data.h"
#include "runtime/runtime.h"

#include <memory>
#include <string>

namespace uikit {

struct UIImageObject : objc::Object {
    std::shared_ptr<const brimolt::image::ImageData> data;
    std::string fileName;              // last path component of the file it was read from; "" otherwise
    objc::NSInteger renderingMode = 0; // UIImageRenderingModeAutomatic
};

// A UIImage of the current runtime holding `data` (nil when data is null).
objc::Ref<> makeImage(std::shared_ptr<const brimolt::image::ImageData> data, std::string fileName = {});
// The image core data of a UIImage; nullptr for nil and other objects.
std::shared_ptr<const brimolt::image::ImageData> imageData(objc::id image);
// The file name an image was read from ("" when it was not read from a file).
std::string imageFileName(objc::id image);

// The platform's functions: NSData with the PNG or JPEG encoding of the image, or nil when it
// has no pixels (a damaged file) or is not an image.
objc::Ref<> UIImagePNGRepresentation(objc::id image);
objc::Ref<> UIImageJPEGRepresentation(objc::id image, double compressionQuality);

void installImageClass(objc::Runtime& rt);

} // namespace uikit
