/*
 * Defines the Chats tab. It has a chat-session model, a list controller with one row per visible
 * stored chat, a row cell, and an options view the cell reveals on a swipe. The list rebuilds its
 * _chatSessions array from the chat store when its view loads, when it appears and on the
 * chats-changed notification. Every data-source method reads only that array, so the row count and
 * the rows agree between reloads. Each cell keeps its session and a weak reference to the list.
 * The cell's Delete and More buttons forward to the list, which edits the store, saves it and
 * rebuilds the rows.
 */
#include "chat_list.h"

#include "messenger_state.h"
#include "row_screen.h"
#include "standin_class.h"
#include "support/runtime_calls.h"
#include "support/screen_calls.h"
#include "uikit/ui_calls.h"

#include "foundation/ns.h"

namespace messenger {

using namespace objc;

namespace {

constexpr const char* kListName = "ChatListViewController";
constexpr const char* kCellName = "_WAChatSessionCellModern";
constexpr const char* kOptionsName = "_WAChatSessionCellEditOptionsView";
// The cell's options view and the list's row height both use these sizes, so each of the two
// option buttons is 74 points wide and 76 tall.
constexpr CGFloat kRowHeight = 76;
constexpr CGFloat kOptionsWidth = 148;
constexpr NSInteger kTableViewStylePlain = 0;
constexpr NSInteger kCellStyleDefault = 0;
// These are UIKit's swipe-direction bits: left is 2 and right is 1.
constexpr NSUInteger kSwipeLeft = 1 << 1;
constexpr NSUInteger kSwipeRight = 1 << 0;
constexpr NSInteger kButtonTypeCustom = 0;
constexpr NSUInteger kStateNormal = 0;
constexpr NSUInteger kTouchUpInside = 1 << 6;

// Makes a custom button with a white title on the given background colour, for one swipe option.
Ref<> optionButton(const char* title, Ref<> background) {
    Ref<> button = send<Ref<>>(objc_getClass("UIButton"), OBJC_SEL("buttonWithType:"), kButtonTypeCustom);
    ui::setButtonTitle(button, title);
    send<void>(button, OBJC_SEL("setTitleColor:forState:"), ui::namedColor("whiteColor"), kStateNormal);
    ui::setBackgroundColor(button, background);
    return button;
}

// Splits the fixed 148-point width in half: More spans x 0 to 74 and Delete spans x 74 to 148.
// Both take the view's current height.
void layOutOptions(id options) {
    CGFloat h = ui::boundsOf(options).size.height;
    ui::setFrame(standin::ivarNamed(options, "_moreButton"), {{0, 0}, {kOptionsWidth / 2, h}});
    ui::setFrame(standin::ivarNamed(options, "_deleteButton"),
                 {{kOptionsWidth / 2, 0}, {kOptionsWidth / 2, h}});
}

// Returns the cached array without reading the store, so the result changes only after
// reloadSessions.
std::vector<Ref<>> sessionsOf(id list) {
    return ns::items(standin::ivarNamed(list, "_chatSessions"));
}

// Rebuilds the sessions in the order visibleChats gives them. A nil session, which happens when
// the session class is missing, is skipped, so the table never holds a nil row. The table reloads
// after the new array is stored, so its data-source calls read the new rows.
void reloadSessions(id list) {
    Ref<> sessions = ns::mutableArray();
    for (const StoredChat* chat : chatStore().visibleChats())
        if (Ref<> session = makeChatSession(chat->partner))
            ns::add(sessions, session);
    standin::setIvarNamed(list, "_chatSessions", sessions);
    send<void>(standin::ivarNamed(list, "_tableView"), OBJC_SEL("reloadData"));
}

// The lookup checks bounds. A row outside 0 to count-1, for example row 3 when there are three
// sessions, gives nil instead of reading past the end.
Ref<> sessionAt(id list, id indexPath) {
    auto sessions = sessionsOf(list);
    NSInteger row = indexPathRow(indexPath);
    if (row < 0 || row >= static_cast<NSInteger>(sessions.size()))
        return nullptr;
    return sessions[static_cast<std::size_t>(row)];
}

// The preview is taken from the chat's last message. An unknown or empty chat gives an empty
// string, a voice note gives a fixed label, and any other message gives its text.
std::string previewOf(const std::string& partner) {
    StoredChat* chat = chatStore().find(partner);
    if (!chat || chat->messages.empty())
        return "";
    const StoredMessage& last = chat->messages.back();
    return last.voice ? "Voice message" : last.text;
}

void defineSession(Runtime& rt, const MessengerBuild& build) {
    StandInClass(rt, build.omit, "WAChatSession", "NSObject")
        .ivar("_partnerName")
        .method("partnerName", [](id self, SEL) { return standin::ivarNamed(self, "_partnerName"); })
        .method("unreadCount",
                [](id self, SEL) -> NSUInteger {
                    // The unread count is recomputed from the store on every call, using the
                    // partner name, and is 0 once the chat is gone from the store.
                    StoredChat* chat = chatStore().find(ns::toStd(standin::ivarNamed(self, "_partnerName")));
                    return chat ? chat->unreadCount() : 0;
                })
        .build();
}

void defineOptionsView(Runtime& rt, const MessengerBuild& build) {
    StandInClass(rt, build.omit, kOptionsName, "UIView")
        .ivar("_deleteButton")
        .ivar("_moreButton")
        .method("initWithFrame:",
                [](id self, SEL sel, CGRect frame) {
                    // The buttons are added to the object the superclass init returns, then laid
                    // out at the initial frame.
                    Ref<> me = superSend<Ref<>>(kOptionsName, self, sel, frame);
                    Ref<> more = optionButton("More", ui::color(0.78, 0.78, 0.8));
                    Ref<> del = optionButton("Delete", ui::namedColor("redColor"));
                    ui::addSubview(me, more);
                    ui::addSubview(me, del);
                    standin::setIvarNamed(me, "_moreButton", more);
                    standin::setIvarNamed(me, "_deleteButton", del);
                    layOutOptions(me);
                    return me;
                })
        .method("deleteButton", [](id self, SEL) { return standin::ivarNamed(self, "_deleteButton"); })
        .method("moreButton", [](id self, SEL) { return standin::ivarNamed(self, "_moreButton"); })
        .method("layoutSubviews",
                [](id self, SEL sel) {
                    superSend(kOptionsName, self, sel);
                    layOutOptions(self);
                })
        .build();
}

// _chatList is weak, so a cell kept by the list's table does not hold the list in return.
void defineCell(Runtime& rt, const MessengerBuild& build) {
    StandInClass(rt, build.omit, kCellName, "UITableViewCell")
        .ivar("_nameLabel")
        .ivar("_messageLabel")
        .ivar("_editOptionsView")
        .ivar("_chatSession")
        .ivar("_chatList", IvarOwnership::Weak)
        .method("initWithStyle:reuseIdentifier:",
                [](id self, SEL sel, NSInteger style, id reuse) {
                    Ref<> me = superSend<Ref<>>(kCellName, self, sel, style, reuse);
                    Ref<> content = send<Ref<>>(me, OBJC_SEL("contentView"));
                    Ref<> name = ui::makeLabel({}, "");
                    Ref<> message = ui::makeLabel({}, "");
                    send<void>(message, OBJC_SEL("setTextColor:"), ui::namedColor("grayColor"));
                    // The labels go into the contentView when the cell has one, and onto the cell
                    // directly otherwise.
                    ui::addSubview(content ? content.get() : me.get(), name);
                    ui::addSubview(content ? content.get() : me.get(), message);
                    standin::setIvarNamed(me, "_nameLabel", name);
                    standin::setIvarNamed(me, "_messageLabel", message);

                    // A plain UIView is used when the options class is missing.
                    const char* optionsClass = objc_getClass(kOptionsName) ? kOptionsName : "UIView";
                    Ref<> options = ui::makeView(optionsClass, {{0, 0}, {kOptionsWidth, kRowHeight}});
                    // The buttons target the cell rather than the list. The cell's deleteChat and
                    // moreOptions then pass the row's session on to the list.
                    send<void>(standin::sendIfAnswers<Ref<>>(options, OBJC_SEL("deleteButton")),
                               OBJC_SEL("addTarget:action:forControlEvents:"), me.get(),
                               OBJC_SEL("deleteChat"), kTouchUpInside);
                    send<void>(standin::sendIfAnswers<Ref<>>(options, OBJC_SEL("moreButton")),
                               OBJC_SEL("addTarget:action:forControlEvents:"), me.get(),
                               OBJC_SEL("moreOptions"), kTouchUpInside);
                    // The options view starts hidden. layoutSubviews places it flush against the
                    // right edge.
                    ui::setHidden(options, true);
                    ui::addSubview(me, options);
                    standin::setIvarNamed(me, "_editOptionsView", options);

                    // One recognizer per direction: a left swipe shows the options and a right
                    // swipe hides them.
                    for (auto [direction, action] :
                         {std::pair<NSUInteger, SEL>{kSwipeLeft, OBJC_SEL("showEditOptions")},
                          std::pair<NSUInteger, SEL>{kSwipeRight, OBJC_SEL("hideEditOptions")}}) {
                        Ref<> swipe = send<Ref<>>(
                            send<Ref<>>(objc_getClass("UISwipeGestureRecognizer"), OBJC_SEL("alloc")),
                            OBJC_SEL("initWithTarget:action:"), me.get(), action);
                        send<void>(swipe, OBJC_SEL("setDirection:"), direction);
                        send<void>(me, OBJC_SEL("addGestureRecognizer:"), swipe);
                    }
                    return me;
                })
        .method("nameLabel", [](id self, SEL) { return standin::ivarNamed(self, "_nameLabel"); })
        .method("editOptionsView", [](id self, SEL) { return standin::ivarNamed(self, "_editOptionsView"); })
        .method("chatSession", [](id self, SEL) { return standin::ivarNamed(self, "_chatSession"); })
        .method("setShowExitInsteadOfDelete:",
                [](id self, SEL, BOOL exit) {
                    // Only the title changes; the button still sends deleteChat whichever title it
                    // shows.
                    Ref<> options = standin::ivarNamed(self, "_editOptionsView");
                    if (Ref<> del = standin::sendIfAnswers<Ref<>>(options, OBJC_SEL("deleteButton")))
                        ui::setButtonTitle(del, exit ? "Exit" : "Delete");
                })
        .method("showEditOptions",
                [](id self, SEL) {
                    ui::setHidden(standin::ivarNamed(self, "_editOptionsView"), false);
                    // Asks for a layout so the options view that now shows gets placed at the
                    // right edge.
                    send<void>(self, OBJC_SEL("setNeedsLayout"));
                })
        .method("hideEditOptions",
                [](id self, SEL) { ui::setHidden(standin::ivarNamed(self, "_editOptionsView"), true); })
        .method("deleteChat",
                [](id self, SEL) {
                    // The call goes through the weak back-reference with the session stored by
                    // cellForRowAtIndexPath. A cell that was never configured has no list to
                    // forward to.
                    standin::sendIfAnswers(standin::ivarNamed(self, "_chatList"),
                                           OBJC_SEL("deleteChatSession:"),
                                           standin::ivarNamed(self, "_chatSession"));
                })
        .method("moreOptions",
                [](id self, SEL) {
                    standin::sendIfAnswers(standin::ivarNamed(self, "_chatList"),
                                           OBJC_SEL("showMoreOptionsForChatSession:"),
                                           standin::ivarNamed(self, "_chatSession"));
                })
        .method("layoutSubviews",
                [](id self, SEL sel) {
                    // The labels are inset 15 points on each side; a 320-point row makes them 290
                    // wide. The options view then spans x 172 to 320 over the full 76-point row.
                    superSend(kCellName, self, sel);
                    CGFloat w = ui::boundsOf(self).size.width;
                    ui::setFrame(standin::ivarNamed(self, "_nameLabel"), {{15, 8}, {w - 30, 24}});
                    ui::setFrame(standin::ivarNamed(self, "_messageLabel"), {{15, 34}, {w - 30, 34}});
                    ui::setFrame(standin::ivarNamed(self, "_editOptionsView"),
                                 {{w - kOptionsWidth, 0}, {kOptionsWidth, kRowHeight}});
                })
        .build();
}

void defineList(Runtime& rt, const MessengerBuild& build) {
    StandInClass(rt, build.omit, kListName, "UIViewController")
        .ivar("_tableView")
        .ivar("_chatSessions")
        .ivar("_moreOptionsSession")
        .method("init",
                [](id self, SEL sel) {
                    Ref<> me = superSend<Ref<>>(kListName, self, sel);
                    ui::setTitle(me, "Chats");
                    // Observation starts in init, before any view exists; chatsDidChange: checks
                    // isViewLoaded, and dealloc ends the observation.
                    standin::observeNotification(me, OBJC_SEL("chatsDidChange:"),
                                                 kChatsDidChangeNotification);
                    return me;
                })
        .method("loadView",
                [](id self, SEL) {
                    Ref<> table = standin::loadTableScreenView(self, kTableViewStylePlain);
                    // This is the same 76 points the cell uses to lay out its options view.
                    send<void>(table, OBJC_SEL("setRowHeight:"), kRowHeight);
                })
        .method("viewDidLoad",
                [](id self, SEL sel) {
                    superSend(kListName, self, sel);
                    send<void>(ui::navigationItemOf(self), OBJC_SEL("setLeftBarButtonItem:"),
                               ui::barButton("Broadcast Lists", self, OBJC_SEL("showBroadcastLists")));
                    // The sessions load here when the view first loads and again on every
                    // appearance, so previews changed inside a chat show on return.
                    reloadSessions(self);
                })
        .method("viewWillAppear:",
                [](id self, SEL sel, BOOL animated) {
                    superSend(kListName, self, sel, animated);
                    reloadSessions(self);
                })
        .method("chatsDidChange:",
                [](id self, SEL, id) {
                    // Before the view loads there is no table to refresh, and viewDidLoad loads
                    // the sessions anyway.
                    if (send<BOOL>(self, OBJC_SEL("isViewLoaded")))
                        reloadSessions(self);
                })
        .method("showBroadcastLists",
                [](id self, SEL) {
                    // The lists screen is pushed only when the build has its class.
                    if (Ref<> lists = standin::newObject("WAListsViewController"))
                        ui::push(self, lists);
                })
        .method("numberOfSectionsInTableView:", [](id, SEL, id) -> NSInteger { return 1; })
        .method("tableView:numberOfRowsInSection:",
                [](id self, SEL, id, NSInteger) -> NSInteger {
                    return static_cast<NSInteger>(sessionsOf(self).size());
                })
        .method("tableView:cellForRowAtIndexPath:",
                [](id self, SEL, id, id indexPath) -> Ref<> {
                    // A new cell is allocated for every row rather than dequeued. An out-of-range
                    // row gives a nil session, and so an empty partner name.
                    Ref<> session = sessionAt(self, indexPath);
                    // The plain system cell is used when the custom cell class is missing. The
                    // name then goes into its textLabel.
                    const char* cellClass = objc_getClass(kCellName) ? kCellName : "UITableViewCell";
                    Ref<> cell = send<Ref<>>(send<Ref<>>(objc_getClass(cellClass), OBJC_SEL("alloc")),
                                             OBJC_SEL("initWithStyle:reuseIdentifier:"), kCellStyleDefault,
                                             ns::str("ChatSession"));
                    std::string partner = partnerNameOf(session);
                    Ref<> nameLabel = standin::sendIfAnswers<Ref<>>(cell, OBJC_SEL("nameLabel"));
                    if (!nameLabel)
                        nameLabel = send<Ref<>>(cell, OBJC_SEL("textLabel"));
                    ui::setText(nameLabel, partner);
                    ui::setText(standin::ivarNamed(cell, "_messageLabel"), previewOf(partner));
                    standin::setIvarNamed(cell, "_chatSession", session);
                    standin::setIvarNamed(cell, "_chatList", self);
                    // Rows in this list always show Delete, not Exit.
                    standin::sendIfAnswers(cell, OBJC_SEL("setShowExitInsteadOfDelete:"), false);
                    return cell;
                })
        .method("tableView:didSelectRowAtIndexPath:",
                [](id self, SEL, id tableView, id indexPath) {
                    send<void>(tableView, OBJC_SEL("deselectRowAtIndexPath:animated:"), indexPath, true);
                    Ref<> session = sessionAt(self, indexPath);
                    // Taps on rows outside the cached array do nothing beyond the deselection.
                    if (!session)
                        return;
                    send<void>(self,
                               OBJC_SEL("presentChatSession:highlightedMessage:atIndexPath:inTableView:"),
                               session, nullptr, indexPath, tableView);
                })
        .method("presentChatSession:highlightedMessage:atIndexPath:inTableView:",
                [](id self, SEL, id session, id, id, id) {
                    Ref<> chat = standin::newObject("ChatViewController");
                    // The chat screen is pushed only when its class exists and a session was
                    // given. The highlighted message, index path and table are not used.
                    if (!chat || !session)
                        return;
                    send<void>(chat, OBJC_SEL("setChatSession:"), session);
                    ui::push(self, chat);
                })
        .method("deleteChatSession:",
                [](id self, SEL, id session) {
                    // Removes the chat by partner name, saves, then rebuilds the rows, so the
                    // deleted row disappears at once.
                    chatStore().removeChat(partnerNameOf(session));
                    chatStore().save();
                    reloadSessions(self);
                })
        .method("showMoreOptionsForChatSession:",
                [](id self, SEL, id session) {
                    // The session is kept in an ivar because the alert's callback reports only a
                    // button index.
                    standin::setIvarNamed(self, "_moreOptionsSession", session);
                    ui::showAlert(partnerNameOf(session), "", self, "Cancel", {"Archive Chat"});
                })
        .method("alertView:clickedButtonAtIndex:",
                [](id self, SEL, id, NSInteger index) {
                    Ref<> session = standin::ivarNamed(self, "_moreOptionsSession");
                    // The stored session is cleared before the check, so a later alert can never
                    // act on it again.
                    standin::setIvarNamed(self, "_moreOptionsSession", nullptr);
                    // Cancel is index 0, so index 1 is the single other button, "Archive Chat".
                    if (index != 1 || !session)
                        return;
                    if (StoredChat* chat = chatStore().find(partnerNameOf(session)))
                        chat->archived = true;
                    // The store is saved and the rows rebuilt even when the partner is no longer
                    // in the store.
                    chatStore().save();
                    reloadSessions(self);
                })
        .method("dealloc",
                [](id self, SEL sel) {
                    // The last reference may go outside the process's own code.
                    RuntimeScope scope(object_getClass(self)->runtime);
                    // Observation ends before the superclass deallocates the list.
                    standin::stopObserving(self);
                    superSend(kListName, self, sel);
                })
        .build();
}

} // namespace

Ref<> makeChatSession(const std::string& partner) {
    Ref<> session = standin::newObject("WAChatSession");
    standin::setIvarNamed(session, "_partnerName", ns::str(partner));
    return session;
}

std::string partnerNameOf(id chatSession) {
    return ns::toStd(standin::sendIfAnswers<Ref<>>(chatSession, OBJC_SEL("partnerName")));
}

void installChatListClasses(Runtime& rt, const MessengerBuild& build) {
    defineSession(rt, build);
    defineOptionsView(rt, build);
    defineCell(rt, build);
    // The list's cellForRowAtIndexPath looks up the cell and options classes when it runs, so
    // those classes must be registered before rows are built.
    defineList(rt, build);
}

} // namespace messenger
