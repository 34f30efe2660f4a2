#pragma once
// UIKit's additions to Foundation's NSIndexPath (row, section, item, indexPathForRow:inSection:,
// indexPathForItem:inSection:), and the calls UIKit's code makes on the sets (touches, a
// control's targets) and index paths (table rows) its interfaces hand out.
#include "runtime/runtime.h"

namespace uikit {

// [NSSet setWithArray:] of the objects.
objc::Ref<> makeSet(const std::vector<objc::Ref<>>& objects);
// The objects of a set ([set allObjects]).
std::vector<objc::Ref<>> setObjects(objc::id set);

// [NSIndexPath indexPathForRow:inSection:], and the row and section of an index path.
objc::Ref<> makeIndexPath(objc::NSInteger row, objc::NSInteger section);
objc::NSInteger indexPathRow(objc::id indexPath);
objc::NSInteger indexPathSection(objc::id indexPath);

void installFoundationAdditions(objc::Runtime& rt);

} // namespace uikit
