/*
 * Builds the share text and presents it from a pane along one of three routes, chosen by what the
 * running platform provides.
 */
#include "prefpane/share_action.h"

#include "prefpane/pane_settings.h"
#include "prefpane/runtime_helpers.h"

#include "common/suite.h"

namespace brimolt::prefpane {

namespace {}

Ref<> shareText() {
    // The English sentence itself is the localisation key, so the bundle's strings table supplies
    // each translation.
    std::string key =
        std::string("I like #Brimolt by ") + kMakerHandle + " the most wanted features for WhatsApp!";
    return mainBundleString(key.c_str());
}

void sharePaneText(id pane) {
    Ref<> text = shareText();
    // Both the composer and the share sheet are presented from the pane's navigation controller.
    Ref<> navigation = send<Ref<>>(pane, OBJC_SEL("navigationController"));

    Class composer = objc_getClass("TWTweetComposeViewController");
    // Falls through when the composer class is missing or reports it cannot send.
    if (composer && send<BOOL>(composer, OBJC_SEL("canSendTweet"))) {
        Ref<> tweet = send<Ref<>>(send<Ref<>>(composer, OBJC_SEL("alloc")), OBJC_SEL("init"));
        send<void>(tweet, OBJC_SEL("setInitialText:"), text.get());
        send<void>(navigation, OBJC_SEL("presentViewController:animated:completion:"), tweet.get(), true,
                   nullptr);
        return;
    }

    Class sheetClass = objc_getClass("UIActivityViewController");
    if (!sheetClass) {
        Ref<> escaped =
            send<Ref<>>(text, OBJC_SEL("stringByAddingPercentEscapesUsingEncoding:"), NSASCIIStringEncoding);
        // Text that cannot be escaped in ASCII leaves the form empty rather than sending nil on.
        std::string address =
            std::string(kTweetFormBase) + "/intent/tweet?text=" + (escaped ? ns::toStd(escaped) : "");
        openAddress(ns::str(address));
        return;
    }

    Ref<> sheet =
        send<Ref<>>(send<Ref<>>(sheetClass, OBJC_SEL("alloc")),
                    OBJC_SEL("initWithActivityItems:applicationActivities:"), ns::array({text}), nullptr);
    send<void>(navigation, OBJC_SEL("presentViewController:animated:completion:"), sheet.get(), true,
               nullptr);
}

} // namespace brimolt::prefpane
