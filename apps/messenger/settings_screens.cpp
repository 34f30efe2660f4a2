/*
 * Defines the settings screen class and the screens it leads to (profile, about, notifications,
 * account and chat settings) at run time through StandInClass. Each is a row screen made with
 * addRowScreen, whose rows name action selectors defined on the same class. The old build keeps a
 * bare status label in _labelConnectionStatus, while later builds wrap it in a status view held in
 * _connectionStatusView. statusLabelOf reads the label from either place, and viewDidLoad and
 * viewDidAppear: refresh it from the shared connection. The confirming alerts use the settings
 * screen as delegate, and alertView:clickedButtonAtIndex: tells them apart by title, changes the
 * chat store, saves it and posts a change.
 */
#include "settings_screens.h"

#include "messenger_state.h"
#include "row_screen.h"
#include "support/runtime_calls.h"
#include "uikit/ui_calls.h"
#include "xmpp_connection.h"

#include "foundation/ns.h"

namespace messenger {

using namespace objc;

namespace {

// Height in points of the status strip; the table is moved down by this much, so a 480-point tall
// view leaves the table 436 points.
constexpr CGFloat kStatusHeight = 44;
// These titles serve both as row titles and as alert titles, and alertView:clickedButtonAtIndex:
// matches the alert's title against them, so each alert must keep the exact same string as its
// constant.
constexpr const char* kClearAllTitle = "Clear All Conversations";
constexpr const char* kArchiveAllTitle = "Archive All Conversations";

// The label that shows the connection status, for either version.
Ref<> statusLabelOf(id screen) {
    // The old build's ivar is tried first; when it yields nothing, the label is looked up inside
    // the later build's status view.
    if (Ref<> label = standin::ivarNamed(screen, "_labelConnectionStatus"))
        return label;
    return standin::ivarNamed(standin::ivarNamed(screen, "_connectionStatusView"), "_statusLabel");
}

// Puts the status view above the table.
void layOutStatus(id screen, id statusView) {
    // The status view spans the view's full width at the top. With bounds of 320x480, the status
    // view is 320x44 at y 0 and the table is 320x436 at y 44.
    Ref<> view = ui::viewOf(screen);
    CGRect bounds = ui::boundsOf(view);
    ui::setFrame(statusView, {{0, 0}, {bounds.size.width, kStatusHeight}});
    ui::addSubview(view, statusView);
    // Without a table only the status view is placed.
    if (Ref<> table = screenTable(screen))
        ui::setFrame(table, {{0, kStatusHeight}, {bounds.size.width, bounds.size.height - kStatusHeight}});
}

void defineSettingsScreen(Runtime& rt, const MessengerBuild& build) {
    const char* name = settingsScreenClassName(build);
    // Captured by value in the lambdas below, so each method branches on the build it was defined
    // for.
    bool old = build.isOldVersion();
    StandInClass cls(rt, build.omit, name, "UIViewController");
    // Eight rows for every build; later builds add a ninth archive row whose selector is defined
    // further down only for them.
    addRowScreen(cls, name, "Settings", [old](id) {
        std::vector<ScreenRow> rows{{"About", "aboutAction"},
                                    {"Tell a Friend", "inviteAction"},
                                    {"Profile", "viewProfileAction"},
                                    {"Account", "viewAccountAction"},
                                    {"Chat Settings", "chatSettingsAction"},
                                    {"Notifications", "notificationsAction"},
                                    {"System Status", "systemStatusAction"},
                                    {kClearAllTitle, "clearChatHistoryAction"}};
        if (!old)
            rows.push_back({kArchiveAllTitle, "archiveOrUnarchiveAllChatsAction"});
        return rows;
    });
    if (old) {
        // Only the old build gets an accessor for the label; later builds just declare the view
        // ivar.
        cls.ivar("_labelConnectionStatus").method("labelConnectionStatus", [](id self, SEL) {
            return standin::ivarNamed(self, "_labelConnectionStatus");
        });
    } else {
        cls.ivar("_connectionStatusView");
    }
    cls.method("viewDidLoad",
               [name, old](id self, SEL sel) {
                   superSend(name, self, sel);
                   // The label starts at the screen's width; layOutStatus then resizes the outer
                   // view to the view's own bounds width.
                   CGRect frame{{0, 0}, {ui::screenBounds().size.width, kStatusHeight}};
                   Ref<> label = ui::makeLabel(frame, "");
                   send<void>(label, OBJC_SEL("setTextAlignment:"), NSInteger{1}); // centred
                   if (old) {
                       standin::setIvarNamed(self, "_labelConnectionStatus", label);
                       layOutStatus(self, label);
                   } else {
                       // Falls back to a plain UIView when WAConnectionStatusView is not
                       // registered, for example when the build omits it.
                       Ref<> statusView = ui::makeView(
                           objc_getClass("WAConnectionStatusView") ? "WAConnectionStatusView" : "UIView",
                           frame);
                       // Storing the label here is what lets statusLabelOf find it through
                       // _connectionStatusView.
                       standin::setIvarNamed(statusView, "_statusLabel", label);
                       // The label fills the status view, positioned at its parent's origin.
                       ui::setFrame(label, {{0, 0}, frame.size});
                       ui::addSubview(statusView, label);
                       standin::setIvarNamed(self, "_connectionStatusView", statusView);
                       layOutStatus(self, statusView);
                   }
                   // Sent only if answered, because the build may omit updateConnectionStatus.
                   standin::sendIfAnswers(self, OBJC_SEL("updateConnectionStatus"));
               })
        .method("viewDidAppear:",
                [name](id self, SEL sel, BOOL animated) {
                    superSend(name, self, sel, animated);
                    // Refreshed on every appearance, since the connection state can change while
                    // other screens are shown.
                    standin::sendIfAnswers(self, OBJC_SEL("updateConnectionStatus"));
                })
        .method("updateConnectionStatus",
                [](id self, SEL) {
                    Ref<> label = statusLabelOf(self);
                    // Green text when connected, gray while connecting.
                    bool connected = send<BOOL>(sharedConnection(), OBJC_SEL("isConnected"));
                    ui::setText(label, connected ? "Connected" : "Connecting...");
                    send<void>(label, OBJC_SEL("setTextColor:"),
                               connected ? ui::color(0.0, 0.6, 0.2) : ui::namedColor("grayColor"));
                })
        .method("aboutAction", [](id self, SEL) { pushNewScreen(self, "WAAboutViewController"); })
        .method("inviteAction",
                [](id self, SEL) {
                    // The settings screen is the delegate, but tapping Mail (index 1) reaches the
                    // title check, where "Tell a Friend" matches neither constant, so nothing is
                    // changed or saved.
                    ui::showAlert("Tell a Friend", "Share WhatsApp with your friends", self, "Cancel",
                                  {"Mail", "Message"});
                })
        .method("viewProfileAction",
                [](id self, SEL) {
                    Ref<> profile = standin::newObject("WAProfileViewController");
                    // newObject gives nothing when the profile class is not defined, and then no
                    // screen is pushed.
                    if (!profile)
                        return;
                    // Set before pushing so the profile's Done button can report back to this
                    // screen.
                    standin::setIvarNamed(profile, "_delegate", self);
                    ui::push(self, profile);
                })
        .method("viewAccountAction",
                [](id self, SEL) { pushNewScreen(self, "WAAccountSettingsViewController"); })
        .method("chatSettingsAction",
                [](id self, SEL) { pushNewScreen(self, "WAChatSettingsViewController"); })
        .method("notificationsAction",
                [](id self, SEL) { pushNewScreen(self, "WANotificationSettingsViewController"); })
        .method("systemStatusAction",
                [](id, SEL) {
                    // No delegate, so dismissing this alert runs nothing.
                    ui::showAlert("System Status", "WhatsApp is up and running. There are no known issues.",
                                  nullptr, "OK");
                })
        .method("clearChatHistoryAction",
                [](id self, SEL) {
                    // Cancel is button 0 and Clear All is button 1, the only index the delegate
                    // method acts on.
                    ui::showAlert(kClearAllTitle, "Delete all messages from all chats?", self, "Cancel",
                                  {"Clear All"});
                })
        .method("alertView:clickedButtonAtIndex:", [](id, SEL, id alert, NSInteger index) {
            // Only the first button after Cancel acts; Cancel and any other index return at once.
            if (index != 1)
                return;
            std::string title = ns::toStd(send<Ref<>>(alert, OBJC_SEL("title")));
            if (title == kClearAllTitle)
                chatStore().clearAllMessages();
            else if (title == kArchiveAllTitle)
                chatStore().archiveAll();
            else
                return;
            // Saving and the change notification happen only after one of the two bulk changes.
            chatStore().save();
            postChatsChanged();
        });
    // Keeps the archive selector in step with the archive row, which is added only when the build
    // is not old.
    if (!old)
        cls.method("archiveOrUnarchiveAllChatsAction", [](id self, SEL) {
            ui::showAlert(kArchiveAllTitle, "Archive all chats? You can still reach them by searching.", self,
                          "Cancel", {"Archive All"});
        });
    // build returns no class when the build omits this one or its superclass is missing; the
    // result is not used here.
    cls.build();
}

void defineProfileScreen(Runtime& rt, const MessengerBuild& build) {
    StandInClass cls(rt, build.omit, "WAProfileViewController", "UIViewController");
    addRowScreen(cls, "WAProfileViewController", "Profile", [](id) {
        // Both rows carry empty selector strings.
        return std::vector<ScreenRow>{{"Name", ""}, {"Status: Available", ""}};
    });
    // The delegate is weak, so the profile screen does not keep the screen that pushed it alive.
    cls.ivar("_delegate", IvarOwnership::Weak)
        .method("viewDidLoad",
                [](id self, SEL sel) {
                    superSend("WAProfileViewController", self, sel);
                    send<void>(ui::navigationItemOf(self), OBJC_SEL("setRightBarButtonItem:"),
                               ui::barButton("Done", self, OBJC_SEL("done")));
                })
        .method("done", [](id self, SEL) {
            // The delegate is told only if it answers the finish selector; the screen is popped
            // either way.
            standin::sendIfAnswers(standin::ivarNamed(self, "_delegate"),
                                   OBJC_SEL("profileViewControllerDidFinish:"), self);
            send<Ref<>>(ui::navigationControllerOf(self), OBJC_SEL("popViewControllerAnimated:"), true);
        });
    cls.build();
}

// A screen of rows, each showing an alert titled with the row and a message.
void defineInfoScreen(Runtime& rt, const MessengerBuild& build, const char* name, const char* title,
                      std::vector<std::pair<std::string, std::string>> entries) {
    StandInClass cls(rt, build.omit, name, "UIViewController");
    std::vector<ScreenRow> rows;
    // Row i gets selector showEntry<i>, so two entries give showEntry0 and showEntry1, matching
    // the methods added below.
    for (std::size_t i = 0; i < entries.size(); ++i)
        rows.push_back({entries[i].first, "showEntry" + std::to_string(i)});
    // The rows are captured by value, so the provider keeps working after this function returns.
    addRowScreen(cls, name, title, [rows](id) { return rows; });
    for (std::size_t i = 0; i < entries.size(); ++i) {
        // Each method's lambda holds its own copy of the entry, since entries is destroyed when
        // this function ends.
        auto entry = entries[i];
        std::string selector = "showEntry" + std::to_string(i);
        // The runtime's registered selector name is passed rather than selector.c_str(), whose
        // buffer ends with this loop iteration.
        cls.method(sel_getName(sel_registerName(selector)),
                   [entry](id, SEL) { ui::showAlert(entry.first, entry.second, nullptr, "OK"); });
    }
    cls.build();
}

} // namespace

const char* settingsScreenClassName(const MessengerBuild& build) {
    return build.isOldVersion() ? "SettingsViewController" : "WASettingsViewController";
}

// Nothing is pushed when newObject gives no object, for example for a class the build leaves out.
void pushNewScreen(id screen, const char* className) {
    if (Ref<> next = standin::newObject(className))
        ui::push(screen, next);
}

void installSettingsScreens(Runtime& rt, const MessengerBuild& build) {
    // Defined before the settings screen so its viewDidLoad can find the class with its
    // _statusLabel ivar; only later builds get it.
    if (!build.isOldVersion())
        StandInClass(rt, build.omit, "WAConnectionStatusView", "UIView").ivar("_statusLabel").build();
    defineSettingsScreen(rt, build);
    defineProfileScreen(rt, build);

    // The build's version is shown in both the About row title and its message.
    std::string version = build.version;
    defineInfoScreen(rt, build, "WAAboutViewController", "About",
                     {{"Version " + version, "WhatsApp " + version},
                      {"Contact Us", "Write to us from the WhatsApp FAQ."}});
    defineInfoScreen(rt, build, "WANotificationSettingsViewController", "Notifications",
                     {{"Message Alerts", "Show alerts for new messages: On"},
                      {"Group Alerts", "Show alerts for new group messages: On"}});

    // Privacy pushes another screen; Change Number and Delete My Account only show alerts.
    StandInClass account(rt, build.omit, "WAAccountSettingsViewController", "UIViewController");
    addRowScreen(account, "WAAccountSettingsViewController", "Account", [](id) {
        return std::vector<ScreenRow>{{"Privacy", "showPrivacy"},
                                      {"Change Number", "changeNumber"},
                                      {"Delete My Account", "deleteAccount"}};
    });
    account
        .method("showPrivacy", [](id self, SEL) { pushNewScreen(self, "WAPrivacySettingsViewController"); })
        .method("changeNumber",
                [](id, SEL) {
                    ui::showAlert("Change Number", "Your number cannot be changed now.", nullptr, "OK");
                })
        .method("deleteAccount", [](id, SEL) {
            ui::showAlert("Delete My Account", "Your account stays as it is.", nullptr, "OK");
        });
    account.build();

    // Chat Wallpaper pushes WallpaperSourceViewController, which is defined by the wallpaper
    // screens.
    StandInClass chatSettings(rt, build.omit, "WAChatSettingsViewController", "UIViewController");
    addRowScreen(chatSettings, "WAChatSettingsViewController", "Chat Settings", [](id) {
        return std::vector<ScreenRow>{{"Chat Wallpaper", "showWallpaper"},
                                      {"Save Incoming Media", "showMediaSaving"}};
    });
    chatSettings
        .method("showWallpaper", [](id self, SEL) { pushNewScreen(self, "WallpaperSourceViewController"); })
        .method("showMediaSaving", [](id, SEL) {
            ui::showAlert("Save Incoming Media", "Incoming photos and videos are saved to your camera roll.",
                          nullptr, "OK");
        });
    chatSettings.build();
}

} // namespace messenger
