/*
 * Builds the UITableViewController class on top of UIViewController. The style passed to
 * initWithStyle: is kept in the object until loadView uses it to make the table. loadView makes a
 * screen-sized table, sets the controller as its data source and delegate, and installs it as the
 * view. tableView reads that view back and answers nil when the view is not a table.
 * viewWillAppear: tells a first appearance apart from later ones through hasAppeared, and
 * setEditing:animated: forwards the change to the table after the superclass handles it.
 */
#include "uikit/ui_table_view_controller.h"

#include "uikit/ui_screen.h"
#include "uikit/ui_table_view.h"
#include "uikit/uikit_support.h"

namespace uikit {

void installTableViewControllerClass(Runtime& rt) {
    ClassBuilder b(rt, "UITableViewController", "UIViewController");
    b.native<UITableViewControllerObject>();
    // The style must be stored before the designated initializer runs, because loadView, which may
    // run later, reads tableStyle to build the table.
    b.method("initWithStyle:", [](UITableViewControllerObject* self, SEL, NSInteger style) {
        self->tableStyle = style;
        return objc::send<Ref<>>(self, OBJC_SEL("initWithNibName:bundle:"), nullptr, nullptr);
    });
    b.method("loadView", [](UITableViewControllerObject* self, SEL) {
        // The table always fills the screen bounds and takes the controller as both data source
        // and delegate, so the controller answers the table's questions itself.
        Ref<> table = objc::send<Ref<>>(classNamed("UITableView"), OBJC_SEL("alloc"));
        table = objc::send<Ref<>>(table, OBJC_SEL("initWithFrame:style:"), screenBounds(), self->tableStyle);
        objc::send<void>(table, OBJC_SEL("setDataSource:"), self);
        objc::send<void>(table, OBJC_SEL("setDelegate:"), self);
        objc::send<void>(self, OBJC_SEL("setView:"), table.get());
    });
    b.method("tableView", [](UITableViewControllerObject* self, SEL) -> Ref<> {
        Ref<> view = viewOf(self);
        // Any view that is not a table, such as one set through setView:, makes this getter answer
        // nil rather than the view.
        return asTableView(view.get()) ? view : nullptr;
    });
    b.method("setTableView:", [](UITableViewControllerObject* self, SEL, id table) {
        objc::send<void>(self, OBJC_SEL("setView:"), table);
    });
    b.method("clearsSelectionOnViewWillAppear", [](UITableViewControllerObject* self, SEL) -> BOOL {
        return self->clearsSelectionOnViewWillAppear;
    });
    b.method("setClearsSelectionOnViewWillAppear:", [](UITableViewControllerObject* self, SEL, BOOL v) {
        self->clearsSelectionOnViewWillAppear = v;
    });
    b.method("viewWillAppear:", [](UITableViewControllerObject* self, SEL, BOOL animated) {
        auto* table = asTableView(self->view.get());
        if (!table)
            return;
        // The first appearance always reloads the data and never deselects; each later appearance
        // deselects the selected row only when clearsSelectionOnViewWillAppear is on and the table
        // reports a selection.
        if (!self->hasAppeared) {
            self->hasAppeared = true;
            objc::send<void>(table, OBJC_SEL("reloadData"));
        } else if (self->clearsSelectionOnViewWillAppear && table->selectedRow) {
            Ref<> path = objc::send<Ref<>>(table, OBJC_SEL("indexPathForSelectedRow"));
            objc::send<void>(table, OBJC_SEL("deselectRowAtIndexPath:animated:"), path.get(), animated);
        }
    });
    b.method("setEditing:animated:",
             [](UITableViewControllerObject* self, SEL sel, BOOL editing, BOOL animated) {
                 // The superclass runs first so the controller's own editing state changes before
                 // the table is told; a view that is not a table is left alone.
                 objc::sendSuper<void>(classNamed("UITableViewController"), self, sel, editing, animated);
                 if (auto* table = asTableView(self->view.get()))
                     objc::send<void>(table, OBJC_SEL("setEditing:animated:"), editing, animated);
             });
    b.build();
}

} // namespace uikit
