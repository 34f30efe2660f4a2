/*
 * Defines the chat screen and its chat-bar manager. The message table reads the stored chat for
 * the session's partner directly from the chat store. A wallpaper image sits behind the table, and
 * a bar below it holds a text field and a Send button, with the field kept by the manager. The
 * _visible ivar is set only between viewDidAppear: and viewWillDisappear:. Only a visible screen
 * in the frontmost app marks messages read, sends read receipts and updates the icon badge. The
 * screen observes wallpaper and chat changes from init until dealloc.
 */
#include "chat_screen.h"

#include "appearance_classes.h"
#include "chat_list.h"
#include "messenger_state.h"
#include "row_screen.h"
#include "standin_class.h"
#include "support/runtime_calls.h"
#include "support/screen_calls.h"
#include "uikit/ui_calls.h"
#include "wallpaper_screens.h"
#include "xmpp_connection.h"

#include "device/device.h"
#include "foundation/ns.h"
#include "springboard_client.h"

namespace messenger {

using namespace objc;

namespace {

constexpr const char* kChatName = "ChatViewController";
constexpr CGFloat kChatBarHeight = 44;
constexpr NSInteger kTableViewStylePlain = 0;
constexpr NSInteger kCellStyleDefault = 0;

// Gives an empty name when the screen has no session.
std::string partnerOf(id screen) {
    return partnerNameOf(standin::ivarNamed(screen, "_chatSession"));
}

// The row is checked against the stored message count. Unknown chats and out-of-range rows give
// nullptr.
const StoredMessage* messageAt(id screen, id indexPath) {
    StoredChat* chat = chatStore().find(partnerOf(screen));
    NSInteger row = indexPathRow(indexPath);
    if (!chat || row < 0 || row >= static_cast<NSInteger>(chat->messages.size()))
        return nullptr;
    return &chat->messages[static_cast<std::size_t>(row)];
}

std::string shownText(const StoredMessage& m) {
    if (!m.voice)
        return m.text;
    return std::string(m.played ? "Voice message (played)" : "Voice message - tap to play");
}

// Does nothing until loadView has made the image view. An empty wallpaper path clears the image.
void reloadWallpaper(id screen) {
    Ref<> background = standin::ivarNamed(screen, "_backgroundImageView");
    if (!background)
        return;
    std::string path = currentWallpaperPath();
    send<void>(background, OBJC_SEL("setImage:"), path.empty() ? nullptr : ui::imageFromFile(path).get());
}

// Reads the chat's unread messages while the screen is in front: marks them read, sends the
// read receipts and brings the icon badge to what is left unread.
void readUnreadMessages(id screen) {
    // _visible holds an NSNumber only while the screen is on display, so a present value is enough
    // for the test.
    if (!standin::ivarNamed(screen, "_visible") || !applicationIsFrontmost())
        return;
    std::string partner = partnerOf(screen);
    std::vector<std::string> read = chatStore().markRead(partner);
    // When no message changed there is no save, no receipt and no badge update.
    if (read.empty())
        return;
    chatStore().save();
    sendReadReceipts(partner, read);
    sim::Process* p = sim::currentProcess();
    std::size_t unread = chatStore().unreadTotal();
    // The badge shows the unread total across the whole store, for example "3", and is cleared
    // with an empty string at zero.
    springboard::setIconBadge(p->device(), p->bundleIdentifier(), unread ? std::to_string(unread) : "");
}

void defineChatBar(Runtime& rt, const MessengerBuild& build) {
    StandInClass(rt, build.omit, "WAChatBarManager", "NSObject")
        .ivar("_textField")
        .ivar("_chatBar")
        .method("textField", [](id self, SEL) { return standin::ivarNamed(self, "_textField"); })
        .method("chatBar", [](id self, SEL) { return standin::ivarNamed(self, "_chatBar"); })
        .method("hideKeyboard",
                [](id self, SEL) {
                    // The result of resignFirstResponder is not used.
                    send<BOOL>(standin::ivarNamed(self, "_textField"), OBJC_SEL("resignFirstResponder"));
                })
        .build();
}

void defineChatScreen(Runtime& rt, const MessengerBuild& build) {
    StandInClass(rt, build.omit, kChatName, "UIViewController")
        .ivar("_chatSession")
        .ivar("_tableViewMessages")
        .ivar("_chatBarManager")
        .ivar("_backgroundImageView")
        .ivar("_headerView")
        .ivar("_visible")
        .method("init",
                [](id self, SEL sel) {
                    Ref<> me = superSend<Ref<>>(kChatName, self, sel);
                    // Pushing this screen hides the tab bar.
                    send<void>(me, OBJC_SEL("setHidesBottomBarWhenPushed:"), true);
                    standin::observeNotification(me, OBJC_SEL("wallpaperDidChange:"),
                                                 kWallpaperDidChangeNotification);
                    standin::observeNotification(me, OBJC_SEL("chatsDidChange:"),
                                                 kChatsDidChangeNotification);
                    return me;
                })
        .method("chatSession", [](id self, SEL) { return standin::ivarNamed(self, "_chatSession"); })
        .method("setChatSession:",
                [](id self, SEL, id session) {
                    standin::setIvarNamed(self, "_chatSession", session);
                    // The title is set from the partner name, so it works even when no header view
                    // is made.
                    ui::setTitle(self, partnerNameOf(session));
                })
        .method("loadView",
                [](id self, SEL) {
                    // On a 320×480 screen the table is 320×436 and the bar spans y 436 to 480. The
                    // field is 320-80 = 240 wide, and Send sits at x 252 with a width of 60.
                    CGRect frame = ui::screenBounds();
                    CGSize size = frame.size;
                    Ref<> view = ui::makeView("UIView", frame);
                    ui::setBackgroundColor(view, ui::color(0.86, 0.84, 0.8));

                    // The image view is added before the table, whose background is clear, so the
                    // wallpaper shows behind the messages.
                    Ref<> background = ui::makeView("UIImageView", {{0, 0}, size});
                    send<void>(background, OBJC_SEL("setContentMode:"), NSInteger{2}); // aspect fill
                    ui::addSubview(view, background);
                    standin::setIvarNamed(self, "_backgroundImageView", background);

                    Ref<> table = send<Ref<>>(send<Ref<>>(objc_getClass("UITableView"), OBJC_SEL("alloc")),
                                              OBJC_SEL("initWithFrame:style:"),
                                              CGRect{{0, 0}, {size.width, size.height - kChatBarHeight}},
                                              kTableViewStylePlain);
                    ui::setBackgroundColor(table, ui::namedColor("clearColor"));
                    send<void>(table, OBJC_SEL("setDataSource:"), self);
                    send<void>(table, OBJC_SEL("setDelegate:"), self);
                    ui::addSubview(view, table);
                    standin::setIvarNamed(self, "_tableViewMessages", table);

                    Ref<> bar = ui::makeView(
                        "UIView", {{0, size.height - kChatBarHeight}, {size.width, kChatBarHeight}});
                    ui::setBackgroundColor(bar, ui::color(0.97, 0.97, 0.97));
                    Ref<> field = ui::makeView("UITextField", {{8, 7}, {size.width - 80, 30}});
                    send<void>(field, OBJC_SEL("setPlaceholder:"), ns::str("Message"));
                    ui::addSubview(bar, field);
                    ui::addSubview(bar, ui::makeButton({{size.width - 68, 7}, {60, 30}}, "Send", self,
                                                       OBJC_SEL("sendTypedMessage")));
                    ui::addSubview(view, bar);
                    // The field can be reached only through the manager, and sendTypedMessage
                    // reads it from there.
                    if (Ref<> manager = standin::newObject("WAChatBarManager")) {
                        standin::setIvarNamed(manager, "_textField", field);
                        standin::setIvarNamed(manager, "_chatBar", bar);
                        standin::setIvarNamed(self, "_chatBarManager", manager);
                    }
                    send<void>(self, OBJC_SEL("setView:"), view);
                    // The wallpaper is applied once the image view exists.
                    reloadWallpaper(self);
                })
        .method("viewDidLoad",
                [](id self, SEL sel) {
                    superSend(kChatName, self, sel);
                    const char* headerClass =
                        objc_getClass("MultilineHeaderView") ? "MultilineHeaderView" : nullptr;
                    // Without the header class the navigation item keeps the plain title from
                    // setChatSession:.
                    if (!headerClass)
                        return;
                    Ref<> header = ui::makeView(headerClass, {{0, 0}, {200, 44}});
                    ui::setText(standin::ivarNamed(header, "_labelFirstLine"), partnerOf(self));
                    ui::setText(standin::ivarNamed(header, "_labelSecondLine"), "tap here for contact info");
                    standin::setIvarNamed(self, "_headerView", header);
                    send<void>(ui::navigationItemOf(self), OBJC_SEL("setTitleView:"), header);
                })
        .method("viewWillAppear:",
                [](id self, SEL sel, BOOL animated) {
                    superSend(kChatName, self, sel, animated);
                    reloadWallpaper(self);
                    send<void>(standin::ivarNamed(self, "_tableViewMessages"), OBJC_SEL("reloadData"));
                })
        .method("viewDidAppear:",
                [](id self, SEL sel, BOOL animated) {
                    superSend(kChatName, self, sel, animated);
                    // The flag is set before the read, so readUnreadMessages passes its visibility
                    // check.
                    standin::setIvarNamed(self, "_visible", ns::num(true));
                    readUnreadMessages(self);
                })
        .method("viewWillDisappear:",
                [](id self, SEL sel, BOOL animated) {
                    superSend(kChatName, self, sel, animated);
                    // The flag is cleared so messages that arrive while the screen is hidden stay
                    // unread.
                    standin::setIvarNamed(self, "_visible", nullptr);
                    standin::sendIfAnswers(standin::ivarNamed(self, "_chatBarManager"),
                                           OBJC_SEL("hideKeyboard"));
                })
        .method("wallpaperDidChange:", [](id self, SEL, id) { reloadWallpaper(self); })
        .method("chatsDidChange:",
                [](id self, SEL, id) {
                    if (!send<BOOL>(self, OBJC_SEL("isViewLoaded")))
                        return;
                    send<void>(standin::ivarNamed(self, "_tableViewMessages"), OBJC_SEL("reloadData"));
                    // A message that arrives while the chat is open and in front is marked read at
                    // once.
                    readUnreadMessages(self);
                })
        .method("sendTypedMessage",
                [](id self, SEL) {
                    Ref<> field = standin::sendIfAnswers<Ref<>>(standin::ivarNamed(self, "_chatBarManager"),
                                                                OBJC_SEL("textField"));
                    std::string text = ui::textOf(field);
                    // Empty text is ignored and the field is left as it is.
                    if (text.empty())
                        return;
                    // The message is appended only when the chat exists in the store; the field is
                    // cleared and the table reloaded either way.
                    if (StoredChat* chat = chatStore().find(partnerOf(self))) {
                        StoredMessage m;
                        // The id combines the count after appending with the device time in
                        // milliseconds. For example, the fourth message sent at 12.5 seconds gets
                        // "OUT4-12500".
                        m.id = "OUT" + std::to_string(chat->messages.size() + 1) + "-" +
                               std::to_string(
                                   static_cast<long long>(sim::currentProcess()->device().now() * 1000));
                        m.text = text;
                        m.incoming = false;
                        m.read = true;
                        chat->messages.push_back(m);
                        chatStore().save();
                    }
                    ui::setText(field, "");
                    send<void>(standin::ivarNamed(self, "_tableViewMessages"), OBJC_SEL("reloadData"));
                })
        .method("playVoiceMessageAtIndexPath:",
                [](id self, SEL, id indexPath) {
                    const StoredMessage* m = messageAt(self, indexPath);
                    if (!m || !m->voice)
                        return;
                    // The partner and id are copied out before the store is changed, because m
                    // points into the chat's message vector.
                    std::string partner = partnerOf(self), messageId = m->id;
                    sim::Process* p = sim::currentProcess();
                    p->device().log(p, "Playing voice message " + messageId);
                    // The save and the played receipt happen only when markPlayed returns true, so
                    // playing the same message again sends no second receipt.
                    if (chatStore().markPlayed(partner, messageId)) {
                        chatStore().save();
                        sendPlayedReceipt(partner, messageId);
                    }
                    send<void>(standin::ivarNamed(self, "_tableViewMessages"), OBJC_SEL("reloadData"));
                })
        .method("numberOfSectionsInTableView:", [](id, SEL, id) -> NSInteger { return 1; })
        .method("tableView:numberOfRowsInSection:",
                [](id self, SEL, id, NSInteger) -> NSInteger {
                    StoredChat* chat = chatStore().find(partnerOf(self));
                    return chat ? static_cast<NSInteger>(chat->messages.size()) : 0;
                })
        .method("tableView:cellForRowAtIndexPath:",
                [](id self, SEL, id, id indexPath) -> Ref<> {
                    // A new cell is made for every row, with a clear background so the wallpaper
                    // shows through.
                    Ref<> cell = send<Ref<>>(send<Ref<>>(objc_getClass("UITableViewCell"), OBJC_SEL("alloc")),
                                             OBJC_SEL("initWithStyle:reuseIdentifier:"), kCellStyleDefault,
                                             ns::str("Message"));
                    ui::setBackgroundColor(cell, ui::namedColor("clearColor"));
                    const StoredMessage* m = messageAt(self, indexPath);
                    // An out-of-range row gets an empty cell.
                    if (!m)
                        return cell;
                    Ref<> label = send<Ref<>>(cell, OBJC_SEL("textLabel"));
                    ui::setText(label, shownText(*m));
                    send<void>(label, OBJC_SEL("setFont:"),
                               send<Ref<>>(objc_getClass("UIFont"), OBJC_SEL("systemFontOfSize:"),
                                           CGFloat(themeFontSize())));
                    // Incoming messages are left-aligned (0) and outgoing ones right-aligned (2).
                    send<void>(label, OBJC_SEL("setTextAlignment:"), NSInteger{m->incoming ? 0 : 2});
                    return cell;
                })
        .method("tableView:didSelectRowAtIndexPath:",
                [](id self, SEL, id tableView, id indexPath) {
                    send<void>(tableView, OBJC_SEL("deselectRowAtIndexPath:animated:"), indexPath, true);
                    // A tap on any row tries to play it; playVoiceMessageAtIndexPath: ignores
                    // messages that are not voice messages.
                    standin::sendIfAnswers(self, OBJC_SEL("playVoiceMessageAtIndexPath:"), indexPath);
                })
        .method("dealloc",
                [](id self, SEL sel) {
                    // The last reference may go outside the process's own code.
                    RuntimeScope scope(object_getClass(self)->runtime);
                    // Stops both observations before the superclass deallocates the screen.
                    standin::stopObserving(self);
                    superSend(kChatName, self, sel);
                })
        .build();
}

} // namespace

void installChatScreenClasses(Runtime& rt, const MessengerBuild& build) {
    // The manager class is registered before the screen class that creates it.
    defineChatBar(rt, build);
    defineChatScreen(rt, build);
}

} // namespace messenger
