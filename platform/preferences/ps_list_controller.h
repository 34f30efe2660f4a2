#pragma once
// The preference panes' controllers:
//   PSViewController    a screen of the Settings side: the specifier that opened it, the
//                       controller it was opened from (parentController) and the root of the
//                       Settings screens (rootController); pushController:animate: opens
//                       another screen on the navigation stack.
//   PSListController    a grouped table of rows built from its specifiers (the instance
//                       variable _specifiers; subclasses override `specifiers` to load them,
//                       usually with loadSpecifiersFromPlistName:target: from their bundle).
//                       Groups start sections, with a header view made by the group's
//                       "headerCellClass" (initWithSpecifier:, preferredHeightForWidth:) or
//                       its label as title. Each row's cell is its "cellClass" or the class
//                       for its kind, given its value by the row's getter; a value changed
//                       in a cell goes to the row's setter. By default rows read and write
//                       their "defaults" domain under "key" (preference_storage.h) and post
//                       their "PostNotification". Tapping a link row sends its action, or
//                       opens its "detail" controller (a choice opens PSListItemsController);
//                       tapping a button row sends its action.
//   PSListItemsController  the choice of one value among a row's validValues, shown by their
//                       titles with a checkmark on the current one.
#include "uikit/ui_view_controller.h"

#include <map>

namespace preferences {

struct PSViewControllerObject : uikit::UIViewControllerObject {
    objc::Ref<> specifier;
    objc::Weak<> parentController;
    objc::Weak<> rootController;
};

struct PSListControllerObject : PSViewControllerObject {
    std::map<objc::NSInteger, objc::Ref<>> headerViews; // per section, made once per load of the table
};

void installViewControllerClasses(objc::Runtime& rt);

} // namespace preferences
