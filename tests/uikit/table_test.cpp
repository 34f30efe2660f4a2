// Tables: rows from the data source, reused cells, selection by tap, swipe-to-delete with the
// data source's and delegate's say, and updates checked against the data source's counts.
#include "uikit_test_support.h"

#include "foundation/array_object.h"
#include "uikit/constants.h"
#include "uikit/foundation_additions.h"
#include "uikit/ui_screen.h"

namespace uikit::testing {
namespace {

using Strings = std::vector<std::string>;

// A list screen: a table whose rows are the names in `rows`; deleting a row removes its name.
class UITableViewTest : public AppTest {
  protected:
    // Builds a controller that is both the table's data source and delegate, all of it answering
    // from the fixture's rows, flags and counters, then launches an app with that controller as
    // its root.
    void SetUp() override {
        run([&] {
            auto record = recorder();
            objc::ClassBuilder c(rt(), "ListController", "UIViewController");
            // The class is captured so that viewDidLoad can call the superclass's version on it.
            objc::Class cls = c.cls();
            c.method("viewDidLoad", [this, cls](id self, SEL sel) {
                // The superclass runs first, so the controller's view exists before the table is
                // added to it.
                objc::sendSuper<void>(cls, self, sel);
                // A plain-style table covering the screen, added as the view's only subview;
                // DataSourceGivingNoCellEndsTheProcess relies on that.
                table = objc::send<Ref<>>(objc::send<Ref<>>(objc::objc_getClass("UITableView"), "alloc"),
                                          "initWithFrame:style:", screenBounds(), UITableViewStylePlain);
                objc::send<void>(table, "setDataSource:", self);
                objc::send<void>(table, "setDelegate:", self);
                objc::send<void>(objc::send<Ref<>>(self, "view"), "addSubview:", table.get());
            });
            // Read from rows at each call, so a change to rows shows after reloadData.
            c.method("tableView:numberOfRowsInSection:",
                     [this](id, SEL, id, NSInteger) { return static_cast<NSInteger>(rows.size()); });
            c.method("tableView:cellForRowAtIndexPath:", [this](id, SEL, id tableView, id path) {
                // Every call counts, whether the cell is new or reused.
                ++cellRequests;
                Ref<> cell =
                    objc::send<Ref<>>(tableView, "dequeueReusableCellWithIdentifier:", ns::str("Cell").get());
                // A cell handed back under "Cell" counts as reused; otherwise a new default-style
                // cell is made under that identifier.
                if (cell)
                    ++reusedCells;
                else
                    cell = objc::send<Ref<>>(
                        objc::send<Ref<>>(objc::objc_getClass("UITableViewCell"), "alloc"),
                        "initWithStyle:reuseIdentifier:", UITableViewCellStyleDefault, ns::str("Cell").get());
                Ref<> label = objc::send<Ref<>>(cell, "textLabel");
                // The row index comes straight from the path into rows, so the count given above
                // must match rows.
                objc::send<void>(
                    label, "setText:", ns::str(rows[static_cast<std::size_t>(indexPathRow(path))]).get());
                return cell;
            });
            // Every section gets the header "Locked".
            c.method("tableView:titleForHeaderInSection:",
                     [](id, SEL, id, NSInteger) { return ns::str("Locked"); });
            c.method("tableView:canEditRowAtIndexPath:", [this](id, SEL, id, id path) -> BOOL {
                // Only a row named "Pinned" refuses editing, so a swipe on it shows no delete
                // button.
                return rows[static_cast<std::size_t>(indexPathRow(path))] != "Pinned";
            });
            c.method("tableView:commitEditingStyle:forRowAtIndexPath:",
                     [this, record](id, SEL, id tableView, NSInteger style, id path) {
                         std::size_t row = static_cast<std::size_t>(indexPathRow(path));
                         // The style is recorded as a number; a delete shows as "commit 1 Bob".
                         record("commit " + std::to_string(style) + " " + rows[row]);
                         if (style != UITableViewCellEditingStyleDelete)
                             return;
                         // rows is shortened before deleteRows, because the table then compares
                         // the data source's new count with the old one minus one;
                         // keepModelOnDelete skips this to force a mismatch.
                         if (!keepModelOnDelete)
                             rows.erase(rows.begin() + static_cast<std::ptrdiff_t>(row));
                         objc::send<void>(tableView,
                                          "deleteRowsAtIndexPaths:withRowAnimation:", ns::array({path}).get(),
                                          UITableViewRowAnimationFade);
                     });
            c.method("tableView:didSelectRowAtIndexPath:", [this, record](id, SEL, id, id path) {
                // A selection records the row's name, e.g. "selected Bob".
                record("selected " + rows[static_cast<std::size_t>(indexPathRow(path))]);
            });
            c.build();
            objc::ClassBuilder d(rt(), "ListAppDelegate", "UIResponder");
            d.method("application:didFinishLaunchingWithOptions:", [this](id, SEL, id, id) -> BOOL {
                window = objc::send<Ref<>>(objc::send<Ref<>>(objc::objc_getClass("UIWindow"), "alloc"),
                                           "initWithFrame:", screenBounds());
                Ref<> list = objc::send<Ref<>>(
                    objc::send<Ref<>>(objc::objc_getClass("ListController"), "alloc"), "init");
                objc::send<void>(window, "setRootViewController:", list.get());
                objc::send<void>(window, "makeKeyAndVisible");
                return true;
            });
            d.build();
        });
        launch("ListAppDelegate");
    }
    void TearDown() override { window = table = nullptr; }

    // Asks the table for its own row count in section 0, not rows.size().
    NSInteger rowCount() {
        NSInteger n = 0;
        run([&] { n = objc::send<NSInteger>(table, "numberOfRowsInSection:", NSInteger{0}); });
        return n;
    }

