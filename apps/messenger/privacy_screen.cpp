/*
 * Defines the privacy screen as a row screen with four rows, each of whose actions shows a fixed
 * value in an alert. Its viewWillAppear: chains to the superclass through superSend, then reloads
 * the table. build() comes last, after all members are added.
 */
#include "privacy_screen.h"

#include "row_screen.h"
#include "uikit/ui_calls.h"

namespace messenger {

using namespace objc;

void installPrivacyScreen(Runtime& rt, const MessengerBuild& build) {
    constexpr const char* kName = "WAPrivacySettingsViewController";
    StandInClass cls(rt, build.omit, kName, "UIViewController");
    // The callback ignores the screen and returns the same four rows on every table query; each
    // action names a method defined below.
    addRowScreen(cls, kName, "Privacy", [](id) {
        return std::vector<ScreenRow>{{"Last Seen", "showLastSeen"},
                                      {"Profile Photo", "showProfilePhoto"},
                                      {"Status", "showStatus"},
                                      {"Blocked", "showBlocked"}};
    });
    cls.method("viewWillAppear:",
               [](id self, SEL sel, BOOL animated) {
                   // superSend finds this class in the receiver's chain, so the call reaches
                   // UIViewController's implementation even from a subclass instance.
                   superSend(kName, self, sel, animated);
                   // The reload makes the table query its rows again each time the screen appears.
                   send<void>(screenTable(self), OBJC_SEL("reloadData"));
               })
        .method("showLastSeen", [](id, SEL) { ui::showAlert("Last Seen", "Everyone", nullptr, "OK"); })
        .method("showProfilePhoto",
                [](id, SEL) { ui::showAlert("Profile Photo", "Everyone", nullptr, "OK"); })
        .method("showStatus", [](id, SEL) { ui::showAlert("Status", "My Contacts", nullptr, "OK"); })
        .method("showBlocked",
                [](id, SEL) { ui::showAlert("Blocked", "No blocked contacts", nullptr, "OK"); });
    // The class is finished only after every method has been added.
    cls.build();
}

} // namespace messenger
