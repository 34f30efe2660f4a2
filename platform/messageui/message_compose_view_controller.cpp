/*
 * Defines MFMessageComposeViewController on the runtime, with the message kept in a native
 * Composer record. Setters fill self->message, and viewWillAppear: draws it through
 * showComposeScreen, whose Send and Cancel buttons call back into this object. The subject and
 * attachment methods, and the class methods about them, are registered only when the runtime runs
 * as iOS 7, so an iOS 6 app finds the class without them. Send rechecks the device, appends the
 * message to the sent file and logs it, while Cancel ends at once; finish lets the delegate hear
 * one result.
 */
#include "messageui/message_compose_view_controller.h"

#include "device/device.h"
#include "foundation/ns.h"
#include "messageui/compose_screen.h"
#include "mobilecoreservices/uniform_type.h"
#include "uikit/process_link.h"
#include "uikit/uikit_support.h"

namespace messageui {

using objc::BOOL;
using objc::id;
using objc::NO;
using objc::NSInteger;
using objc::Ref;
using objc::SEL;
using objc::YES;

namespace {

using Composer = MFMessageComposeViewControllerObject;

// NO when no device is current; otherwise true on a phone, or on any device with a messages
// account.
bool deviceCanSend() {
    sim::Device* device = sim::currentDevice();
    return device && canSendMessages(*device);
}

// NO without a current device; a messages account, or a phone whose MMS switch is not off, allows
// attachments.
bool deviceCanSendAttachments() {
    sim::Device* device = sim::currentDevice();
    return device && canSendMessageAttachments(*device);
}

void refresh(Composer* self) {
    ComposeScreenContent content;
    // The title is fixed, and a Subject line is shown only once a subject is set, unlike in the
    // mail composer.
    content.title = "New Message";
    std::string to;
    for (const std::string& r : self->message.recipients)
        to += (to.empty() ? "" : ", ") + r;
    content.fieldLines = {"To: " + to};
    if (!self->message.subject.empty())
        content.fieldLines.push_back("Subject: " + self->message.subject);
    content.body = self->message.body;
    for (const Attachment& a : self->message.attachments)
        content.attachmentNames.push_back(a.fileName);
    showComposeScreen(self, content, OBJC_SEL("_cancelTapped:"), OBJC_SEL("_sendTapped:"));
}

void finish(Composer* self, NSInteger result) {
    // Ignores any tap after the first result so that the delegate is called once.
    if (self->finished)
        return;
    self->finished = true;
    // Keeps the composer alive across the delegate callback, which may dismiss it and release it.
    Ref<> keep(self);
    Ref<> delegate = self->messageComposeDelegate.lock();
    SEL callback = OBJC_SEL("messageComposeViewController:didFinishWithResult:");
    if (delegate && objc::objc_responds(delegate, callback))
        objc::send<void>(delegate, callback, self, result);
}

} // namespace

void installMessageComposeViewControllerClass(objc::Runtime& rt) {
    objc::ClassBuilder b(rt, "MFMessageComposeViewController", "UIViewController");
    b.native<Composer>();
    b.classMethod("canSendText", [](id, SEL) -> BOOL { return deviceCanSend(); });
    b.method("messageComposeDelegate",
             [](Composer* self, SEL) { return self->messageComposeDelegate.lock(); });
    b.method("setMessageComposeDelegate:",
             [](Composer* self, SEL, id d) { self->messageComposeDelegate = d; });
    b.method("body", [](Composer* self, SEL) { return ns::str(self->message.body); });
    b.method("setBody:", [](Composer* self, SEL, id body) { self->message.body = ns::toStd(body); });
    // Builds a new mutable array from the stored recipients on each call, so changing the returned
    // array does not change the composer.
    b.method("recipients", [](Composer* self, SEL) {
        Ref<> list = ns::mutableArray();
        for (const std::string& r : self->message.recipients)
            ns::add(list, r);
        return list;
    });
    b.method("setRecipients:", [](Composer* self, SEL, id list) {
        // Replaces the recipient list rather than extending it.
        self->message.recipients.clear();
        for (const Ref<>& r : ns::items(list))
            self->message.recipients.push_back(ns::toStd(r));
    });
    // Registered only on iOS 7, so on iOS 6 these selectors are not found on the class at all.
    if (uikit::isIOS7()) {
        b.classMethod("canSendAttachments", [](id, SEL) -> BOOL { return deviceCanSendAttachments(); });
        // Always answers NO, yet setSubject: below still stores a subject, which the screen shows
        // and the sent record keeps.
        b.classMethod("canSendSubject", [](id, SEL) -> BOOL { return NO; });
        b.classMethod("isSupportedAttachmentUTI:", [](id, SEL, id uti) -> BOOL {
            std::string type = ns::toStd(uti);
            // Accepts only types under audiovisual content, images or text: public.mp3 passes
            // through public.audio, while com.adobe.pdf and any dyn.a identifier, which conforms
            // only to data and item, are refused.
            return mobilecoreservices::conformsTo(type, "public.audiovisual-content") ||
                   mobilecoreservices::conformsTo(type, "public.image") ||
                   mobilecoreservices::conformsTo(type, "public.text");
        });
        b.method("subject", [](Composer* self, SEL) { return ns::str(self->message.subject); });
        b.method("setSubject:", [](Composer* self, SEL, id s) { self->message.subject = ns::toStd(s); });
        // Answers NO, adding nothing, without data or a type, or on a device that cannot send
        // attachments.
        b.method("addAttachmentData:typeIdentifier:filename:",
                 [](Composer* self, SEL, id data, id type, id name) -> BOOL {
                     // The device check is repeated here, so an attachment is refused on a device
                     // that cannot send attachments even when the app never asked
                     // canSendAttachments.
                     if (!ns::isData(data) || ns::toStd(type).empty() || !deviceCanSendAttachments())
                         return NO;
                     auto bytes = ns::bytes(data);
                     self->message.attachments.push_back(
                         {ns::toStd(name), ns::toStd(type), std::string(bytes.begin(), bytes.end())});
                     return YES;
                 });
    }
    b.method("viewWillAppear:", [](Composer* self, SEL cmd, BOOL animated) {
        objc::sendSuper<void>(objc::objc_getClass("MFMessageComposeViewController"), self, cmd, animated);
        refresh(self);
    });
    b.method("_sendTapped:", [](Composer* self, SEL, id) {
        sim::Device* device = sim::currentDevice();
        // Rechecked at tap time; the failure carries no error object, because the delegate
        // callback takes only a result.
        if (!device || !canSendMessages(*device)) {
            finish(self, MessageComposeResultFailed);
            return;
        }
        // Appends the message and its attachments' bytes to the device's sent messages file before
        // Sent is reported.
        recordSentMessage(*device, self->message);
        device->log(sim::currentProcess(), "MobileSMS: sent a message with " +
                                               std::to_string(self->message.attachments.size()) +
                                               " attachment(s)");
        finish(self, MessageComposeResultSent);
    });
    // Cancel ends the composer immediately, with no draft sheet, unlike the mail composer.
    b.method("_cancelTapped:", [](Composer* self, SEL, id) { finish(self, MessageComposeResultCancelled); });
    b.build();
}

} // namespace messageui
