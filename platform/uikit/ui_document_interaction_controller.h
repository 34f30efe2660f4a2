#pragma once
// UIDocumentInteractionController: the Open-In menu for a file. The menu lists the installed
// apps (the presenting app left out) whose Info.plist declares a document type that the file's
// type identifier (UTI; by default the one of the URL's file name extension) conforms to, by
// display name, and "Cancel". presentOpenInMenu... answers NO, showing nothing, when no app
// qualifies. On a phone the menu is shown inside the given view (in the key window for the
// bar-item form), whatever the rectangle. On a pad it comes up in a popover
// (ui_popover_controller.h) anchored to the rectangle in the view or to the bar button item,
// without "Cancel": a tap outside it closes it.
//
// Choosing an app hands the file over as the platform does: the delegate is told
// documentInteractionController:willBeginSendingToApplication:, the file is copied into the
// receiving app's Documents/Inbox/ (a free name is found when the name is taken), the app is
// launched (or brought forward) and its delegate gets
// application:openURL:sourceApplication:annotation: with the copy's file URL and the sending
// app's bundle identifier (the annotation stays with the sender); then
// documentInteractionController:didEndSendingToApplication:, and the menu goes
// (documentInteractionControllerDidDismissOpenInMenu:). "Cancel", a tap outside a pad's menu
// and dismissMenuAnimated: only close the menu (the same last call). The delegate is told only
// what it answers.
#include "uikit/ui_view.h"

#include <string>
#include <vector>

namespace uikit {

struct UIDocumentInteractionControllerObject : objc::Object {
    objc::Ref<> url;
    objc::Ref<> uti;
    objc::Ref<> name;
    objc::Ref<> annotation;
    objc::Weak<> delegate;         // not owned
    objc::Ref<> menu;              // the menu view while shown (phone)
    objc::Ref<> popover;           // the popover the menu is shown in (pad)
    std::vector<std::string> apps; // bundle identifiers of the menu's apps, in button order
};

// The bundle identifiers of the installed apps that open a type, the current app left out, in
// the order of their display names.
std::vector<std::string> appsOpeningType(const std::string& uti);

void installDocumentInteractionControllerClass(objc::Runtime& rt);

} // namespace uikit
