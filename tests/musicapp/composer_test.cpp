// The Mail and Message activities: what their composers carry, how the composer's outcome
// finishes the activity, and when each is offered.
#include "music_device.h"

#include "foundation/ns.h"
#include "messageui/mail_compose_view_controller.h"
#include "messageui/outgoing_messages.h"
#include "runtime/block.h"

#include <ostream>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace brimolt::musicapp::testing {
namespace {

using objc::id;
using objc::Ref;
using objc::send;
using ::testing::ElementsAre;
using uikit::automation::ViewQuery;
using Outcome = std::pair<std::string, bool>;

// One Mail outcome: the texts tapped in order on the composer, and whether that sequence ends with
// the mail sent. name serves for printing and as the test's suffix.
struct MailCase {
    const char* name;
    std::vector<const char*> taps; // on the composer
    bool sent;
    // Lets gtest print the case by name instead of by its bytes.
    friend void PrintTo(const MailCase& c, std::ostream* os) { *os << c.name; }
};

class MailActivity : public ::testing::TestWithParam<MailCase> {};

// Only a sent mail counts as completed; cancelled and saved drafts finish the activity as not
// completed. Either way the composer and the sheet go and the picker is up again.
TEST_P(MailActivity, AttachesTheSongAndReportsTheOutcome) {
    const MailCase& c = GetParam();
    MusicDevice d;
    d.addMailAccount();
    d.addSong("Wave", "wav");
    d.launch();
    d.pick("Wave");
    // Must run after pick has raised the sheet and before an activity is chosen, or its ending is
    // not recorded.
    d.watchSheet();
    d.driver().chooseActivity("Mail");
    // The composer shows the attachment under the export's file name, whatever the song's title.
    EXPECT_TRUE(d.driver().exists(ViewQuery::withText("Song.wav"))) << d.driver().dump();
    for (const char* tap : c.taps)
        d.driver().tap(ViewQuery::withText(tap));
    // Lets the composer close and the activity finish before anything is checked.
    d.settle();

    // Exactly one ending is recorded, completed only when the mail was sent.
    EXPECT_THAT(d.sheetOutcomes, ElementsAre(Outcome{"QMMailActivity", c.sent}));
    EXPECT_EQ(d.presentedOverPicker(), nullptr);
    EXPECT_TRUE(d.driver().exists(ViewQuery::withText("Wave"))) << "the picker is up again";
    auto sent = messageui::sentMail(d.device());
    // The ASSERT stops before sent[0] is read when nothing went out; the return then ends the
    // unsent cases.
    ASSERT_EQ(sent.size(), c.sent ? 1u : 0u);
    if (!c.sent)
        return;
    EXPECT_EQ(sent[0].subject, "");
    EXPECT_EQ(sent[0].body, "<html><body><h1>Sent Through Brimolt Tweak</h1></body></html>");
    EXPECT_TRUE(sent[0].isHTML);
    ASSERT_EQ(sent[0].attachments.size(), 1u);
    EXPECT_EQ(sent[0].attachments[0].fileName, "Song.wav");
    // A WAV song is used here to show that the MIME type does not follow the file's kind.
    EXPECT_EQ(sent[0].attachments[0].type, "audio/mpeg") << "whatever the song's kind";
    EXPECT_EQ(sent[0].attachments[0].bytes, d.songFile("wav"));
}

// Sending, cancelling then deleting the draft, and cancelling then saving it. The lambda names
// each instance after its case.
INSTANTIATE_TEST_SUITE_P(Outcomes, MailActivity,
                         ::testing::Values(MailCase{"Sent", {"Send"}, true},
                                           MailCase{"DraftDeleted", {"Cancel", "Delete Draft"}, false},
                                           MailCase{"DraftSaved", {"Cancel", "Save Draft"}, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(MessageActivity, SendsTheSongAsAudioWithTheBody) {
    // Each path gets a fresh device. SCOPED_TRACE marks which path a failure came from.
    for (bool send : {true, false}) {
        SCOPED_TRACE(send ? "sent" : "cancelled");
        MusicDevice d("iphone5s-ios7");
        d.addSong("Pocket", "mp3");
        d.launch();
        d.pick("Pocket");
        d.watchSheet();
        d.driver().chooseActivity("Message");
        d.driver().tap(ViewQuery::withText(send ? "Send" : "Cancel"));
        d.settle();
        // The text activity's completion follows whether Send was tapped.
        EXPECT_THAT(d.sheetOutcomes, ElementsAre(Outcome{"QMTextActivity", send}));
        EXPECT_EQ(d.presentedOverPicker(), nullptr);
        auto sent = messageui::sentMessages(d.device());
        ASSERT_EQ(sent.size(), send ? 1u : 0u);
        if (!send)
            continue;
        EXPECT_EQ(sent[0].body, "Sent Through Brimolt Tweak");
        ASSERT_EQ(sent[0].attachments.size(), 1u);
        EXPECT_EQ(sent[0].attachments[0].fileName, "Song.mp3");
        // Unlike the mail attachment, this one is typed by a UTI rather than a MIME type.
        EXPECT_EQ(sent[0].attachments[0].type, "public.audio");
        EXPECT_EQ(sent[0].attachments[0].bytes, d.songFile("mp3"));
    }
}

// attached is the expected result, true where iMessage is set up or MMS is on.
struct MessageCase {
    const char* name;
    const char* profile;
    bool iMessage, mms;
    bool attached; // the device can send attachments: the composer carries the song
    friend void PrintTo(const MessageCase& c, std::ostream* os) { *os << c.name; }
};

class MessageByCapability : public ::testing::TestWithParam<MessageCase> {};

// Attachments go by a phone's MMS or by iMessage on any device; a device that sends text but no
// attachments (a phone with MMS off and no iMessage) gets the composer empty, without the body.
TEST_P(MessageByCapability, FillsTheComposerOnlyWhereAttachmentsCanGo) {
    const MessageCase& c = GetParam();
    MusicDevice d(c.profile);
    if (c.iMessage)
        messageui::addMessagesAccount(d.device(), "ada@example.com");
    // MMS is set explicitly in every case, on or off.
    messageui::setMMSEnabled(d.device(), c.mms);
    auto song = d.addSong("Pocket", "m4a");
    d.launch();
    d.pick("Pocket");
    d.driver().chooseActivity("Message");
    // The body appears in the composer only where the song can go along.
    EXPECT_EQ(d.driver().exists(ViewQuery::withText("Sent Through Brimolt Tweak")), c.attached);
    // Send is tapped in every case, so exactly one message leaves, with or without body and song.
    d.driver().tap(ViewQuery::withText("Send"));
    d.settle();
    auto sent = messageui::sentMessages(d.device());
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].body, c.attached ? "Sent Through Brimolt Tweak" : "");
    ASSERT_EQ(sent[0].attachments.size(), c.attached ? 1u : 0u);
    if (c.attached) {
        EXPECT_EQ(sent[0].attachments[0].fileName, "Song.m4a");
        EXPECT_EQ(sent[0].attachments[0].bytes, d.songFile("m4a"));
    }
}

// On the phone MMS alone decides; iMessage makes up for MMS being off; the pad relies on iMessage.
INSTANTIATE_TEST_SUITE_P(
    Devices, MessageByCapability,
    ::testing::Values(MessageCase{"PhoneWithMMS", "iphone5-ios7", false, true, true},
                      MessageCase{"PhoneWithoutMMS", "iphone5-ios7", false, false, false},
                      MessageCase{"PhoneWithoutMMSWithIMessage", "iphone5-ios7", true, false, true},
                      MessageCase{"PadWithIMessage", "ipad-ios7", true, true, true}),
    [](const auto& info) { return std::string(info.param.name); });

// A song file that is gone when the composer is filled: the mail goes without attachment.
TEST(MailActivity, SongFileGoneBeforeChoosingSendsTheMailWithoutAttachment) {
    MusicDevice d;
    d.addMailAccount();
    d.addSong("Vanishing", "m4a");
    d.launch();
    d.pick("Vanishing");
    // Removed after pick, once the export has written the file and the sheet is up, but before
    // Mail fills its composer.
    std::filesystem::remove(d.device().hostPath(std::string(kMusicFolder) + "Song.m4a"));
    d.driver().chooseActivity("Mail");
    d.driver().tap(ViewQuery::withText("Send"));
    d.settle();
    auto sent = messageui::sentMail(d.device());
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_TRUE(sent[0].attachments.empty());
    EXPECT_EQ(sent[0].body, "<html><body><h1>Sent Through Brimolt Tweak</h1></body></html>");
}

// The activities on their own, in the running app: offered only with an item of their own class
// on a device that can send; the last such item's handler fills the composer.
class ComposerActivityUnit : public ::testing::Test {
  protected:
    // Every test here needs a running app and a device that can send mail.
    void SetUp() override {
        d.addMailAccount();
        d.launch();
    }
    // Allocates and inits a class by name; call it only inside runIn, where the app's runtime is
    // current.
    Ref<> make(const char* cls) {
        return send<Ref<>>(send<Ref<>>(objc::objc_getClass(cls), OBJC_SEL("alloc")), OBJC_SEL("init"));
    }
    // A mail item whose handler sets the subject to `subject`.
    Ref<> mailItem(std::string subject) {
        // The block captures subject by value, so the handler keeps its own copy after this
        // returns.
        Ref<> handler = objc::block_make([subject](id composer) {
            send<void>(composer, OBJC_SEL("setSubject:"), ns::str(subject).get());
        });
        return send<Ref<>>(objc::objc_getClass("QMMailActivityItem"),
                           OBJC_SEL("mailActivityItemWithSelectionHandler:"), handler.get());
    }
    // Wraps the items in an array and asks the activity whether it accepts them.
    bool canPerform(id activity, std::initializer_list<ns::Item> items) {
        return send<objc::BOOL>(activity, OBJC_SEL("canPerformWithActivityItems:"), ns::array(items).get());
    }
    MusicDevice d;
};

TEST_F(ComposerActivityUnit, IsOfferedOnlyWithAnItemOfItsOwnClass) {
    runIn(*d.app(), [&] {
        Ref<> mail = make("QMMailActivity");
        Ref<> text = make("QMTextActivity");
        Ref<> textItem = send<Ref<>>(objc::objc_getClass("QMTextActivityItem"),
                                     OBJC_SEL("textActivityItemWithSelectionHandler:"), nullptr);
        // Each activity takes a list only when its own item class is present, whatever file URLs
        // sit beside it.
        EXPECT_TRUE(canPerform(mail, {ns::fileURL("/tmp/a.mp3"), mailItem("x")}));
        EXPECT_FALSE(canPerform(mail, {ns::fileURL("/tmp/a.mp3"), textItem}));
        EXPECT_TRUE(canPerform(text, {textItem}));
        EXPECT_FALSE(canPerform(text, {ns::fileURL("/tmp/a.mp3"), mailItem("x")}));
        // Mail is checked by type, the text activity by title and image.
        EXPECT_EQ(ns::toStd(send<Ref<>>(mail, OBJC_SEL("activityType"))), "QMMailActivity");
        EXPECT_EQ(ns::toStd(send<Ref<>>(text, OBJC_SEL("activityTitle"))), "Message");
        EXPECT_TRUE(send<Ref<>>(text, OBJC_SEL("activityImage")));
    });
}

TEST_F(ComposerActivityUnit, TheLastItemOfItsClassFillsTheComposer) {
    runIn(*d.app(), [&] {
        Ref<> mail = make("QMMailActivity");
        // Two mail items around a string: the subject ends as "second", so the last item's handler
        // is the one that fills the composer.
        send<void>(mail, OBJC_SEL("prepareWithActivityItems:"),
                   ns::array({mailItem("first"), ns::str("text"), mailItem("second")}).get());
        Ref<> composer = send<Ref<>>(mail, OBJC_SEL("activityViewController"));
        ASSERT_TRUE(composer);
        // The activity keeps the composer it made and is the composer's delegate, so the
        // composer's outcome reaches it.
        EXPECT_EQ(send<Ref<>>(mail, OBJC_SEL("mailController")).get(), composer.get());
        EXPECT_EQ(send<Ref<>>(composer, OBJC_SEL("mailComposeDelegate")).get(), mail.get());
        // native_cast exposes the composer's native mail record, to read the subject directly.
        auto* typed = objc::native_cast<messageui::MFMailComposeViewControllerObject>(composer.get());
        ASSERT_NE(typed, nullptr);
        EXPECT_EQ(typed->mail.subject, "second");
    });
    // An item without handler gives the composer as the system makes it.
    runIn(*d.app(), [&] {
        Ref<> mail = make("QMMailActivity");
        Ref<> bare = send<Ref<>>(objc::objc_getClass("QMMailActivityItem"),
                                 OBJC_SEL("mailActivityItemWithSelectionHandler:"), nullptr);
        send<void>(mail, OBJC_SEL("prepareWithActivityItems:"), ns::array({bare}).get());
        Ref<> composer = send<Ref<>>(mail, OBJC_SEL("activityViewController"));
        auto* typed = objc::native_cast<messageui::MFMailComposeViewControllerObject>(composer.get());
        ASSERT_NE(typed, nullptr);
        // Neither a subject nor an attachment comes from a bare item.
        EXPECT_EQ(typed->mail.subject, "");
        EXPECT_TRUE(typed->mail.attachments.empty());
    });
}

} // namespace
} // namespace brimolt::musicapp::testing
