#pragma once
// UITableViewCell (content view, text and detail labels, image view, accessory, selection and
// editing states) and UITableViewHeaderFooterView. A tap that ends on a cell selects its row in
// its table; swipe-to-delete shows the cell's delete confirmation button.
#include "uikit/ui_view.h"

namespace uikit {

struct UITableViewCellObject : UIViewObject {
    objc::NSInteger style = 0;
    objc::Ref<> reuseIdentifier;
    objc::Ref<> contentView;
    objc::Ref<> textLabel;       // made on first use
    objc::Ref<> detailTextLabel; // made on first use; none in the default style
    objc::Ref<> imageView;       // made on first use
    objc::Ref<> accessoryView;
    objc::Ref<> accessoryButton; // the detail disclosure button, when the accessory type has one
    objc::Ref<> backgroundView;
    objc::Ref<> selectedBackgroundView;
    objc::Ref<> deleteConfirmationButton; // while the delete confirmation shows
    objc::Ref<> editControl;              // while the table is editing
    objc::NSInteger accessoryType = 0;
    objc::NSInteger editingAccessoryType = 0;
    objc::NSInteger selectionStyle = 1; // UITableViewCellSelectionStyleBlue
    objc::NSInteger indentationLevel = 0;
    double indentationWidth = 10;
    bool selected = false;
    bool highlighted = false;
    bool editing = false;
    bool showingDeleteConfirmation = false;
    bool shouldIndentWhileEditing = true;
};

struct UITableViewHeaderFooterViewObject : UIViewObject {
    objc::Ref<> reuseIdentifier;
    objc::Ref<> contentView;
    objc::Ref<> textLabel;
};

inline UITableViewCellObject* asCell(objc::id obj) {
    return objc::native_cast<UITableViewCellObject>(obj);
}

// The table a cell is in; nil when none.
objc::Ref<> tableOfCell(UIViewObject* cell);

void installTableViewCellClasses(objc::Runtime& rt);

} // namespace uikit
