// The Settings application: its list of the rows packages registered, and opening a
// preference bundle from it.
#include "pane_device.h"

#include "foundation/ns.h"

#include <gtest/gtest.h>

namespace prefpane_test {
namespace {

using uikit::automation::ViewQuery;

// Wraps the given keys in the "entry" dictionary that a PreferenceLoader file must hold for
// Settings to list it.
std::string loaderEntry(const std::string& inner) {
    return "<plist version=\"1.0\"><dict><key>entry</key><dict>" + inner + "</dict></dict></plist>";
}

void writeEntry(PaneDevice& d, const std::string& file, const std::string& bytes) {
    d.device().writeFile("/Library/PreferenceLoader/Preferences/" + file, bytes);
}

// Views live in the Settings process, so the frame is read inside it. Converting the bounds with a
// nil view gives window coordinates, so the tops of rows in one list can be compared to learn
// their order.
double rowTop(uikit::automation::Driver& driver, const char* label) {
    objc::Ref<> view = driver.find(ViewQuery::withText(label));
    double top = 0;
    driver.process().run([&] {
        objc::CGRect frame =
            objc::send<objc::CGRect>(view, OBJC_SEL("convertRect:toView:"),
                                     objc::send<objc::CGRect>(view, OBJC_SEL("bounds")), nullptr);
        top = frame.origin.y;
    });
    return top;
}

// Rows are ordered by label, not file name. The files "alpha.plist" and "Zeta.plist" would sort
// Zeta first by bytes, yet the list must read Alpha, Brimolt, Zeta.
TEST(SettingsApp, ListsTheRegisteredBundlesByLabelAndSkipsUnusableEntries) {
    PaneDevice d;
    writeEntry(d, "Zeta.plist",
               loaderEntry("<key>bundle</key><string>Zeta</string><key>label</key><string>Zeta</string>"));
    writeEntry(d, "alpha.plist",
               loaderEntry("<key>bundle</key><string>Alpha</string><key>label</key><string>Alpha</string>"));
    // The four bad entries: a bundle path that leaves the folder, an entry without a label, a file
    // without an entry, and XML cut short.
    const std::pair<const char*, std::string> unusable[] = {
        {"Escape.plist",
         loaderEntry("<key>bundle</key><string>../../tmp/x</string><key>label</key><string>Escape</string>")},
        {"NoLabel.plist", loaderEntry("<key>bundle</key><string>NoLabel</string>")},
        {"NoEntry.plist",
         "<plist version=\"1.0\"><dict><key>label</key><string>NoEntry</string></dict></plist>"},
        {"Damaged.plist", "<plist><dict><key>entry"},
    };
    for (const auto& [file, bytes] : unusable)
        writeEntry(d, file, bytes);

    auto driver = d.settings();
    EXPECT_LT(rowTop(driver, "Alpha"), rowTop(driver, "Brimolt"));
    EXPECT_LT(rowTop(driver, "Brimolt"), rowTop(driver, "Zeta"));
    for (const char* hidden : {"Escape", "NoLabel", "NoEntry"})
        EXPECT_FALSE(driver.exists(ViewQuery::withText(hidden)));
    // Each unusable file must be logged exactly once as skipped, giving four lines.
    EXPECT_EQ(d.device().syslogMatching("names no usable entry; skipped").size(), std::size(unusable));
}

// No Zeta bundle exists on disk. Tapping its row must log one load error and leave the Settings
// list on screen rather than stopping the app.
TEST(SettingsApp, ARowWhoseBundleCannotLoadStaysOnTheList) {
    PaneDevice d;
    writeEntry(d, "Zeta.plist",
               loaderEntry("<key>bundle</key><string>Zeta</string><key>label</key><string>Zeta</string>"));
    auto driver = d.settings();
    driver.tapRow("Zeta");
    EXPECT_TRUE(driver.running());
    EXPECT_EQ(driver.controllersOnScreen().back(), "PrefsListController");
    EXPECT_EQ(d.device().syslogMatching("Error loading /Library/PreferenceBundles/Zeta.bundle").size(), 1u);
}

TEST(SettingsApp, OpensTheSuitesFirstPaneFromItsRow) {
    PaneDevice d;
    auto driver = d.settings();
    // The row shows the icon the entry names from the bundle.
    EXPECT_TRUE(driver.exists(ViewQuery::withImage("icon.png")));
    driver.tapRow("Brimolt");
    EXPECT_EQ(driver.controllersOnScreen(),
              (std::vector<std::string>{"UINavigationController", "BrimoltPrefsListController"}));
    // The pane takes its title from the row; the list's rows are gone.
    EXPECT_TRUE(driver.exists(ViewQuery::withText("Brimolt")));
    // "Brimolt" must still be shown as the pane's title, but no longer as a table cell, which
    // shows the list has been replaced.
    EXPECT_FALSE(driver.exists(ViewQuery::withText("Brimolt").inClass("UITableViewCell")));
    // Going back and opening the row a second time must work the same way, with no load error
    // either time.
    driver.goBack();
    driver.tapRow("Brimolt");
    EXPECT_EQ(driver.controllersOnScreen().back(), "BrimoltPrefsListController");
    EXPECT_EQ(d.device().syslogMatching("Error loading").size(), 0u);
}

// A pane reads its specifier list once, on first use; another pane object reads it anew.
TEST(SettingsApp, EachPaneObjectLoadsItsListOnce) {
    // Opening the first pane first means both pane classes are loaded in Settings before they are
    // instantiated by name.
    PaneDevice d;
    d.openFirstPane();
    d.runInSettings([] {
        for (const char* cls : {"BrimoltPrefsListController", "BrimoltPrefsTwoListController"}) {
            SCOPED_TRACE(cls);
            auto make = [cls] {
                return objc::send<objc::Ref<>>(
                    objc::send<objc::Ref<>>(objc::objc_getClass(cls), OBJC_SEL("alloc")), OBJC_SEL("init"));
            };
            objc::Ref<> pane = make();
            objc::Ref<> first = objc::send<objc::Ref<>>(pane, OBJC_SEL("specifiers"));
            EXPECT_GT(ns::count(first), 10u);
            // A second call on the same pane must return the very same array: the list is built on
            // first use and kept.
            EXPECT_EQ(objc::send<objc::Ref<>>(pane, OBJC_SEL("specifiers")), first);
            objc::Ref<> other = objc::send<objc::Ref<>>(make(), OBJC_SEL("specifiers"));
            // A new instance builds its own array with the same number of rows.
            EXPECT_NE(other, first);
            EXPECT_EQ(ns::count(other), ns::count(first));
        }
    });
}

} // namespace
} // namespace prefpane_test
