/*
 * Builds the share sheet for an exported song and the blocks that fill the Mail and Message
 * composers. offerSongFile pairs the song URL and the custom Mail and Message items with their
 * activities and anchors the open-in activity to the picker's view and the home page's frame. It
 * then presents the sheet from the picker. The selection handlers capture the URL and extension
 * and read the file only when a composer is filled.
 */
#include "musicapp/share_sheet.h"

#include "musicapp/music_app.h"

#include "common/suite.h"

namespace brimolt::musicapp {

namespace {

// Example: extension "m4a" gives the attachment name "Song.m4a".
Ref<> attachmentName(const Ref<>& extension) {
    return ns::format("Song.%@", extension.get());
}

// Reads the whole file into memory; a nil result means the handlers add no attachment.
Ref<> songData(const Ref<>& songURL) {
    return send<Ref<>>(objc_getClass("NSData"), OBJC_SEL("dataWithContentsOfURL:"), songURL.get());
}

Ref<> successStatus() {
    return ns::str("Success!");
}

} // namespace

Ref<> mailSelectionHandler(const Ref<>& bodyHTML, const Ref<>& songURL, const Ref<>& extension) {
    // The subject is left empty and the body is the given HTML; the attachment is typed audio/mpeg
    // whatever its extension.
    return block_make([bodyHTML, songURL, extension](id composer) {
        send<void>(composer, OBJC_SEL("setSubject:"), ns::str("").get());
        send<void>(composer, OBJC_SEL("setMessageBody:isHTML:"), bodyHTML.get(), true);
        Ref<> data = songData(songURL);
        if (data)
            send<void>(composer, OBJC_SEL("addAttachmentData:mimeType:fileName:"), data.get(),
                       ns::str("audio/mpeg").get(), attachmentName(extension).get());
        send<void>(composer, OBJC_SEL("setModalTransitionStyle:"), UIModalTransitionStyleFlipHorizontal);
    });
}

Ref<> textSelectionHandler(const Ref<>& songURL, const Ref<>& extension) {
    return block_make([songURL, extension](id composer) {
        // The class, not the composer instance, is asked; when attachments are unsupported the
        // composer is left untouched, body included.
        Class composerClass = objc_getClass("MFMessageComposeViewController");
        if (!send<BOOL>(composerClass, OBJC_SEL("canSendAttachments")))
            return;
        send<void>(composer, OBJC_SEL("setBody:"), ns::str(kMessageBody).get());
        Ref<> data = songData(songURL);
        if (data)
            send<BOOL>(composer, OBJC_SEL("addAttachmentData:typeIdentifier:filename:"), data.get(),
                       ns::str("public.audio").get(), attachmentName(extension).get());
        send<void>(composer, OBJC_SEL("setModalTransitionStyle:"), UIModalTransitionStyleFlipHorizontal);
    });
}

void offerSongFile(const Ref<>& homePage, const Ref<>& picker, const Ref<>& songURL, const Ref<>& extension,
                   bool ios7) {
    Ref<> pickerView = send<Ref<>>(picker, OBJC_SEL("view"));
    Ref<> homeView = send<Ref<>>(homePage, OBJC_SEL("view"));
    // A nil home page view gives a zero rect as the open-in activity's anchor.
    CGRect frame = homeView ? send<CGRect>(homeView, OBJC_SEL("frame")) : CGRect{};
    Ref<> openIn =
        send<Ref<>>(alloc("ZEPOpenInActivity"), OBJC_SEL("initWithView:andRect:"), pickerView.get(), frame);
    Ref<> mail = allocInit("QMMailActivity");
    Ref<> text = ios7 ? allocInit("QMTextActivity") : nullptr;

    Ref<> mailItem =
        send<Ref<>>(objc_getClass("QMMailActivityItem"), OBJC_SEL("mailActivityItemWithSelectionHandler:"),
                    mailSelectionHandler(ns::str(kMailBodyHTML), songURL, extension).get());
    // The song URL is the file URL the open-in activity accepts; the Mail and Message items are
    // meant for their own activities.
    Ref<> items = ns::mutableArray({songURL, mailItem});
    Ref<> activities = ns::mutableArray({openIn, mail});
    if (ios7) {
        Ref<> textItem = send<Ref<>>(objc_getClass("QMTextActivityItem"),
                                     OBJC_SEL("textActivityItemWithSelectionHandler:"),
                                     textSelectionHandler(songURL, extension).get());
        ns::add(items, textItem);
        ns::add(activities, text);
    }
    Ref<> sheet =
        send<Ref<>>(alloc("UIActivityViewController"),
                    OBJC_SEL("initWithActivityItems:applicationActivities:"), items.get(), activities.get());
    // Excluding the system's own Mail and Message leaves only the custom Mail and Message
    // activities on the sheet.
    Ref<> excluded =
        ns::array({"com.apple.UIKit.activity.AssignToContact", "com.apple.UIKit.activity.Mail",
                   "com.apple.UIKit.activity.Message", "com.apple.UIKit.activity.Print",
                   "com.apple.UIKit.activity.SaveToCameraRoll", "com.apple.UIKit.activity.CopyToPasteboard"});
    send<void>(sheet, OBJC_SEL("setExcludedActivityTypes:"), excluded.get());
    // The open-in activity needs the sheet as its super view controller so that performing it can
    // dismiss the sheet first.
    send<void>(openIn, OBJC_SEL("setSuperViewController:"), sheet.get());

    Ref<> hud(objc_getClass("ProgressHUD"));
    if (!ios7) {
        send<void>(hud, OBJC_SEL("dismissWithSuccess:"), successStatus().get());
        send<void>(picker, OBJC_SEL("presentViewController:animated:completion:"), sheet.get(), true,
                   block_make([] {}).get());
        return;
    }
    // hud holds the ProgressHUD class itself, so the completion block sends the class method once
    // the sheet has been presented.
    send<void>(
        picker, OBJC_SEL("presentViewController:animated:completion:"), sheet.get(), true,
        block_make([hud] { send<void>(hud, OBJC_SEL("dismissWithSuccess:"), successStatus().get()); }).get());
}

} // namespace brimolt::musicapp