    Strings rows{"Alice", "Bob", "Pinned", "Carol"};
    // When true, a delete leaves rows whole: 4 rows are still reported after one is deleted.
    bool keepModelOnDelete = false;
    // cellRequests counts the data source's cell calls, and reusedCells counts how many of them
    // were given a dequeued cell.
    int cellRequests = 0;
    int reusedCells = 0;
    Ref<> window, table;
};

TEST_F(UITableViewTest, RowsComeFromTheDataSourceWithAHeaderAndReloadReusesCells) {
    EXPECT_EQ(rowCount(), 4);
    // The first layout asks once for each of the 4 rows.
    EXPECT_EQ(cellRequests, 4);
    EXPECT_TRUE(driver().exists(ViewQuery::withText("Locked")));
    EXPECT_TRUE(driver().exists(ViewQuery::withText("Carol")));
    rows.push_back("Dave");
    run([&] { objc::send<void>(table, "reloadData"); });
    EXPECT_EQ(rowCount(), 5);
    // The reload asks for 5 cells: 4 come back from the queue and the fifth is made new.
    EXPECT_EQ(reusedCells, 4)
        << "reloading hands the old cells back through dequeueReusableCellWithIdentifier:";
}

TEST_F(UITableViewTest, TappingARowSelectsIt) {
    driver().tapRow("Bob");
    EXPECT_EQ(takeEvents(), (Strings{"selected Bob"}));
    // Bob is row 1 of Alice, Bob, Pinned, Carol.
    run([&] { EXPECT_EQ(indexPathRow(objc::send<Ref<>>(table, "indexPathForSelectedRow")), 1); });
}

TEST_F(UITableViewTest, SwipeToDeleteCommitsTheDeletionAndKeepsTheOtherCells) {
    // A baseline, so that any cell the deletion asks for would show as a difference.
    int requestsBefore = cellRequests;
    driver().swipeRow("Bob");
    EXPECT_TRUE(
        driver().exists(ViewQuery::withText("Delete").inClass("UITableViewCellDeleteConfirmationButton")));
    driver().confirmDelete();
    // Bob was row 1 and the delete style is 1, so the record is "commit 1 Bob".
    EXPECT_EQ(takeEvents(), (Strings{"commit 1 Bob"}));
    EXPECT_EQ(rowCount(), 3);
    EXPECT_FALSE(driver().exists(ViewQuery::withText("Bob")));
    EXPECT_EQ(cellRequests, requestsBefore) << "the rows that stay keep their cells";
    // The rows below moved up into the deleted row's place.
    run([&] {
        Ref<> carol = objc::send<Ref<>>(table, "cellForRowAtIndexPath:", makeIndexPath(2, 0).get());
        // After the delete the rows are Alice, Pinned, Carol, so Carol is row 2: the 22-point
        // header plus 2 rows of 44 gives y=110.
        EXPECT_EQ(objc::send<objc::CGRect>(carol, "frame").origin.y, 22 + 2 * 44);
    });
}

TEST_F(UITableViewTest, RowsTheDataSourceCannotEditShowNoDeleteButton) {
    driver().swipeRow("Pinned");
    EXPECT_FALSE(driver().exists(ViewQuery::ofClass("UITableViewCellDeleteConfirmationButton")));
    // With no delete button showing, confirmDelete has nothing to tap and throws.
    EXPECT_THROW(driver().confirmDelete(), automation::AutomationError);
    // A tap elsewhere while a delete button shows only hides it.
    driver().swipeRow("Alice");
    // This tap only hides Alice's delete button; no selection is recorded.
    driver().tapRow("Carol");
    EXPECT_FALSE(driver().exists(ViewQuery::ofClass("UITableViewCellDeleteConfirmationButton")));
    EXPECT_TRUE(takeEvents().empty());
}

TEST_F(UITableViewTest, DeletionTheDataSourceDidNotMakeEndsTheProcess) {
    // The table expects 3 rows after the delete, but the data source still reports 4.
    keepModelOnDelete = true;
    driver().swipeRow("Alice");
    // References are dropped before the app ends, so nothing of it is held once the process is
    // gone.
    window = table = nullptr;
    driver().confirmDelete();
    EXPECT_FALSE(driver().running());
    EXPECT_NE(app().crashReason().find("Invalid update: invalid number of rows in section 0"),
              std::string::npos)
        << app().crashReason();
}

TEST_F(UITableViewTest, DataSourceGivingNoCellEndsTheProcess) {
    window = table = nullptr;
    bool alive = app().run([&] {
        // Reopens the existing ListController class and replaces its cell method with one that
        // returns no cell.
        objc::ClassBuilder b(rt(), objc::objc_getClass("ListController"));
        b.method("tableView:cellForRowAtIndexPath:", [](id, SEL, id, id) { return Ref<>(); });
        Ref<> app = objc::send<Ref<>>(objc::objc_getClass("UIApplication"), "sharedApplication");
        Ref<> list = objc::send<Ref<>>(objc::send<Ref<>>(app, "keyWindow"), "rootViewController");
        // The view's subviews; the table is the first, as added in viewDidLoad.
        Ref<> tableView = objc::send<Ref<>>(objc::send<Ref<>>(list, "view"), "subviews");
        // The reload asks for cells and gets none back, which ends the app.
        objc::send<void>(ns::at(tableView, 0), "reloadData");
    });
    EXPECT_FALSE(alive);
    EXPECT_EQ(app().crashReason(),
              "UITableView dataSource must return a cell from tableView:cellForRowAtIndexPath:");
}

} // namespace
} // namespace uikit::testing
