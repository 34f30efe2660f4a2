/*
 * Implements UITableView on top of the scroll view. It asks a weakly held data source for section
 * counts, row counts and cells, and a weakly held delegate for heights, headers and editing
 * answers, and keeps the results in per-section arrays of cells and row heights. Changing the data
 * source, delegate or row height only sets needsReload; loadData rebuilds everything at the next
 * layout or query, because every read method calls reloadTableIfNeeded first. Row deletions,
 * insertions and reloads are checked against the data source's new counts and patched in place,
 * either at once or batched between beginUpdates and endUpdates. One selected row and one swiped
 * row are tracked, and cell states are kept in step with them.
 */
#include "uikit/ui_table_view.h"

#include "foundation/array_object.h"
#include "foundation/ns.h"
#include "uikit/foundation_additions.h"
#include "uikit/process_link.h"
#include "uikit/text_metrics.h"
#include "uikit/ui_button.h"
#include "uikit/ui_color.h"
#include "uikit/ui_gesture_recognizer.h"
#include "uikit/ui_label.h"
#include "uikit/ui_table_view_cell.h"
#include "uikit/uikit_support.h"

#include <algorithm>
#include <set>

namespace uikit {

namespace {

using RowPath = UITableViewObject::RowPath;

// Returns the object only if it is still alive and implements sel, so optional delegate methods
// are sent only when present.
Ref<> answering(const Weak<>& who, SEL sel) {
    Ref<> o = who.lock();
    return o && objc::objc_responds(o, sel) ? o : nullptr;
}

// Index paths are built row first, then section, while RowPath stores section first. pathOf
// reverses the order the same way.
Ref<> pathObject(RowPath p) {
    return makeIndexPath(p.row, p.section);
}
RowPath pathOf(id indexPath) {
    return {indexPathSection(indexPath), indexPathRow(indexPath)};
}

// With no data source there are no sections. A data source without numberOfSectionsInTableView:
// gets exactly one section.
NSInteger sectionCountFromSource(UITableViewObject* self) {
    Ref<> ds = self->dataSource.lock();
    if (!ds)
        return 0;
    if (objc::objc_responds(ds, OBJC_SEL("numberOfSectionsInTableView:")))
        return objc::send<NSInteger>(ds, OBJC_SEL("numberOfSectionsInTableView:"), self);
    return 1;
}

// tableView:numberOfRowsInSection: is treated as required and is sent without a responds check.
NSInteger rowCountFromSource(UITableViewObject* self, NSInteger section) {
    Ref<> ds = self->dataSource.lock();
    if (!ds)
        return 0;
    return objc::send<NSInteger>(ds, OBJC_SEL("tableView:numberOfRowsInSection:"), self, section);
}

// When the delegate supplies a height, it replaces the table-wide rowHeight for that row.
double rowHeightFromDelegate(UITableViewObject* self, RowPath p) {
    if (Ref<> d = answering(self->delegate, OBJC_SEL("tableView:heightForRowAtIndexPath:")))
        return objc::send<CGFloat>(d, OBJC_SEL("tableView:heightForRowAtIndexPath:"), self,
                                   pathObject(p).get());
    return self->rowHeight;
}

// A data source that returns nil or a non-cell aborts with objc::Crash. willDisplayCell goes to
// the delegate right after each cell is obtained.
Ref<> cellFromSource(UITableViewObject* self, RowPath p) {
    Ref<> ds = self->dataSource.lock();
    Ref<> path = pathObject(p);
    Ref<> cell = objc::send<Ref<>>(ds, OBJC_SEL("tableView:cellForRowAtIndexPath:"), self, path.get());
    if (!asCell(cell.get()))
        throw objc::Crash("UITableView dataSource must return a cell from tableView:cellForRowAtIndexPath:");
    if (Ref<> d = answering(self->delegate, OBJC_SEL("tableView:willDisplayCell:forRowAtIndexPath:")))
        objc::send<void>(d, OBJC_SEL("tableView:willDisplayCell:forRowAtIndexPath:"), self, cell.get(),
                         path.get());
    return cell;
}

// The header view is the delegate's viewForHeader result, or else a UITableViewHeaderFooterView
// showing the data source's title. The height is chosen in this order: the delegate's
// heightForHeader; a custom view's own frame height, or sectionHeaderHeight if that frame height
// is 0; sectionHeaderHeight for the built-in header; and 0 when there is no header. A 30-high
// custom view gives 30, and a title with sectionHeaderHeight 10 gives 10.
Ref<> headerFor(UITableViewObject* self, NSInteger section, double& height) {
    Ref<> view;
    if (Ref<> d = answering(self->delegate, OBJC_SEL("tableView:viewForHeaderInSection:")))
        view = objc::send<Ref<>>(d, OBJC_SEL("tableView:viewForHeaderInSection:"), self, section);
    if (!view)
        if (Ref<> ds = answering(self->dataSource, OBJC_SEL("tableView:titleForHeaderInSection:"))) {
            Ref<> title =
                objc::send<Ref<>>(ds, OBJC_SEL("tableView:titleForHeaderInSection:"), self, section);
            if (title) {
                view = objc::send<Ref<>>(
                    objc::send<Ref<>>(classNamed("UITableViewHeaderFooterView"), OBJC_SEL("alloc")),
                    OBJC_SEL("initWithReuseIdentifier:"), nullptr);
                Ref<> label = objc::send<Ref<>>(view, OBJC_SEL("textLabel"));
                objc::send<void>(label, OBJC_SEL("setText:"), title.get());
            }
        }
    if (Ref<> d = answering(self->delegate, OBJC_SEL("tableView:heightForHeaderInSection:")))
        height = objc::send<CGFloat>(d, OBJC_SEL("tableView:heightForHeaderInSection:"), self, section);
    else if (auto* v = asView(view.get()); v && !isKindOf(view, "UITableViewHeaderFooterView"))
        height = v->frame.size.height > 0 ? v->frame.size.height : self->sectionHeaderHeight;
    else
        height = view ? self->sectionHeaderHeight : 0;
    return view;
}

// Takes a cell off the table and, if it has a reuse identifier, adds it to that identifier's pool
// for dequeueReusableCellWithIdentifier:. A cell without an identifier is only dropped.
void recycle(UITableViewObject* self, const Ref<>& cellRef) {
    auto* cell = asCell(cellRef.get());
    if (!cell)
        return;
    if (cell->superview == self)
        objc::send<void>(cell, OBJC_SEL("removeFromSuperview"));
    // While any row is selected, every recycled cell has its selected flag cleared directly,
    // without setSelected:animated:.
    if (self->selectedRow)
        cell->selected = false;
    std::string identifier = textOf(cell->reuseIdentifier);
    if (!identifier.empty())
        self->reusableCells[identifier].push_back(cellRef);
}

// Only headers still attached to the table are removed.
void removeHeaders(UITableViewObject* self) {
    for (auto& s : self->sections)
        if (auto* v = asView(s.headerView.get()); v && v->superview == self)
            objc::send<void>(v, OBJC_SEL("removeFromSuperview"));
}

// Puts the header, the sections' headers and the cells in place, top to bottom.
void layoutContent(UITableViewObject* self) {
    // y grows from 0. A 44-high table header, a 22-high section header and two 44-high rows put
    // the rows at y 66 and 110, and contentSize height becomes 154 when there is no footer.
    double width = self->frame.size.width;
    double y = 0;
    // Sets the frame only when it differs and adds the view if it is not already a subview. atBack
    // inserts the view at index 0 instead of on top.
    auto placeView = [&](const Ref<>& view, double height, bool atBack) {
        auto* v = asView(view.get());
        if (!v)
            return;
        CGRect frame{{0, y}, {width, height}};
        if (v->frame != frame)
            objc::send<void>(v, OBJC_SEL("setFrame:"), frame);
        if (v->superview != self) {
            if (atBack)
                objc::send<void>(self, OBJC_SEL("insertSubview:atIndex:"), v, NSInteger{0});
            else
                objc::send<void>(self, OBJC_SEL("addSubview:"), v);
        }
    };
    if (auto* h = asView(self->tableHeaderView.get())) {
        placeView(self->tableHeaderView, h->frame.size.height, false);
        y += h->frame.size.height;
    }
    for (auto& s : self->sections) {
        // The header height is added even with no header view, so a delegate height given without
        // a view leaves an empty gap.
        if (s.headerView)
            placeView(s.headerView, s.headerHeight, false);
        y += s.headerHeight;
        for (std::size_t r = 0; r < s.cells.size(); ++r) {
            placeView(s.cells[r], s.rowHeights[r], false);
            y += s.rowHeights[r];
        }
    }
    if (auto* f = asView(self->tableFooterView.get())) {
        placeView(self->tableFooterView, f->frame.size.height, false);
        y += f->frame.size.height;
    }
    // The background view covers the visible area at the current bounds origin, sits behind
    // everything at index 0, and does not count toward contentSize.
    if (auto* bg = asView(self->backgroundView.get())) {
        bg->frame = {self->boundsOrigin, self->frame.size};
        if (bg->superview != self)
            objc::send<void>(self, OBJC_SEL("insertSubview:atIndex:"), bg, NSInteger{0});
    }
    // contentSize width is the table's own width; its height is the total of everything placed.
    self->contentSize = {width, y};
}

// Declared early because loadData and showDeleteConfirmation close a swipe before the definition
// below.
void endSwipe(UITableViewObject* self);

// Full rebuild: ends any swipe, detaches the headers, recycles every cell and clears the
// selection, then asks the data source again. Heights for all rows are gathered before any cell is
// requested. Every row then gets a cell, not only the rows on screen.
void loadData(UITableViewObject* self) {
    // Cleared first so that table queries made from inside data source calls do not start a nested
    // reload.
    self->needsReload = false;
    if (self->swipedRow)
        endSwipe(self);
    removeHeaders(self);
    for (auto& s : self->sections)
        for (const Ref<>& c : s.cells)
            recycle(self, c);
    self->sections.clear();
    self->selectedRow.reset();
    NSInteger count = sectionCountFromSource(self);
    // A negative section count is clamped to zero, and the loops below then do not run.
    self->sections.resize(static_cast<std::size_t>(std::max<NSInteger>(0, count)));
    for (NSInteger s = 0; s < count; ++s) {
        auto& sec = self->sections[static_cast<std::size_t>(s)];
        sec.headerView = headerFor(self, s, sec.headerHeight);
        NSInteger rows = rowCountFromSource(self, s);
        for (NSInteger r = 0; r < rows; ++r)
            sec.rowHeights.push_back(rowHeightFromDelegate(self, {s, r}));
    }
    for (NSInteger s = 0; s < count; ++s)
        for (NSInteger r = 0;
             r < static_cast<NSInteger>(self->sections[static_cast<std::size_t>(s)].rowHeights.size()); ++r)
            self->sections[static_cast<std::size_t>(s)].cells.push_back(cellFromSource(self, {s, r}));
    layoutContent(self);
}

// True only when both section and row fall inside the loaded arrays; negatives are rejected.
bool validRow(UITableViewObject* self, RowPath p) {
    return p.section >= 0 && p.section < static_cast<NSInteger>(self->sections.size()) && p.row >= 0 &&
           p.row < static_cast<NSInteger>(self->sections[static_cast<std::size_t>(p.section)].cells.size());
}

// Gives nil for any path outside the loaded rows.
Ref<> cellAt(UITableViewObject* self, RowPath p) {
    return validRow(self, p)
               ? self->sections[static_cast<std::size_t>(p.section)].cells[static_cast<std::size_t>(p.row)]
               : nullptr;
}

// Hit-tests cell frames in table coordinates, and the first match wins. Points over headers or
// empty space give no row.
std::optional<RowPath> rowAtPoint(UITableViewObject* self, CGPoint p) {
    for (std::size_t s = 0; s < self->sections.size(); ++s)
        for (std::size_t r = 0; r < self->sections[s].cells.size(); ++r)
            if (auto* v = asView(self->sections[s].cells[r].get()); v && CGRectContainsPoint(v->frame, p))
                return RowPath{static_cast<NSInteger>(s), static_cast<NSInteger>(r)};
    return std::nullopt;
}

// Rows are editable unless the data source says otherwise.
bool canEditRow(UITableViewObject* self, RowPath p) {
    if (Ref<> ds = answering(self->dataSource, OBJC_SEL("tableView:canEditRowAtIndexPath:")))
        return objc::send<bool>(ds, OBJC_SEL("tableView:canEditRowAtIndexPath:"), self, pathObject(p).get());
    return true;
}

// The editing style is delete unless the delegate says otherwise.
NSInteger editingStyle(UITableViewObject* self, RowPath p) {
    if (Ref<> d = answering(self->delegate, OBJC_SEL("tableView:editingStyleForRowAtIndexPath:")))
        return objc::send<NSInteger>(d, OBJC_SEL("tableView:editingStyleForRowAtIndexPath:"), self,
                                     pathObject(p).get());
    return UITableViewCellEditingStyleDelete;
}

// Sends a table-and-index-path message only if the delegate is alive and implements it.
void tellDelegate(UITableViewObject* self, SEL sel, RowPath p) {
    if (Ref<> d = answering(self->delegate, sel))
        objc::send<void>(d, sel, self, pathObject(p).get());
}

// Sent without a responds check. The swipe path checks commitEditingStyle before it shows a
// confirmation.
void commitEditing(UITableViewObject* self, NSInteger style, RowPath p) {
    Ref<> ds = self->dataSource.lock();
    objc::send<void>(ds, OBJC_SEL("tableView:commitEditingStyle:forRowAtIndexPath:"), self, style,
                     pathObject(p).get());
}

// Shows the delete button on one row. Any other swiped row is closed first, so at most one row is
// in the swiped state. willBeginEditing goes to the delegate only outside table-wide editing mode.
void showDeleteConfirmation(UITableViewObject* self, RowPath p) {
    if (self->swipedRow)
        endSwipe(self);
    Ref<> cellRef = cellAt(self, p);
    auto* cell = asCell(cellRef.get());
    if (!cell)
        return;
    if (!self->editing)
        tellDelegate(self, OBJC_SEL("tableView:willBeginEditingRowAtIndexPath:"), p);
    self->swipedRow = p;
    objc::send<void>(cell, OBJC_SEL("willTransitionToState:"),
                     UITableViewCellStateShowingDeleteConfirmationMask);
    cell->showingDeleteConfirmation = true;
    Ref<> title = ns::str("Delete");
    SEL titleSel = OBJC_SEL("tableView:titleForDeleteConfirmationButtonForRowAtIndexPath:");
    // A nil title from the delegate keeps Delete.
    if (Ref<> d = answering(self->delegate, titleSel))
        if (Ref<> t = objc::send<Ref<>>(d, titleSel, self, pathObject(p).get()))
            title = t;
    Ref<> button = allocInitWithFrame("UITableViewCellDeleteConfirmationButton", CGRectZero);
    objc::send<void>(button, OBJC_SEL("setTitle:forState:"), title.get(), UIControlStateNormal);
    objc::send<void>(button, OBJC_SEL("setBackgroundColor:"), makeColor(1, 0.231, 0.188, 1).get());
    // The button is at least 82 wide, or else the title width plus 30: a title measured at 70
    // gives 100. It is pinned to the cell's right edge at the cell's full height.
    double width = std::max(82.0, estimatedTextSize(text16Of(title), 15).width + 30);
    asView(button.get())->frame = {{cell->frame.size.width - width, 0}, {width, cell->frame.size.height}};
    objc::send<void>(button, OBJC_SEL("addTarget:action:forControlEvents:"), self,
                     OBJC_SEL("_deleteConfirmationTapped:"), UIControlEventTouchUpInside);
    cell->deleteConfirmationButton = button;
    objc::send<void>(cell, OBJC_SEL("addSubview:"), button.get());
    objc::send<void>(cell, OBJC_SEL("didTransitionToState:"),
                     UITableViewCellStateShowingDeleteConfirmationMask);
    markNeedsLayout(cell);
}

// Clears swipedRow before touching the cell, so a re-entrant call returns early. The cell goes
// back to the edit-control state when the table is editing, and to default otherwise.
// didEndEditing goes out only outside editing mode, matching willBeginEditing.
void endSwipe(UITableViewObject* self) {
    if (!self->swipedRow)
        return;
    RowPath p = *self->swipedRow;
    self->swipedRow.reset();
    Ref<> cellRef = cellAt(self, p);
    auto* cell = asCell(cellRef.get());
    NSUInteger state =
        self->editing ? UITableViewCellStateShowingEditControlMask : UITableViewCellStateDefaultMask;
    if (cell && cell->showingDeleteConfirmation) {
        objc::send<void>(cell, OBJC_SEL("willTransitionToState:"), state);
        cell->showingDeleteConfirmation = false;
        if (auto* b = asView(cell->deleteConfirmationButton.get()); b && b->superview == cell)
            objc::send<void>(b, OBJC_SEL("removeFromSuperview"));
        cell->deleteConfirmationButton = nullptr;
        objc::send<void>(cell, OBJC_SEL("didTransitionToState:"), state);
        markNeedsLayout(cell);
    }
    if (!self->editing)
        tellDelegate(self, OBJC_SEL("tableView:didEndEditingRowAtIndexPath:"), p);
}

// While editing, adds a 38-wide edit control to each cell whose row is editable with a style other
// than none, and removes it from every other cell. Run outside editing mode, it removes all
// controls.
void updateEditControls(UITableViewObject* self) {
    for (std::size_t s = 0; s < self->sections.size(); ++s)
        for (std::size_t r = 0; r < self->sections[s].cells.size(); ++r) {
            auto* cell = asCell(self->sections[s].cells[r].get());
            if (!cell)
                continue;
            RowPath p{static_cast<NSInteger>(s), static_cast<NSInteger>(r)};
            bool wants = self->editing && canEditRow(self, p) &&
                         editingStyle(self, p) != UITableViewCellEditingStyleNone;
            if (wants && !cell->editControl) {
                cell->editControl = allocInitWithFrame("UITableViewCellEditControl",
                                                       CGRect{{0, 0}, {38, cell->frame.size.height}});
                objc::send<void>(cell->editControl, OBJC_SEL("addTarget:action:forControlEvents:"), self,
                                 OBJC_SEL("_editControlTapped:"), UIControlEventTouchUpInside);
                objc::send<void>(cell, OBJC_SEL("addSubview:"), cell->editControl.get());
            } else if (!wants && cell->editControl) {
                objc::send<void>(cell->editControl, OBJC_SEL("removeFromSuperview"));
                cell->editControl = nullptr;
            }
            markNeedsLayout(cell);
        }
}

// fromTouch decides whether the delegate is involved. willSelect may redirect to another row or
// return nil to cancel, and only touch selections send didDeselect and didSelect. A redirected
// path outside the table cancels the selection.
void selectRow(UITableViewObject* self, RowPath p, bool fromTouch) {
    Ref<> path = pathObject(p);
    if (fromTouch) {
        SEL will = OBJC_SEL("tableView:willSelectRowAtIndexPath:");
        if (Ref<> d = answering(self->delegate, will)) {
            Ref<> chosen = objc::send<Ref<>>(d, will, self, path.get());
            if (!chosen)
                return;
            p = pathOf(chosen);
            path = chosen;
            if (!validRow(self, p))
                return;
        }
    }
    // Selecting the row that is already selected only sets it selected again. A different row
    // deselects the old row first.
    if (self->selectedRow && !(*self->selectedRow == p)) {
        RowPath old = *self->selectedRow;
        self->selectedRow.reset();
        if (Ref<> c = cellAt(self, old))
            objc::send<void>(c, OBJC_SEL("setSelected:animated:"), false, false);
        if (fromTouch)
            tellDelegate(self, OBJC_SEL("tableView:didDeselectRowAtIndexPath:"), old);
    }
    self->selectedRow = p;
    if (Ref<> c = cellAt(self, p))
        objc::send<void>(c, OBJC_SEL("setSelected:animated:"), true, false);
    if (fromTouch)
        tellDelegate(self, OBJC_SEL("tableView:didSelectRowAtIndexPath:"), p);
}

// Converts an array of index paths into RowPaths in array order, keeping duplicates.
std::vector<RowPath> pathsOf(id array) {
    std::vector<RowPath> out;
    for (const Ref<>& p : ns::items(array))
        out.push_back(pathOf(p));
    return out;
}

// Applies deletions, insertions and reloads of rows (paths of deletions and reloads before the
// update, of insertions after it) once the data source's counts agree with them.
void applyRowUpdates(UITableViewObject* self, std::vector<RowPath> deletes, std::vector<RowPath> inserts,
                     std::vector<RowPath> reloads) {
    // A pending reload makes row patching pointless, so a full load replaces it and the checks
    // below are skipped.
    if (self->needsReload) {
        loadData(self);
        return;
    }
    if (self->swipedRow)
        endSwipe(self);
    NSInteger sectionCount = sectionCountFromSource(self);
    // Section counts must match what is loaded; this path cannot add or remove sections.
    if (sectionCount != static_cast<NSInteger>(self->sections.size()))
        throw objc::Crash(
            "Invalid update: invalid number of sections. The number of sections contained in the table "
            "view after the update (" +
            std::to_string(sectionCount) +
            ") must be equal to the number of sections contained in the table view before the update (" +
            std::to_string(self->sections.size()) + ")");
    for (NSInteger s = 0; s < sectionCount; ++s) {
        auto& sec = self->sections[static_cast<std::size_t>(s)];
        // Counts distinct rows per section, so a row listed twice counts once.
        auto count = [s](const std::vector<RowPath>& v) {
            std::set<NSInteger> rows;
            for (const RowPath& p : v)
                if (p.section == s)
                    rows.insert(p.row);
            return static_cast<NSInteger>(rows.size());
        };
        NSInteger before = static_cast<NSInteger>(sec.cells.size());
        NSInteger deleted = count(deletes), inserted = count(inserts);
        NSInteger after = rowCountFromSource(self, s);
        // For example, 5 rows with 2 deleted and 1 inserted require the data source to report 4
        // now, or the update throws.
        if (after != before - deleted + inserted)
            throw objc::Crash(
                "Invalid update: invalid number of rows in section " + std::to_string(s) +
                ".  The number of rows contained in an existing section after the update (" +
                std::to_string(after) +
                ") must be equal to the number of rows contained in that section before the update (" +
                std::to_string(before) +
                "), plus or minus the number of rows inserted or deleted from "
                "that section (" +
                std::to_string(inserted) + " inserted, " + std::to_string(deleted) + " deleted)");
        // Only deletions are range-checked. An insert index past the end is clamped when it is
        // placed.
        for (const RowPath& p : deletes)
            if (p.section == s && (p.row < 0 || p.row >= before))
                throw objc::Crash("attempt to delete row " + std::to_string(p.row) + " from section " +
                                  std::to_string(s) + " which only contains " + std::to_string(before) +
                                  " rows before the update");
    }
    for (NSInteger s = 0; s < sectionCount; ++s) {
        auto& sec = self->sections[static_cast<std::size_t>(s)];
        std::set<NSInteger> gone, fresh, redo;
        for (const RowPath& p : deletes)
            if (p.section == s)
                gone.insert(p.row);
        for (const RowPath& p : inserts)
            if (p.section == s)
                fresh.insert(p.row);
        // Reloads of rows that are also being deleted are ignored.
        for (const RowPath& p : reloads)
            if (p.section == s && !gone.count(p.row))
                redo.insert(p.row);
        if (gone.empty() && fresh.empty() && redo.empty())
            continue;
        // Survivors keep their cells (reloaded ones are asked anew); new rows get new cells.
        std::vector<Ref<>> kept;
        std::vector<bool> keptNeedsCell;
        // Walks the old rows. Deleted rows are recycled and dropped, reloaded rows are recycled
        // and leave an empty slot marked for a new cell, and the rest keep their cell.
        for (NSInteger r = 0; r < static_cast<NSInteger>(sec.cells.size()); ++r) {
            if (gone.count(r)) {
                recycle(self, sec.cells[static_cast<std::size_t>(r)]);
                continue;
            }
            if (redo.count(r))
                recycle(self, sec.cells[static_cast<std::size_t>(r)]);
            kept.push_back(redo.count(r) ? nullptr : sec.cells[static_cast<std::size_t>(r)]);
            keptNeedsCell.push_back(redo.count(r) > 0);
        }
        // Inserts go in ascending row order, taken from the set, into the list left after
        // deletions, so each row number is its final index. Rows 1 and 3 inserted into [a,b,c]
        // give [a,new,b,new,c].
        for (NSInteger row : fresh) {
            auto at = static_cast<std::size_t>(std::min<NSInteger>(row, static_cast<NSInteger>(kept.size())));
            kept.insert(kept.begin() + static_cast<std::ptrdiff_t>(at), nullptr);
            keptNeedsCell.insert(keptNeedsCell.begin() + static_cast<std::ptrdiff_t>(at), true);
        }
        sec.cells = kept;
        // Every height in a changed section is asked for again, because rows may have shifted.
        sec.rowHeights.assign(kept.size(), self->rowHeight);
        for (std::size_t r = 0; r < kept.size(); ++r)
            sec.rowHeights[r] = rowHeightFromDelegate(self, {s, static_cast<NSInteger>(r)});
        // New cells are requested only after all heights are set, and each with its final path.
        for (std::size_t r = 0; r < kept.size(); ++r)
            if (keptNeedsCell[r])
                sec.cells[r] = cellFromSource(self, {s, static_cast<NSInteger>(r)});
    }
    // A selected row that appears among the deletions loses the selection.
    if (self->selectedRow)
        for (const RowPath& p : deletes)
            if (p == *self->selectedRow)
                self->selectedRow.reset();
    layoutContent(self);
    // In editing mode the new cells get their edit controls as well.
    if (self->editing)
        updateEditControls(self);
}

} // namespace

// The public entry points below reload first, so callers see sections that match the data source.
void reloadTableIfNeeded(UITableViewObject* table) {
    if (table->needsReload)
        loadData(table);
}

Ref<> tableCellAt(UITableViewObject* table, NSInteger section, NSInteger row) {
    reloadTableIfNeeded(table);
    return cellAt(table, {section, row});
}

// Linear search by cell identity. Gives nothing when the cell is not in the table.
std::optional<RowPath> tableRowOfCell(UITableViewObject* table, id cell) {
    reloadTableIfNeeded(table);
    for (std::size_t s = 0; s < table->sections.size(); ++s)
        for (std::size_t r = 0; r < table->sections[s].cells.size(); ++r)
            if (table->sections[s].cells[r].get() == cell)
                return RowPath{static_cast<NSInteger>(s), static_cast<NSInteger>(r)};
    return std::nullopt;
}

// Returns a zero rect for a path with no cell.
CGRect tableRowRect(UITableViewObject* table, NSInteger section, NSInteger row) {
    Ref<> cell = tableCellAt(table, section, row);
    auto* v = asView(cell.get());
    return v ? v->frame : CGRectZero;
}

// Registers two plain button subclasses for the delete confirmation and the edit control, then
// UITableView with all its methods.
void installTableViewClasses(Runtime& rt) {
    ClassBuilder confirm(rt, "UITableViewCellDeleteConfirmationButton", "UIButton");
    confirm.build();
    ClassBuilder editControl(rt, "UITableViewCellEditControl", "UIButton");
    editControl.build();

    ClassBuilder b(rt, "UITableView", "UIScrollView");
    b.native<UITableViewObject>();
    // initWithFrame: uses the plain style.
    b.method("initWithFrame:", [](UITableViewObject* self, SEL, CGRect frame) {
        return objc::send<Ref<>>(self, OBJC_SEL("initWithFrame:style:"), frame, UITableViewStylePlain);
    });
    b.method("initWithFrame:style:", [](UITableViewObject* self, SEL, CGRect frame, NSInteger style) {
        // Sends initWithFrame: to the superclass directly. Sending it to self would reach this
        // class's own initWithFrame:, which calls back into this method.
        Ref<> me = objc::sendSuper<Ref<>>(classNamed("UITableView"), self, OBJC_SEL("initWithFrame:"), frame);
        self->style = style;
        self->backgroundColor =
            style == UITableViewStyleGrouped
                ? objc::send<Ref<>>(classNamed("UIColor"), OBJC_SEL("groupTableViewBackgroundColor"))
                : makeColor(1, 1, 1, 1);
        // Grouped tables use 10 for both the header and footer heights.
        if (style == UITableViewStyleGrouped)
            self->sectionHeaderHeight = self->sectionFooterHeight = 10;
        // Swipe-to-delete is a swipe to the left, recognised by the table itself.
        Ref<> recognizer = objc::send<Ref<>>(classNamed("UISwipeGestureRecognizer"), OBJC_SEL("alloc"));
        recognizer = objc::send<Ref<>>(recognizer, OBJC_SEL("initWithTarget:action:"), self,
                                       OBJC_SEL("_swipeToDelete:"));
        objc::send<void>(recognizer, OBJC_SEL("setDirection:"), UISwipeGestureRecognizerDirectionLeft);
        self->swipeRecognizer = recognizer;
        objc::send<void>(self, OBJC_SEL("addGestureRecognizer:"), recognizer.get());
        return me;
    });
    b.method("style", [](UITableViewObject* self, SEL) { return self->style; });
    b.method("dataSource", [](UITableViewObject* self, SEL) { return self->dataSource.lock(); });
    // No reload happens here; the next layout or query performs it.
    b.method("setDataSource:", [](UITableViewObject* self, SEL, id ds) {
        self->dataSource = ds;
        self->needsReload = true;
        markNeedsLayout(self);
    });
    b.method("setDelegate:", [](UITableViewObject* self, SEL, id d) {
        self->delegate = d;
        self->needsReload = true;
        markNeedsLayout(self);
    });
    b.method("rowHeight", [](UITableViewObject* self, SEL) -> CGFloat { return self->rowHeight; });
    // A new row height reaches the rows only through the deferred reload.
    b.method("setRowHeight:", [](UITableViewObject* self, SEL, CGFloat h) {
        self->rowHeight = h;
        self->needsReload = true;
        markNeedsLayout(self);
    });
    b.method("sectionHeaderHeight",
             [](UITableViewObject* self, SEL) -> CGFloat { return self->sectionHeaderHeight; });
    // Header and footer height changes do not set needsReload; they take effect at the next full
    // reload.
    b.method("setSectionHeaderHeight:",
             [](UITableViewObject* self, SEL, CGFloat h) { self->sectionHeaderHeight = h; });
    b.method("sectionFooterHeight",
             [](UITableViewObject* self, SEL) -> CGFloat { return self->sectionFooterHeight; });
    b.method("setSectionFooterHeight:",
             [](UITableViewObject* self, SEL, CGFloat h) { self->sectionFooterHeight = h; });
    b.method("separatorStyle", [](UITableViewObject* self, SEL) { return self->separatorStyle; });
    b.method("setSeparatorStyle:",
             [](UITableViewObject* self, SEL, NSInteger s) { self->separatorStyle = s; });
    b.method("separatorColor", [](UITableViewObject* self, SEL) { return self->separatorColor; });
    b.method("setSeparatorColor:", [](UITableViewObject* self, SEL, id c) { self->separatorColor = c; });
    b.method("backgroundView", [](UITableViewObject* self, SEL) { return self->backgroundView; });
    // Laid out at once so the new background view is placed without waiting for a layout pass.
    b.method("setBackgroundView:", [](UITableViewObject* self, SEL, id view) {
        if (auto* old = asView(self->backgroundView.get()); old && old->superview == self)
            objc::send<void>(old, OBJC_SEL("removeFromSuperview"));
        self->backgroundView = view;
        markNeedsLayout(self);
        layoutContent(self);
    });
    b.method("tableHeaderView", [](UITableViewObject* self, SEL) { return self->tableHeaderView; });
    // Replaces the header and reflows the content right away. The old header is removed only if it
    // is still inside this table.
    b.method("setTableHeaderView:", [](UITableViewObject* self, SEL, id view) {
        if (auto* old = asView(self->tableHeaderView.get()); old && old->superview == self)
            objc::send<void>(old, OBJC_SEL("removeFromSuperview"));
        self->tableHeaderView = view;
        layoutContent(self);
    });
    b.method("tableFooterView", [](UITableViewObject* self, SEL) { return self->tableFooterView; });
    b.method("setTableFooterView:", [](UITableViewObject* self, SEL, id view) {
        if (auto* old = asView(self->tableFooterView.get()); old && old->superview == self)
            objc::send<void>(old, OBJC_SEL("removeFromSuperview"));
        self->tableFooterView = view;
        layoutContent(self);
    });
    b.method("allowsSelection", [](UITableViewObject* self, SEL) -> BOOL { return self->allowsSelection; });
    b.method("setAllowsSelection:", [](UITableViewObject* self, SEL, BOOL v) { self->allowsSelection = v; });
    b.method("allowsSelectionDuringEditing",
             [](UITableViewObject* self, SEL) -> BOOL { return self->allowsSelectionDuringEditing; });
    b.method("setAllowsSelectionDuringEditing:",
             [](UITableViewObject* self, SEL, BOOL v) { self->allowsSelectionDuringEditing = v; });
    if (isIOS7()) {
        b.method("separatorInset", [](UITableViewObject*, SEL) { return CGSize{15, 0}; });
    }

    // ---- data -----------------------------------------------------------------------------------
    b.method("reloadData", [](UITableViewObject* self, SEL) {
        // Sets the flag, then loads at once, so the reload finishes before this returns.
        self->needsReload = true;
        loadData(self);
    });
    b.method("numberOfSections", [](UITableViewObject* self, SEL) -> NSInteger {
        reloadTableIfNeeded(self);
        return static_cast<NSInteger>(self->sections.size());
    });
    // A section outside the loaded range reports 0 rows.
    b.method("numberOfRowsInSection:", [](UITableViewObject* self, SEL, NSInteger section) -> NSInteger {
        reloadTableIfNeeded(self);
        if (section < 0 || section >= static_cast<NSInteger>(self->sections.size()))
            return 0;
        return static_cast<NSInteger>(self->sections[static_cast<std::size_t>(section)].cells.size());
    });
    b.method("cellForRowAtIndexPath:", [](UITableViewObject* self, SEL, id path) {
        return tableCellAt(self, indexPathSection(path), indexPathRow(path));
    });
    b.method("indexPathForCell:", [](UITableViewObject* self, SEL, id cell) -> Ref<> {
        auto p = tableRowOfCell(self, cell);
        return p ? pathObject(*p) : nullptr;
    });
    b.method("indexPathForRowAtPoint:", [](UITableViewObject* self, SEL, CGPoint point) -> Ref<> {
        reloadTableIfNeeded(self);
        auto p = rowAtPoint(self, point);
        return p ? pathObject(*p) : nullptr;
    });
    b.method("rectForRowAtIndexPath:", [](UITableViewObject* self, SEL, id path) {
        return tableRowRect(self, indexPathSection(path), indexPathRow(path));
    });
    // Includes every row's cell, because every row has a cell, not only those on screen.
    b.method("visibleCells", [](UITableViewObject* self, SEL) {
        reloadTableIfNeeded(self);
        std::vector<Ref<>> cells;
        for (auto& s : self->sections)
            cells.insert(cells.end(), s.cells.begin(), s.cells.end());
        return Ref<>(ns::makeArray(cells));
    });
    // Lists every loaded row, section by section.
    b.method("indexPathsForVisibleRows", [](UITableViewObject* self, SEL) {
        reloadTableIfNeeded(self);
        std::vector<Ref<>> paths;
        for (std::size_t s = 0; s < self->sections.size(); ++s)
            for (std::size_t r = 0; r < self->sections[s].cells.size(); ++r)
                paths.push_back(pathObject({static_cast<NSInteger>(s), static_cast<NSInteger>(r)}));
        return Ref<>(ns::makeArray(paths));
    });
    // Reuses the most recently pooled cell for the identifier after sending it prepareForReuse.
    // Otherwise it makes a new default-style cell from a registered class, and otherwise it
    // returns nil.
    b.method("dequeueReusableCellWithIdentifier:", [](UITableViewObject* self, SEL, id identifier) -> Ref<> {
        std::string key = textOf(identifier);
        auto& pool = self->reusableCells[key];
        if (!pool.empty()) {
            Ref<> cell = pool.back();
            pool.pop_back();
            objc::send<void>(cell, OBJC_SEL("prepareForReuse"));
            return cell;
        }
        if (auto it = self->registeredCellClasses.find(key); it != self->registeredCellClasses.end()) {
            Ref<> cell = objc::send<Ref<>>(it->second, OBJC_SEL("alloc"));
            return objc::send<Ref<>>(cell, OBJC_SEL("initWithStyle:reuseIdentifier:"),
                                     UITableViewCellStyleDefault, identifier);
        }
        return nullptr;
    });
    // The index path is ignored. This variant throws when neither the pool nor a registered class
    // yields a cell.
    b.method("dequeueReusableCellWithIdentifier:forIndexPath:", [](UITableViewObject* self, SEL,
                                                                   id identifier, id) {
        std::string key = textOf(identifier);
        Ref<> cell = objc::send<Ref<>>(self, OBJC_SEL("dequeueReusableCellWithIdentifier:"), identifier);
        if (!cell)
            throw objc::Crash("unable to dequeue a cell with identifier " + key +
                              " - must register a nib or a class for the identifier");
        return cell;
    });
    b.method("registerClass:forCellReuseIdentifier:",
             [](UITableViewObject* self, SEL, Class cls, id identifier) {
                 // Registering Nil removes the identifier's class.
                 if (cls)
                     self->registeredCellClasses[textOf(identifier)] = cls;
                 else
                     self->registeredCellClasses.erase(textOf(identifier));
             });

    // ---- updates --------------------------------------------------------------------------------
    b.method("beginUpdates", [](UITableViewObject* self, SEL) {
        // Nested begin and end pairs are allowed. Only the outermost begin clears pending and only
        // the outermost end applies it, so begin, begin, delete, end, end applies once, at the
        // last end.
        if (self->updateDepth++ == 0)
            self->pending = {};
    });
    b.method("endUpdates", [](UITableViewObject* self, SEL) {
        // An endUpdates without a matching begin is ignored.
        if (self->updateDepth == 0 || --self->updateDepth > 0)
            return;
        // Moved out and reset before applying, so updates started during the apply begin from an
        // empty batch.
        UITableViewObject::PendingUpdates p = std::move(self->pending);
        self->pending = {};
        applyRowUpdates(self, p.deletes, p.inserts, p.reloads);
    });
    // which picks the list: 0 for deletes, 1 for inserts, 2 for reloads. Inside a batch the paths
    // are collected; outside one they apply at once. The animation argument is ignored.
    auto rowUpdate = [](int which) {
        return [which](UITableViewObject* self, SEL, id paths, NSInteger) {
            std::vector<RowPath> list = pathsOf(paths);
            if (self->updateDepth > 0) {
                auto& p = self->pending;
                auto& target = which == 0 ? p.deletes : which == 1 ? p.inserts : p.reloads;
                target.insert(target.end(), list.begin(), list.end());
                return;
            }
            applyRowUpdates(self, which == 0 ? list : std::vector<RowPath>{},
                            which == 1 ? list : std::vector<RowPath>{},
                            which == 2 ? list : std::vector<RowPath>{});
        };
    };
    b.method("deleteRowsAtIndexPaths:withRowAnimation:", rowUpdate(0));
    b.method("insertRowsAtIndexPaths:withRowAnimation:", rowUpdate(1));
    b.method("reloadRowsAtIndexPaths:withRowAnimation:", rowUpdate(2));
    // Section changes take the index set the platform passes and reload the whole table.
    for (const char* sel : {"reloadSections:withRowAnimation:", "insertSections:withRowAnimation:",
                            "deleteSections:withRowAnimation:"}) {
        // The section index set is ignored and the whole table is reloaded at once.
        b.method(sel, [](UITableViewObject* self, SEL, id, NSInteger) {
            self->needsReload = true;
            loadData(self);
        });
    }

    // ---- selection ------------------------------------------------------------------------------
    b.method("indexPathForSelectedRow", [](UITableViewObject* self, SEL) -> Ref<> {
        // Reads the stored selection without reloading first.
        return self->selectedRow ? pathObject(*self->selectedRow) : nullptr;
    });
    b.method("selectRowAtIndexPath:animated:scrollPosition:",
             [](UITableViewObject* self, SEL, id path, BOOL, NSInteger) {
                 reloadTableIfNeeded(self);
                 // A nil path deselects the current row without telling the delegate.
                 if (!path) {
                     if (self->selectedRow)
                         objc::send<void>(self, OBJC_SEL("deselectRowAtIndexPath:animated:"),
                                          pathObject(*self->selectedRow).get(), false);
                     return;
                 }
                 RowPath p = pathOf(path);
                 // Invalid paths are ignored, and programmatic selection sends no delegate
                 // messages.
                 if (validRow(self, p))
                     selectRow(self, p, false);
             });
    b.method("deselectRowAtIndexPath:animated:", [](UITableViewObject* self, SEL, id path, BOOL) {
        // Only the currently selected path can be deselected. Any other path, or nil, does
        // nothing, and the delegate is not told.
        if (!path || !self->selectedRow || !(*self->selectedRow == pathOf(path)))
            return;
        RowPath p = *self->selectedRow;
        self->selectedRow.reset();
        if (Ref<> c = cellAt(self, p))
            objc::send<void>(c, OBJC_SEL("setSelected:animated:"), false, false);
    });
    b.method("scrollToRowAtIndexPath:atScrollPosition:animated:",
             [](UITableViewObject* self, SEL, id path, NSInteger, BOOL) {
                 // For an invalid row the rect is zero.
                 CGRect r = tableRowRect(self, indexPathSection(path), indexPathRow(path));
                 scrollRectToVisible(self, r);
             });

    // ---- editing --------------------------------------------------------------------------------
    b.method("isEditing", [](UITableViewObject* self, SEL) -> BOOL { return self->editing; });
    b.method("setEditing:", [](UITableViewObject* self, SEL, BOOL v) {
        objc::send<void>(self, OBJC_SEL("setEditing:animated:"), v, false);
    });
    // Ends any swipe even when the editing flag does not change; setting the same value then
    // returns early. Each cell gets setEditing:animated: before edit controls are added or
    // removed.
    b.method("setEditing:animated:", [](UITableViewObject* self, SEL, BOOL editing, BOOL animated) {
        if (self->swipedRow)
            endSwipe(self);
        if (self->editing == editing)
            return;
        self->editing = editing;
        reloadTableIfNeeded(self);
        for (auto& s : self->sections)
            for (const Ref<>& c : s.cells)
                objc::send<void>(c, OBJC_SEL("setEditing:animated:"), editing, animated);
        updateEditControls(self);
    });

    // ---- layout and touches ---------------------------------------------------------------------
    b.method("layoutSubviews", [](UITableViewObject* self, SEL) {
        // Layout both performs deferred reloads and places the content, so markNeedsLayout after a
        // data change is enough to refresh.
        if (self->needsReload)
            loadData(self);
        else
            layoutContent(self);
    });
    // While a row shows its delete button, a tap on any cell only dismisses the button.
    b.method("_cellTapped:", [](UITableViewObject* self, SEL, id cell) {
        if (self->swipedRow) {
            endSwipe(self);
            return;
        }
        // Taps are ignored when selection is off, and during editing unless selection is allowed
        // while editing.
        if (!self->allowsSelection || (self->editing && !self->allowsSelectionDuringEditing))
            return;
        if (auto p = tableRowOfCell(self, cell))
            selectRow(self, *p, true);
    });
    b.method("_accessoryButtonTappedForCell:", [](UITableViewObject* self, SEL, id cell) {
        if (auto p = tableRowOfCell(self, cell))
            tellDelegate(self, OBJC_SEL("tableView:accessoryButtonTappedForRowWithIndexPath:"), *p);
    });
    // A swipe offers delete only outside editing mode, on the row under the gesture's location,
    // when the data source can commit edits and the row is editable with the delete style.
    b.method("_swipeToDelete:", [](UITableViewObject* self, SEL, id recognizer) {
        if (self->editing)
            return;
        reloadTableIfNeeded(self);
        auto* g = objc::native_cast<UIGestureRecognizerObject>(recognizer);
        auto p = g ? rowAtPoint(self, g->location) : std::nullopt;
        if (!p)
            return;
        if (!answering(self->dataSource, OBJC_SEL("tableView:commitEditingStyle:forRowAtIndexPath:")))
            return;
        if (!canEditRow(self, *p) || editingStyle(self, *p) != UITableViewCellEditingStyleDelete)
            return;
        showDeleteConfirmation(self, *p);
    });
    b.method("_deleteConfirmationTapped:", [](UITableViewObject* self, SEL, id button) {
        // Uses the swiped row if there is one; otherwise walks up from the button to the cell that
        // contains it.
        std::optional<RowPath> row = self->swipedRow;
        if (!row)
            for (UIViewObject* v = asView(button); v; v = v->superview)
                if (asCell(v)) {
                    row = tableRowOfCell(self, v);
                    break;
                }
        if (!row)
            return;
        // Keeps the table alive while the data source commits, which may delete rows or reload.
        Ref<> keep(self);
        commitEditing(self, UITableViewCellEditingStyleDelete, *row);
        // The commit may already have ended the swipe, for example through a row update, so the
        // swipe is ended here only if the same row is still swiped.
        if (self->swipedRow && *self->swipedRow == *row)
            endSwipe(self);
    });
    b.method("_editControlTapped:", [](UITableViewObject* self, SEL, id control) {
        // Walks up to the nearest cell ancestor. The insert style commits at once; the delete
        // style first shows the confirmation button.
        for (UIViewObject* v = asView(control); v; v = v->superview) {
            if (!asCell(v))
                continue;
            auto p = tableRowOfCell(self, v);
            if (!p)
                return;
            NSInteger style = editingStyle(self, *p);
            if (style == UITableViewCellEditingStyleInsert)
                commitEditing(self, style, *p);
            else if (style == UITableViewCellEditingStyleDelete)
                showDeleteConfirmation(self, *p);
            return;
        }
    });
    b.build();
}

} // namespace uikit
