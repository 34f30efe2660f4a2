#pragma once
// MFMessageComposeViewController: the system's message composer. +canSendText answers whether
// the device can send messages (every phone; a pad with iMessage signed in). From iOS 7 the
// class also answers +canSendAttachments and +canSendSubject, and the composer takes
// attachments (addAttachmentData:typeIdentifier:filename:) and a subject; on iOS 6 it has
// none of these. "Send" sends (or fails when the device cannot send), "Cancel" cancels; the
// delegate hears messageComposeViewController:didFinishWithResult: once, and dismissing the
// composer is its affair.
#include "uikit/ui_view_controller.h"

#include "messageui/constants.h"
#include "messageui/outgoing_messages.h"

namespace messageui {

struct MFMessageComposeViewControllerObject : uikit::UIViewControllerObject {
    objc::Weak<> messageComposeDelegate; // not owned
    OutgoingMessage message;
    bool finished = false;
};

void installMessageComposeViewControllerClass(objc::Runtime& rt);

} // namespace messageui
