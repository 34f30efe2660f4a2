#pragma once
// UITableViewController: a view controller whose view is a table it serves as data source and
// delegate; it reloads the table when it first appears and passes editing on to it.
#include "uikit/ui_view_controller.h"

namespace uikit {

struct UITableViewControllerObject : UIViewControllerObject {
    objc::NSInteger tableStyle = 0;
    bool clearsSelectionOnViewWillAppear = true;
    bool hasAppeared = false;
};

void installTableViewControllerClass(objc::Runtime& rt);

} // namespace uikit
