#include "musicapp/share_sheet.h"

#include "musicapp/music_app.h"

#include "foundation/ns.h"
#include "runtime/block.h"

namespace brimolt::musicapp {

using objc::BOOL;
using objc::CGRect;
using objc::id;
using objc::Ref;
using objc::SEL;

namespace {

constexpr objc::NSInteger kFlipHorizontal = 1;

Ref<> newOf(const char* cls) {
    return objc::send<Ref<>>(objc::send<Ref<>>(objc::objc_getClass(cls), OBJC_SEL("alloc")),
                             OBJC_SEL("init"));
}

Ref<> attachmentName(const Ref<>& extension) {
    return ns::format("Song.%@", extension.get());
}

Ref<> songData(const Ref<>& songURL) {
    return objc::send<Ref<>>(objc::objc_getClass("NSData"), OBJC_SEL("dataWithContentsOfURL:"),
                             songURL.get());
}

Ref<> successStatus() {
    return ns::str("Success!");
}

} // namespace

Ref<> mailSelectionHandler(const Ref<>& bodyHTML, const Ref<>& songURL, const Ref<>& extension) {
    return objc::block_make([bodyHTML, songURL, extension](id composer) {
        objc::send<void>(composer, OBJC_SEL("setSubject:"), ns::str("").get());
        objc::send<void>(composer, OBJC_SEL("setMessageBody:isHTML:"), bodyHTML.get(), true);
        Ref<> data = songData(songURL);
        if (data)
            objc::send<void>(composer, OBJC_SEL("addAttachmentData:mimeType:fileName:"), data.get(),
                             ns::str("audio/mpeg").get(), attachmentName(extension).get());
        objc::send<void>(composer, OBJC_SEL("setModalTransitionStyle:"), kFlipHorizontal);
    });
}

Ref<> textSelectionHandler(const Ref<>& songURL, const Ref<>& extension) {
    return objc::block_make([songURL, extension](id composer) {
        objc::Class composerClass = objc::objc_getClass("MFMessageComposeViewController");
        if (!objc::send<BOOL>(composerClass, OBJC_SEL("canSendAttachments")))
            return;
        objc::send<void>(composer, OBJC_SEL("setBody:"), ns::str(kMessageBody).get());
        Ref<> data = songData(songURL);
        if (data)
            objc::send<BOOL>(composer, OBJC_SEL("addAttachmentData:typeIdentifier:filename:"), data.get(),
                             ns::str("public.audio").get(), attachmentName(extension).get());
        objc::send<void>(composer, OBJC_SEL("setModalTransitionStyle:"), kFlipHorizontal);
    });
}

void offerSongFile(const Ref<>& homePage, const Ref<>& picker, const Ref<>& songURL, const Ref<>& extension,
                   bool ios7) {
    Ref<> pickerView = objc::send<Ref<>>(picker, OBJC_SEL("view"));
    Ref<> homeView = objc::send<Ref<>>(homePage, OBJC_SEL("view"));
    CGRect frame = homeView ? objc::send<CGRect>(homeView, OBJC_SEL("frame")) : CGRect{};
    Ref<> openIn =
        objc::send<Ref<>>(objc::send<Ref<>>(objc::objc_getClass("ZEPOpenInActivity"), OBJC_SEL("alloc")),
                          OBJC_SEL("initWithView:andRect:"), pickerView.get(), frame);
    Ref<> mail = newOf("QMMailActivity");
    Ref<> text = ios7 ? newOf("QMTextActivity") : nullptr;

    Ref<> mailItem = objc::send<Ref<>>(
        objc::objc_getClass("QMMailActivityItem"), OBJC_SEL("mailActivityItemWithSelectionHandler:"),
        mailSelectionHandler(ns::str(kMailBodyHTML), songURL, extension).get());
    Ref<> items = ns::mutableArray({songURL, mailItem});
    Ref<> activities = ns::mutableArray({openIn, mail});
    if (ios7) {
        Ref<> textItem = objc::send<Ref<>>(objc::objc_getClass("QMTextActivityItem"),
                                           OBJC_SEL("textActivityItemWithSelectionHandler:"),
                                           textSelectionHandler(songURL, extension).get());
        ns::add(items, textItem);
        ns::add(activities, text);
    }
    Ref<> sheet = objc::send<Ref<>>(
        objc::send<Ref<>>(objc::objc_getClass("UIActivityViewController"), OBJC_SEL("alloc")),
        OBJC_SEL("initWithActivityItems:applicationActivities:"), items.get(), activities.get());
    Ref<> excluded =
        ns::array({"com.apple.UIKit.activity.AssignToContact", "com.apple.UIKit.activity.Mail",
                   "com.apple.UIKit.activity.Message", "com.apple.UIKit.activity.Print",
                   "com.apple.UIKit.activity.SaveToCameraRoll", "com.apple.UIKit.activity.CopyToPasteboard"});
    objc::send<void>(sheet, OBJC_SEL("setExcludedActivityTypes:"), excluded.get());
    objc::send<void>(openIn, OBJC_SEL("setSuperViewController:"), sheet.get());

    Ref<> hud(objc::objc_getClass("ProgressHUD"));
    if (!ios7) {
        objc::send<void>(hud, OBJC_SEL("dismissWithSuccess:"), successStatus().get());
        objc::send<void>(picker, OBJC_SEL("presentViewController:animated:completion:"), sheet.get(), true,
                         objc::block_make([] {}).get());
        return;
    }
    objc::send<void>(picker, OBJC_SEL("presentViewController:animated:completion:"), sheet.get(), true,
                     objc::block_make([hud] {
                         objc::send<void>(hud, OBJC_SEL("dismissWithSuccess:"), successStatus().get());
                     }).get());
}

} // namespace brimolt::musicapp
