#pragma once
// Two Foundation classes UIKit's interfaces hand out, installed by UIKit only when the
// process's Foundation does not define them: NSSet (touches, a control's targets) and
// NSIndexPath (table rows). UIKit uses both only through messages, so Foundation's own
// classes take over wherever they exist. UIKit's additions to NSIndexPath (row, section,
// indexPathForRow:inSection:) are installed in either case.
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

void installFoundationFallbacks(objc::Runtime& rt);

} // namespace uikit
