#pragma once
// MFMailComposeViewController: the system's mail composer. +canSendMail answers whether a
// mail account is set up (outgoing_messages.h). The app fills the composer before showing it;
// the user then taps "Send" (sent when an account can send it, else failed with an error of
// MFMailComposeErrorDomain) or "Cancel", which asks with an action sheet whether to delete
// the draft (cancelled) or save it (saved). The delegate hears
// mailComposeController:didFinishWithResult:error: once; dismissing the composer is its
// affair.
#include "uikit/ui_view_controller.h"

#include "messageui/constants.h"
#include "messageui/outgoing_messages.h"

namespace messageui {

struct MFMailComposeViewControllerObject : uikit::UIViewControllerObject {
    objc::Weak<> mailComposeDelegate; // not owned
    OutgoingMail mail;
    bool finished = false;
};

void installMailComposeViewControllerClass(objc::Runtime& rt);

} // namespace messageui
