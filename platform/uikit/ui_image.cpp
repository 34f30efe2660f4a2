/*
 * Builds UIImage objects from device files, from the app bundle or from NSData, and encodes them
 * back to PNG or JPEG NSData. Every creating path ends in imageOfClass, which answers nil when the
 * image core gave no data, so an unreadable file yields nil rather than an empty image. Device
 * paths pass through hostPath before reading, and on a 2x device the @2x files are tried first.
 * Class methods create an instance of the receiving class; init methods build a temporary and
 * adoptInto moves its data into the receiver. imageNamed: results are cached by name in the
 * process state.
 */
#include "uikit/ui_image.h"

#include "foundation/ns.h"
#include "image/image_scale.h"
#include "uikit/process_link.h"
#include "uikit/uikit_state.h"
#include "uikit/uikit_support.h"

#include <filesystem>
#include <vector>

namespace uikit {

namespace img = brimolt::image;

namespace {

Ref<> imageOfClass(Class cls, std::shared_ptr<const img::ImageData> data, std::string fileName) {
    // Null data answers nil, so callers can hand fromFile's result straight in.
    if (!data)
        return nullptr;
    Ref<UIImageObject> image = instantiate<UIImageObject>(cls);
    image->data = std::move(data);
    image->fileName = std::move(fileName);
    return image;
}

std::string lastComponent(const std::string& path) {
    // "a/b/c.png" gives "c.png"; a path without a slash is returned whole.
    auto slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// "dir/name.png" -> "dir/name@2x.png"; "" when the name already names a scale.
std::string retinaVariant(const std::string& path) {
    std::string name = lastComponent(path);
    // A path ending in '/' has an empty last component and gives ""; a name already at scale 2
    // also gives "", so no "@2x@2x" file is tried.
    if (name.empty() || img::scaleFromFileName(name) == 2.0)
        return {};
    auto dot = name.rfind('.');
    std::string dir = path.substr(0, path.size() - name.size());
    if (dot == std::string::npos || dot == 0)
        return dir + name + "@2x";
    return dir + name.substr(0, dot) + "@2x" + name.substr(dot);
}

// imageWithContentsOfFile: on a device path. A device with a 2x screen looks for the "@2x"
// file first, as the platform does.
Ref<> imageFromDevicePath(Class cls, const std::string& devicePath) {
    // An empty path answers nil before any file is touched.
    if (devicePath.empty())
        return nullptr;
    if (currentProfile().scale >= 2.0) {
        std::string retina = retinaVariant(devicePath);
        // When the @2x file is missing or unreadable, the plain path is read; the file name
        // recorded is that of the file actually read.
        if (!retina.empty())
            if (auto data = img::ImageData::fromFile(hostPath(retina)))
                return imageOfClass(cls, data, lastComponent(retina));
    }
    return imageOfClass(cls, img::ImageData::fromFile(hostPath(devicePath)), lastComponent(devicePath));
}

// imageNamed: looks in the main bundle for the name with its extension (png when it has
// none), preferring the device's idiom and scale variants.
Ref<> imageNamedInBundle(Class cls, const std::string& name) {
    if (name.empty())
        return nullptr;
    Ref<> bundle = objc::send<Ref<>>(classNamed("NSBundle"), OBJC_SEL("mainBundle"));
    std::string bundlePath = textOf(objc::send<Ref<>>(bundle, OBJC_SEL("bundlePath")));
    // Without a bundle path there is nowhere to look, so the answer is nil.
    if (bundlePath.empty())
        return nullptr;
    std::string base = name, ext = "png";
    auto dot = name.rfind('.');
    // The extension is split off only when the dot is past position 0 and no '/' follows it:
    // "icon" stays ("icon", "png"), "dir.v2/icon" stays whole with "png", and ".png" stays whole,
    // becoming ".png.png".
    if (dot != std::string::npos && dot > 0 && name.find('/', dot) == std::string::npos) {
        base = name.substr(0, dot);
        ext = name.substr(dot + 1);
    }
    const auto& profile = currentProfile();
    std::string idiom = profile.idiom == sim::Idiom::Pad ? "~ipad" : "~iphone";
    std::vector<std::string> candidates;
    if (profile.scale >= 2.0) {
        candidates.push_back(base + "@2x" + idiom + "." + ext);
        candidates.push_back(base + "@2x." + ext);
    }
    candidates.push_back(base + idiom + "." + ext);
    candidates.push_back(base + "." + ext);
    for (const std::string& file : candidates) {
        std::string devicePath = bundlePath + "/" + file;
        if (auto data = img::ImageData::fromFile(hostPath(devicePath)))
            return imageOfClass(cls, data, lastComponent(file));
    }
    return nullptr;
}

Ref<> imageFromData(Class cls, id data, double scale) {
    // Anything that is not NSData answers nil; the bytes are copied into a vector, and the image
    // gets the given scale and no file name.
    if (!ns::isData(data))
        return nullptr;
    auto bytes = ns::bytes(data);
    return imageOfClass(cls, img::ImageData::fromBytes({bytes.begin(), bytes.end()}, scale), {});
}

// An initializer fills the receiver allocated by +alloc, or answers nil (the receiver goes).
Ref<> adoptInto(UIImageObject* self, const Ref<>& made) {
    auto* source = objc::native_cast<UIImageObject>(made.get());
    // When the temporary is nil the receiver is not returned, so the initializer answers nil. Only
    // data and fileName are taken over; renderingMode keeps the receiver's value.
    if (!source)
        return nullptr;
    self->data = source->data;
    self->fileName = source->fileName;
    return Ref<>(self);
}

} // namespace

Ref<> makeImage(std::shared_ptr<const img::ImageData> data, std::string fileName) {
    return imageOfClass(classNamed("UIImage"), std::move(data), std::move(fileName));
}

std::shared_ptr<const img::ImageData> imageData(id image) {
    auto* i = objc::native_cast<UIImageObject>(image);
    return i ? i->data : nullptr;
}

std::string imageFileName(id image) {
    auto* i = objc::native_cast<UIImageObject>(image);
    return i ? i->fileName : std::string();
}

Ref<> UIImagePNGRepresentation(id image) {
    auto data = imageData(image);
    // Nil when the object has no image data or the encoder produces no bytes.
    if (!data)
        return nullptr;
    std::vector<std::uint8_t> png = data->pngRepresentation();
    if (png.empty())
        return nullptr;
    return ns::data(std::span<const std::uint8_t>(png));
}

Ref<> UIImageJPEGRepresentation(id image, double compressionQuality) {
    auto data = imageData(image);
    if (!data)
        return nullptr;
    std::vector<std::uint8_t> jpeg = data->jpegRepresentation(compressionQuality);
    if (jpeg.empty())
        return nullptr;
    return ns::data(std::span<const std::uint8_t>(jpeg));
}

void installImageClass(Runtime& rt) {
    ClassBuilder b(rt, "UIImage", "NSObject");
    b.native<UIImageObject>();
    b.classMethod("imageWithContentsOfFile:", [](id self, SEL, id path) {
        return imageFromDevicePath(receiverClass(self), textOf(path));
    });
    b.classMethod("imageNamed:", [](id self, SEL, id name) -> Ref<> {
        std::string key = textOf(name);
        UIKitState* state = processState();
        // The cache is keyed by name alone, so a hit returns whatever object was stored first,
        // whatever class receives the message. Only non-nil images are stored, so a missing name
        // is searched in the bundle again on every call, and without process state nothing is
        // cached.
        if (state)
            if (auto it = state->namedImages.find(key); it != state->namedImages.end())
                return it->second;
        Ref<> image = imageNamedInBundle(receiverClass(self), key);
        if (state && image)
            state->namedImages[key] = image;
        return image;
    });
    b.classMethod("imageWithData:",
                  [](id self, SEL, id data) { return imageFromData(receiverClass(self), data, 1.0); });
    b.classMethod("imageWithData:scale:", [](id self, SEL, id data, CGFloat scale) {
        return imageFromData(receiverClass(self), data, scale);
    });
    b.method("initWithContentsOfFile:", [](UIImageObject* self, SEL, id path) {
        return adoptInto(self, imageFromDevicePath(objc::object_getClass(self), textOf(path)));
    });
    b.method("initWithData:", [](UIImageObject* self, SEL, id data) {
        return adoptInto(self, imageFromData(objc::object_getClass(self), data, 1.0));
    });
    b.method("initWithData:scale:", [](UIImageObject* self, SEL, id data, CGFloat scale) {
        return adoptInto(self, imageFromData(objc::object_getClass(self), data, scale));
    });
    b.method("size", [](UIImageObject* self, SEL) {
        // An image without data has a zero size.
        if (!self->data)
            return CGSize{};
        auto s = self->data->pointSize();
        return CGSize{s.width, s.height};
    });
    b.method("scale",
             [](UIImageObject* self, SEL) -> CGFloat { return self->data ? self->data->scale() : 1.0; });
    b.method("imageOrientation", [](UIImageObject*, SEL) -> objc::NSInteger { return 0; });
    // Copying answers the receiver itself; the image is shared rather than duplicated.
    b.method("copyWithZone:", [](UIImageObject* self, SEL, id) { return Ref<>(self); });
    // The rendering-mode methods exist only on iOS 7 profiles, so on earlier profiles UIImage does
    // not implement these selectors.
    if (isIOS7()) {
        b.method("renderingMode",
                 [](UIImageObject* self, SEL) -> objc::NSInteger { return self->renderingMode; });
        b.method("imageWithRenderingMode:", [](UIImageObject* self, SEL, objc::NSInteger mode) {
            // The new image shares the same core data pointer, so the pixels are not duplicated,
            // and only the mode differs.
            Ref<> copy = imageOfClass(objc::object_getClass(self), self->data, self->fileName);
            objc::native_cast<UIImageObject>(copy.get())->renderingMode = mode;
            return copy;
        });
    }
    b.build();
}

} // namespace uikit
