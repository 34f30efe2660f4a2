#pragma once
// UITableView: rows from its data source, heights and headers from its delegate, cells reused
// by identifier; every row has a cell (there is no tiling). The data is (re)loaded lazily: at
// the table's next layout, or when something asks for it. Updates (delete, insert and reload
// of rows) are checked against the data source's new counts as on the platform, which ends
// the process on an inconsistent update. Swipe-to-delete (a swipe to the left over a row) asks
// the data source and delegate as the platform does, shows the cell's delete confirmation
// button, and commits the deletion when it is tapped. A tap on a row selects it.
#include "uikit/ui_scroll_view.h"

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace uikit {

struct UITableViewObject : UIScrollViewObject {
    struct RowPath {
        objc::NSInteger section = 0, row = 0;
        friend bool operator==(const RowPath&, const RowPath&) = default;
    };
    struct Section {
        objc::Ref<> headerView;
        double headerHeight = 0;
        std::vector<double> rowHeights;
        std::vector<objc::Ref<>> cells;
    };
    objc::NSInteger style = 0;
    objc::Weak<> dataSource; // not owned; the delegate is the scroll view's
    double rowHeight = 44;
    double sectionHeaderHeight = 22;
    double sectionFooterHeight = 22;
    objc::NSInteger separatorStyle = 1;
    objc::Ref<> separatorColor;
    objc::Ref<> backgroundView;
    objc::Ref<> tableHeaderView;
    objc::Ref<> tableFooterView;
    bool editing = false;
    bool allowsSelection = true;
    bool allowsSelectionDuringEditing = false;
    bool needsReload = true;
    int updateDepth = 0; // beginUpdates / endUpdates
    struct PendingUpdates {
        std::vector<RowPath> deletes, inserts, reloads;
    } pending; // collected between beginUpdates and endUpdates
    std::vector<Section> sections;
    std::map<std::string, std::vector<objc::Ref<>>> reusableCells;
    std::map<std::string, objc::Class> registeredCellClasses;
    std::optional<RowPath> selectedRow;
    std::optional<RowPath> swipedRow; // the row showing its delete confirmation
    objc::Ref<> swipeRecognizer;
};

inline UITableViewObject* asTableView(objc::id obj) {
    return objc::native_cast<UITableViewObject>(obj);
}

// Loads the table's data when it is due.
void reloadTableIfNeeded(UITableViewObject* table);
// The cell at a row (loading the data first); nil when there is none.
objc::Ref<> tableCellAt(UITableViewObject* table, objc::NSInteger section, objc::NSInteger row);
// The row of a cell of the table.
std::optional<UITableViewObject::RowPath> tableRowOfCell(UITableViewObject* table, objc::id cell);
// The rectangle of a row in the table's content coordinates.
CGRect tableRowRect(UITableViewObject* table, objc::NSInteger section, objc::NSInteger row);

void installTableViewClasses(objc::Runtime& rt);

} // namespace uikit
