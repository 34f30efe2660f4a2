/*
 * Defines MFMailComposeViewController on the runtime, with a native Composer record behind each
 * instance. The setters copy the app's values into self->mail, and viewWillAppear: draws them
 * through showComposeScreen, whose buttons call _sendTapped: and _cancelTapped: back on this
 * object. Send checks for a mail account again, appends the mail to the device's sent file and
 * logs it. Cancel opens an action sheet with this composer as delegate, and its answer picks
 * cancelled or saved. Every ending passes through finish, whose finished flag lets the delegate
 * hear one result.
 */
#include "messageui/mail_compose_view_controller.h"

#include "device/device.h"
#include "foundation/ns.h"
#include "messageui/compose_screen.h"
#include "uikit/uikit_support.h"

namespace messageui {

using objc::BOOL;
using objc::id;
using objc::NSInteger;
using objc::Ref;
using objc::SEL;

namespace {

using Composer = MFMailComposeViewControllerObject;

// Button indexes that the action sheet's callback is compared with; any other index finishes
// nothing and leaves the composer open.
constexpr NSInteger kDeleteDraftIndex = 0;
constexpr NSInteger kSaveDraftIndex = 1;

std::vector<std::string> stringsOf(id array) {
    std::vector<std::string> out;
    for (const Ref<>& s : ns::items(array))
        out.push_back(ns::toStd(s));
    return out;
}

// Builds a comma-separated list: {"a@x", "b@y"} gives "a@x, b@y", and an empty list gives "", so
// the To line then reads "To: ".
std::string joined(const std::vector<std::string>& list) {
    std::string out;
    for (const std::string& s : list)
        out += (out.empty() ? "" : ", ") + s;
    return out;
}

void refresh(Composer* self) {
    ComposeScreenContent content;
    // The bar title falls back to "New Message" while no subject is set; a Cc line appears only
    // when there are Cc recipients, and Bcc recipients are never shown.
    content.title = self->mail.subject.empty() ? "New Message" : self->mail.subject;
    content.fieldLines = {"To: " + joined(self->mail.to)};
    if (!self->mail.cc.empty())
        content.fieldLines.push_back("Cc: " + joined(self->mail.cc));
    content.fieldLines.push_back("Subject: " + self->mail.subject);
    content.body = self->mail.body;
    for (const Attachment& a : self->mail.attachments)
        content.attachmentNames.push_back(a.fileName);
    showComposeScreen(self, content, OBJC_SEL("_cancelTapped:"), OBJC_SEL("_sendTapped:"));
}

void finish(Composer* self, NSInteger result, Ref<> error) {
    // Taps after the first result, such as a second Send, are ignored so the delegate is told only
    // once.
    if (self->finished)
        return;
    self->finished = true;
    // Holds the composer for the rest of this call, since a delegate that dismisses it may drop
    // the last other reference while the callback runs.
    Ref<> keep(self);
    // The delegate is held weakly; once it is gone the result goes unreported, as it also does
    // when the delegate lacks the optional callback.
    Ref<> delegate = self->mailComposeDelegate.lock();
    SEL callback = OBJC_SEL("mailComposeController:didFinishWithResult:error:");
    if (delegate && objc::objc_responds(delegate, callback))
        objc::send<void>(delegate, callback, self, result, error.get());
}

} // namespace

void installMailComposeViewControllerClass(objc::Runtime& rt) {
    objc::ClassBuilder b(rt, "MFMailComposeViewController", "UIViewController");
    b.native<Composer>();
    // Answers NO when no device is current.
    b.classMethod("canSendMail", [](id, SEL) -> BOOL {
        sim::Device* device = sim::currentDevice();
        return device && hasMailAccount(*device);
    });
    b.method("mailComposeDelegate", [](Composer* self, SEL) { return self->mailComposeDelegate.lock(); });
    b.method("setMailComposeDelegate:", [](Composer* self, SEL, id d) { self->mailComposeDelegate = d; });
    b.method("setSubject:", [](Composer* self, SEL, id s) { self->mail.subject = ns::toStd(s); });
    // Each recipient setter replaces its list rather than adding to it.
    b.method("setToRecipients:", [](Composer* self, SEL, id list) { self->mail.to = stringsOf(list); });
    b.method("setCcRecipients:", [](Composer* self, SEL, id list) { self->mail.cc = stringsOf(list); });
    b.method("setBccRecipients:", [](Composer* self, SEL, id list) { self->mail.bcc = stringsOf(list); });
    b.method("setMessageBody:isHTML:", [](Composer* self, SEL, id body, BOOL html) {
        self->mail.body = ns::toStd(body);
        self->mail.isHTML = html;
    });
    // An attachment without data is left out, as the platform does.
    b.method("addAttachmentData:mimeType:fileName:", [](Composer* self, SEL, id data, id mime, id name) {
        if (!ns::isData(data))
            return;
        auto bytes = ns::bytes(data);
        self->mail.attachments.push_back(
            {ns::toStd(name), ns::toStd(mime), std::string(bytes.begin(), bytes.end())});
    });
    b.method("viewWillAppear:", [](Composer* self, SEL cmd, BOOL animated) {
        // Superclass behaviour runs first, and the screen is redrawn on every appearance so that
        // values changed between showings are drawn.
        objc::sendSuper<void>(objc::objc_getClass("MFMailComposeViewController"), self, cmd, animated);
        refresh(self);
    });
    b.method("_sendTapped:", [](Composer* self, SEL, id) {
        sim::Device* device = sim::currentDevice();
        // Checked again at tap time, not only through canSendMail, so a composer shown without an
        // account ends as failed with MFMailComposeErrorCodeSendFailed.
        if (!device || !hasMailAccount(*device)) {
            finish(self, MFMailComposeResultFailed,
                   ns::error(MFMailComposeErrorDomain, MFMailComposeErrorCodeSendFailed));
            return;
        }
        // Appends the mail, with its attachments' bytes, to the device's sent mail file before the
        // delegate is told.
        recordSentMail(*device, self->mail);
        device->log(sim::currentProcess(), "MobileMail: sent \"" + self->mail.subject + "\" with " +
                                               std::to_string(self->mail.attachments.size()) +
                                               " attachment(s)");
        finish(self, MFMailComposeResultSent, nullptr);
    });
    b.method("_cancelTapped:", [](Composer* self, SEL, id) {
        Ref<> sheet = objc::send<Ref<>>(objc::objc_getClass("UIActionSheet"), OBJC_SEL("alloc"));
        // The sheet has no title; "Delete Draft" is its destructive button and "Save Draft" its
        // only other one, and the composer receives the choice as the sheet's delegate.
        sheet = objc::send<Ref<>>(
            sheet,
            OBJC_SEL("initWithTitle:delegate:cancelButtonTitle:destructiveButtonTitle:otherButtonTitles:"),
            nullptr, self, ns::str("Cancel").get(), ns::str("Delete Draft").get(),
            ns::str("Save Draft").get());
        objc::send<void>(sheet, OBJC_SEL("showInView:"), objc::send<Ref<>>(self, OBJC_SEL("view")).get());
    });
    b.method("actionSheet:clickedButtonAtIndex:", [](Composer* self, SEL, id, NSInteger index) {
        if (index == kDeleteDraftIndex)
            finish(self, MFMailComposeResultCancelled, nullptr);
        else if (index == kSaveDraftIndex)
            finish(self, MFMailComposeResultSaved, nullptr);
    });
    b.build();
}

} // namespace messageui
