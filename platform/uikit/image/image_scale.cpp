/*
 * Gives a scale of 2 or 1 from the last component of a file name, peeling off the extension and
 * then any device modifier before testing for the @2x suffix.
 */
#include "image/image_scale.h"

namespace brimolt::image {

double scaleFromFileName(std::string_view fileName) {
    if (const std::size_t slash = fileName.rfind('/'); slash != std::string_view::npos) {
        fileName.remove_prefix(slash + 1);
    }
    // dot > 0 keeps a name that is only an extension, such as ".png", whole.
    if (const std::size_t dot = fileName.rfind('.'); dot != std::string_view::npos && dot > 0) {
        fileName = fileName.substr(0, dot);
    }
    if (const std::size_t tilde = fileName.rfind('~'); tilde != std::string_view::npos) {
        fileName = fileName.substr(0, tilde);
    }
    return fileName.ends_with("@2x") ? 2.0 : 1.0;
}

} // namespace brimolt::image
