#pragma once
// BRTPhoto, the photo item of the photo browser: made from one image (which may be nil), with
// no caption. Its image is loaded from the start.
#include "common/suite.h"

namespace brimolt::components {

// Posted on the default notification centre, with the photo as object, when a photo has
// finished loading its image (with or without success).
inline constexpr const char* kPhotoLoadingDidEndNotification = "BRTPhotoLoadingDidEndNotification";

void definePhotoClass(Runtime& rt);

} // namespace brimolt::components
