// Installs MessageUI's classes (the mail and message composers) into each new runtime.
#include "messageui/mail_compose_view_controller.h"
#include "messageui/message_compose_view_controller.h"
#include "runtime/class_builder.h"

namespace messageui {

namespace {

void installMessageUI(objc::Runtime& rt) {
    installMailComposeViewControllerClass(rt);
    installMessageComposeViewControllerClass(rt);
}

} // namespace

BRIMOLT_FRAMEWORK("MessageUI", 40, installMessageUI);

} // namespace messageui
