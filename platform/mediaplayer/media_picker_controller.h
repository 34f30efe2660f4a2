#pragma once
// MPMediaPickerController: the system's screen for choosing songs from the music library. It
// lists the library's songs as rows titled with their titles, under a bar with "Cancel" (and
// "Done" when several items may be picked).
//
// - One item at a time (the default): a tapped song is picked at once, and the delegate is told
//   mediaPicker:didPickMediaItems: with a collection of that song.
// - Several items: tapping toggles a song's mark; "Done" picks the marked songs in the
//   library's order (an empty pick when none is marked).
// - "Cancel" tells the delegate mediaPickerDidCancel:.
// The picker never dismisses itself while its delegate answers the callback at hand: dismissing
// is the delegate's affair. A delegate that does not answer it leaves the picker to dismiss
// itself, as the platform does.
#include "uikit/ui_view_controller.h"

namespace mediaplayer {

struct MPMediaPickerControllerObject : uikit::UIViewControllerObject {
    objc::Weak<> delegate; // not owned
    objc::NSUInteger mediaTypes = 0;
    bool allowsPickingMultipleItems = false;
    objc::Ref<> prompt;
    std::vector<objc::Ref<>> items; // the songs listed, read as the view loads
    std::vector<bool> marked;
};

void installMediaPickerControllerClass(objc::Runtime& rt);

} // namespace mediaplayer
