/*
 * Builds the table cell and the section header/footer view classes in the runtime. Each class is
 * registered through ClassBuilder and owns a content view; labels, the image view and the
 * accessory button are created only when first asked for. layoutSubviews recomputes every subview
 * frame from the current style, accessory, editing and delete-confirmation state, and setters that
 * change those call markNeedsLayout so the next pass picks them up. A cell has no link to its
 * table: it finds the table by walking up its superviews, then forwards row taps and
 * accessory-button taps to it through private selectors.
 */
#include "uikit/ui_table_view_cell.h"

#include "uikit/process_link.h"
#include "uikit/ui_color.h"
#include "uikit/ui_font.h"
#include "uikit/ui_label.h"
#include "uikit/uikit_support.h"

#include <algorithm>

namespace uikit {

// Starts from the cell's superview, not the cell, and returns the first ancestor of kind
// UITableView. It returns nil for a null cell or for a cell that sits in no table.
Ref<> tableOfCell(UIViewObject* cell) {
    for (UIViewObject* v = cell ? cell->superview : nullptr; v; v = v->superview)
        if (isKindOf(v, "UITableView"))
            return Ref<>(v);
    return nullptr;
}

namespace {

// The label goes into contentView, not the cell, so layoutCell places it in content-view
// coordinates. Only a main label before iOS 7 gets true as the font's second argument. Detail
// labels are grey in Value1, black in Subtitle and left-aligned in Value2. Callers keep the
// result, so each label is made once per cell.
Ref<> makeLabel(UITableViewCellObject* self, double size, bool detail) {
    Ref<> label = allocInitWithFrame("UILabel", CGRectZero);
    auto* l = asLabel(label.get());
    l->backgroundColor = nullptr;
    l->opaque = false;
    l->font = systemFont(size, !detail && !isIOS7());
    if (detail && (self->style == UITableViewCellStyleValue1 || self->style == UITableViewCellStyleSubtitle))
        l->textColor = self->style == UITableViewCellStyleValue1 ? makeColor(0.56, 0.56, 0.58, 1)
                                                                 : makeColor(0, 0, 0, 1);
    if (detail && self->style == UITableViewCellStyleValue2)
        l->textAlignment = NSTextAlignmentLeft;
    objc::send<void>(self->contentView, OBJC_SEL("addSubview:"), label.get());
    return label;
}

// Width kept free on the right for the accessory. A custom accessoryView wins over accessoryType
// and takes its width plus 15, so a 24-wide view reserves 39. Otherwise the reserve is 0 for none,
// 67 for the detail-disclosure button and 33 for any other type.
double accessoryWidth(UITableViewCellObject* self) {
    if (auto* v = asView(self->accessoryView.get()))
        return v->frame.size.width + 15;
    switch (self->accessoryType) {
    case UITableViewCellAccessoryNone:
        return 0;
    case UITableViewCellAccessoryDetailDisclosureButton:
        return 67;
    default:
        return 33;
    }
}

// Keeps accessoryButton in step with accessoryType. The button exists only for the two detail
// types, sits on the cell itself rather than in contentView, and sends its taps to
// _accessoryButtonTapped:. Setting the same type again creates nothing but still schedules a
// layout.
void updateAccessoryButton(UITableViewCellObject* self) {
    bool wants = self->accessoryType == UITableViewCellAccessoryDetailDisclosureButton ||
                 self->accessoryType == UITableViewCellAccessoryDetailButton;
    if (wants && !self->accessoryButton) {
        self->accessoryButton = objc::send<Ref<>>(classNamed("UIButton"), OBJC_SEL("buttonWithType:"),
                                                  UIButtonTypeDetailDisclosure);
        objc::send<void>(self->accessoryButton, OBJC_SEL("addTarget:action:forControlEvents:"), self,
                         OBJC_SEL("_accessoryButtonTapped:"), UIControlEventTouchUpInside);
        objc::send<void>(self, OBJC_SEL("addSubview:"), self->accessoryButton.get());
    } else if (!wants && self->accessoryButton) {
        objc::send<void>(self->accessoryButton, OBJC_SEL("removeFromSuperview"));
        self->accessoryButton = nullptr;
    }
    markNeedsLayout(self);
}

// A nil image gives a zero size, so an empty image view takes no width.
CGSize imageSize(id image) {
    return image ? objc::send<CGSize>(image, OBJC_SEL("size")) : CGSize{};
}

// The content view spans from the edit inset (38 while editing with an edit control) to the right
// reserve. The reserve is the larger of the accessory width and the delete button's width.
// Example: a 320-wide cell with a disclosure accessory (33) gets a 287-wide content view; on iOS
// 7, at indentation level 0, text starts at x=15 with 257 available.
void layoutCell(UITableViewCellObject* self) {
    CGRect bounds = self->bounds();
    double left = self->editing && self->editControl ? 38 : 0;
    double right = accessoryWidth(self);
    if (auto* b = asView(self->deleteConfirmationButton.get()))
        right = std::max(right, b->frame.size.width);
    if (auto* bg = asView(self->backgroundView.get()))
        bg->frame = bounds;
    if (auto* content = asView(self->contentView.get()))
        content->frame = {{left, 0}, {std::max(0.0, bounds.size.width - left - right), bounds.size.height}};
    auto* content = asView(self->contentView.get());
    // Falls back to the cell's own width when there is no content view.
    double width = content ? content->frame.size.width : bounds.size.width;
    double height = bounds.size.height;
    double margin = isIOS7() ? 15 : 10;
    // Indentation shifts the start point, for example level 2 × width 10 puts it at 35 on iOS 7.
    double x = margin + self->indentationLevel * self->indentationWidth;
    if (auto* iv = asView(self->imageView.get())) {
        id image = objc::send<Ref<>>(iv, OBJC_SEL("image")).get();
        CGSize s = imageSize(image);
        iv->frame = {{x, (height - s.height) / 2}, s};
        // The start advances only past an image with some width, so an empty image view leaves no
        // gap.
        if (s.width > 0)
            x += s.width + margin;
    }
    auto* text = asLabel(self->textLabel.get());
    auto* detail = asLabel(self->detailTextLabel.get());
    double available = std::max(0.0, width - x - margin);
    // Subtitle stacks text (45% of the height, from 10% down) over detail (35%, from 55%). Value1
    // splits the width 60/40 side by side; with 257 available, text gets 154.2 and detail 102.8.
    // Value2 splits it 30/70, and the 6-point gap comes out of the detail. Any other style gives
    // the whole width to the text.
    switch (self->style) {
    case UITableViewCellStyleSubtitle:
        if (text)
            text->frame = {{x, height * 0.1}, {available, height * 0.45}};
        if (detail)
            detail->frame = {{x, height * 0.55}, {available, height * 0.35}};
        break;
    case UITableViewCellStyleValue1:
        if (text)
            text->frame = {{x, 0}, {available * 0.6, height}};
        if (detail)
            detail->frame = {{x + available * 0.6, 0}, {available * 0.4, height}};
        break;
    case UITableViewCellStyleValue2:
        if (text)
            text->frame = {{x, 0}, {available * 0.3, height}};
        if (detail)
            detail->frame = {{x + available * 0.3 + 6, 0}, {available * 0.7 - 6, height}};
        break;
    default:
        if (text)
            text->frame = {{x, 0}, {available, height}};
        break;
    }
    // Measured from the full right reserve, so a delete button wider than the accessory moves the
    // accessory left with it.
    double accessoryX = bounds.size.width - right;
    if (auto* av = asView(self->accessoryView.get()))
        av->frame = {{accessoryX, (height - av->frame.size.height) / 2}, av->frame.size};
    if (auto* ab = asView(self->accessoryButton.get()))
        ab->frame = {{accessoryX, (height - 44) / 2}, {std::max(44.0, right), 44}};
    if (auto* ec = asView(self->editControl.get()))
        ec->frame = {{0, 0}, {38, height}};
    // The delete button keeps its own width, sits against the right edge and fills the cell's
    // height.
    if (auto* dc = asView(self->deleteConfirmationButton.get()))
        dc->frame = {{bounds.size.width - dc->frame.size.width, 0}, {dc->frame.size.width, height}};
}

} // namespace

void installTableViewCellClasses(Runtime& rt) {
    ClassBuilder b(rt, "UITableViewCell", "UIView");
    b.native<UITableViewCellObject>();
    // Style and a copy of the identifier are stored before chaining to initWithFrame: with a
    // 320×44 frame. A cell made with initWithFrame: alone keeps the default style and no
    // identifier.
    b.method("initWithStyle:reuseIdentifier:",
             [](UITableViewCellObject* self, SEL, NSInteger style, id reuseIdentifier) {
                 self->style = style;
                 self->reuseIdentifier = copyOf(reuseIdentifier);
                 return objc::send<Ref<>>(self, OBJC_SEL("initWithFrame:"), CGRect{{0, 0}, {320, 44}});
             });
    b.method("initWithFrame:", [](UITableViewCellObject* self, SEL sel, CGRect frame) {
        // The superclass init runs first. Then the cell gets a white background and a content view
        // at origin zero with the frame's size. Later labels and the image view are added inside
        // that content view.
        Ref<> me = objc::sendSuper<Ref<>>(classNamed("UITableViewCell"), self, sel, frame);
        self->backgroundColor = makeColor(1, 1, 1, 1);
        self->contentView = allocInitWithFrame("UITableViewCellContentView", CGRect{{0, 0}, frame.size});
        objc::send<void>(self, OBJC_SEL("addSubview:"), self->contentView.get());
        return me;
    });
    b.method("reuseIdentifier", [](UITableViewCellObject* self, SEL) { return self->reuseIdentifier; });
    b.method("contentView", [](UITableViewCellObject* self, SEL) { return self->contentView; });
    b.method("textLabel", [](UITableViewCellObject* self, SEL) {
        // Font size 18 on iOS 7 and 20 before.
        if (!self->textLabel)
            self->textLabel = makeLabel(self, isIOS7() ? 18 : 20, false);
        return self->textLabel;
    });
    // The default style has no detail label.
    b.method("detailTextLabel", [](UITableViewCellObject* self, SEL) -> Ref<> {
        if (self->style == UITableViewCellStyleDefault)
            return nullptr;
        // Font size 17 on iOS 7 and 15 before.
        if (!self->detailTextLabel)
            self->detailTextLabel = makeLabel(self, isIOS7() ? 17 : 15, true);
        return self->detailTextLabel;
    });
    b.method("imageView", [](UITableViewCellObject* self, SEL) {
        if (!self->imageView) {
            // Starts with a zero frame; layoutCell sizes it from the image.
            self->imageView = allocInitWithFrame("UIImageView", CGRectZero);
            objc::send<void>(self->contentView, OBJC_SEL("addSubview:"), self->imageView.get());
        }
        return self->imageView;
    });
    b.method("accessoryType", [](UITableViewCellObject* self, SEL) { return self->accessoryType; });
    b.method("setAccessoryType:", [](UITableViewCellObject* self, SEL, NSInteger t) {
        self->accessoryType = t;
        updateAccessoryButton(self);
    });
    b.method("editingAccessoryType",
             [](UITableViewCellObject* self, SEL) { return self->editingAccessoryType; });
    b.method("setEditingAccessoryType:",
             [](UITableViewCellObject* self, SEL, NSInteger t) { self->editingAccessoryType = t; });
    b.method("accessoryView", [](UITableViewCellObject* self, SEL) { return self->accessoryView; });
    // The old view is removed only if it is still the cell's child, so a view already moved
    // elsewhere stays put. The new view is added to the cell, not contentView.
    b.method("setAccessoryView:", [](UITableViewCellObject* self, SEL, id view) {
        if (auto* old = asView(self->accessoryView.get()); old && old->superview == self)
            objc::send<void>(old, OBJC_SEL("removeFromSuperview"));
        self->accessoryView = view;
        if (view)
            objc::send<void>(self, OBJC_SEL("addSubview:"), view);
        markNeedsLayout(self);
    });
    b.method("backgroundView", [](UITableViewCellObject* self, SEL) { return self->backgroundView; });
    b.method("setBackgroundView:", [](UITableViewCellObject* self, SEL, id view) {
        if (auto* old = asView(self->backgroundView.get()); old && old->superview == self)
            objc::send<void>(old, OBJC_SEL("removeFromSuperview"));
        self->backgroundView = view;
        // Index 0 keeps it behind the content view; layoutCell makes it fill the bounds.
        if (view)
            objc::send<void>(self, OBJC_SEL("insertSubview:atIndex:"), view, NSInteger{0});
        markNeedsLayout(self);
    });
    b.method("selectedBackgroundView",
             [](UITableViewCellObject* self, SEL) { return self->selectedBackgroundView; });
    // Only stored; nothing here adds it to the view tree.
    b.method("setSelectedBackgroundView:",
             [](UITableViewCellObject* self, SEL, id v) { self->selectedBackgroundView = v; });
    b.method("selectionStyle", [](UITableViewCellObject* self, SEL) { return self->selectionStyle; });
    b.method("setSelectionStyle:",
             [](UITableViewCellObject* self, SEL, NSInteger s) { self->selectionStyle = s; });
    b.method("indentationLevel", [](UITableViewCellObject* self, SEL) { return self->indentationLevel; });
    b.method("setIndentationLevel:",
             [](UITableViewCellObject* self, SEL, NSInteger v) { self->indentationLevel = v; });
    b.method("indentationWidth",
             [](UITableViewCellObject* self, SEL) -> CGFloat { return self->indentationWidth; });
    b.method("setIndentationWidth:",
             [](UITableViewCellObject* self, SEL, CGFloat v) { self->indentationWidth = v; });
    b.method("shouldIndentWhileEditing",
             [](UITableViewCellObject* self, SEL) -> BOOL { return self->shouldIndentWhileEditing; });
    b.method("setShouldIndentWhileEditing:",
             [](UITableViewCellObject* self, SEL, BOOL v) { self->shouldIndentWhileEditing = v; });
    b.method("isSelected", [](UITableViewCellObject* self, SEL) -> BOOL { return self->selected; });
    b.method("setSelected:", [](UITableViewCellObject* self, SEL, BOOL v) {
        // The non-animated setter goes through the animated one with NO, so a subclass that
        // overrides only the animated form still sees both calls.
        objc::send<void>(self, OBJC_SEL("setSelected:animated:"), v, false);
    });
    b.method("setSelected:animated:",
             [](UITableViewCellObject* self, SEL, BOOL v, BOOL) { self->selected = v; });
    b.method("isHighlighted", [](UITableViewCellObject* self, SEL) -> BOOL { return self->highlighted; });
    b.method("setHighlighted:", [](UITableViewCellObject* self, SEL, BOOL v) {
        objc::send<void>(self, OBJC_SEL("setHighlighted:animated:"), v, false);
    });
    b.method("setHighlighted:animated:",
             [](UITableViewCellObject* self, SEL, BOOL v, BOOL) { self->highlighted = v; });
    b.method("isEditing", [](UITableViewCellObject* self, SEL) -> BOOL { return self->editing; });
    b.method("setEditing:", [](UITableViewCellObject* self, SEL, BOOL v) {
        objc::send<void>(self, OBJC_SEL("setEditing:animated:"), v, false);
    });
    // Needs a layout because the content view's left inset depends on editing.
    b.method("setEditing:animated:", [](UITableViewCellObject* self, SEL, BOOL v, BOOL) {
        self->editing = v;
        markNeedsLayout(self);
    });
    b.method("showingDeleteConfirmation",
             [](UITableViewCellObject* self, SEL) -> BOOL { return self->showingDeleteConfirmation; });
    // Empty hooks that subclasses may override.
    b.method("willTransitionToState:", [](UITableViewCellObject*, SEL, NSUInteger) {});
    b.method("didTransitionToState:", [](UITableViewCellObject*, SEL, NSUInteger) {});
    b.method("prepareForReuse", [](UITableViewCellObject*, SEL) {});
    b.method("layoutSubviews", [](UITableViewCellObject* self, SEL) { layoutCell(self); });
    // A tap that ends on the cell selects its row.
    b.method("touchesEnded:withEvent:", [](UITableViewCellObject* self, SEL, id, id) {
        // With no table among the superviews, the tap is ignored.
        Ref<> table = tableOfCell(self);
        if (table)
            objc::send<void>(table, OBJC_SEL("_cellTapped:"), self);
    });
    b.method("touchesBegan:withEvent:", [](UITableViewCellObject*, SEL, id, id) {});
    b.method("touchesCancelled:withEvent:", [](UITableViewCellObject*, SEL, id, id) {});
    b.method("_accessoryButtonTapped:", [](UITableViewCellObject* self, SEL, id) {
        Ref<> table = tableOfCell(self);
        // Forwards the button's tap to the table together with the cell, so the table can work out
        // its row.
        if (table)
            objc::send<void>(table, OBJC_SEL("_accessoryButtonTappedForCell:"), self);
    });
    b.build();

    // A separate class name with no methods of its own beyond UIView's.
    ClassBuilder content(rt, "UITableViewCellContentView", "UIView");
    content.build();

    ClassBuilder h(rt, "UITableViewHeaderFooterView", "UIView");
    h.native<UITableViewHeaderFooterViewObject>();
    h.method("initWithReuseIdentifier:",
             [](UITableViewHeaderFooterViewObject* self, SEL, id reuseIdentifier) {
                 self->reuseIdentifier = copyOf(reuseIdentifier);
                 // The default 320×22 frame matches the table's default section header height.
                 return objc::send<Ref<>>(self, OBJC_SEL("initWithFrame:"), CGRect{{0, 0}, {320, 22}});
             });
    h.method("initWithFrame:", [](UITableViewHeaderFooterViewObject* self, SEL sel, CGRect frame) {
        Ref<> me = objc::sendSuper<Ref<>>(classNamed("UITableViewHeaderFooterView"), self, sel, frame);
        self->contentView = allocInitWithFrame("UIView", CGRect{{0, 0}, frame.size});
        objc::send<void>(self, OBJC_SEL("addSubview:"), self->contentView.get());
        return me;
    });
    h.method("reuseIdentifier",
             [](UITableViewHeaderFooterViewObject* self, SEL) { return self->reuseIdentifier; });
    h.method("contentView", [](UITableViewHeaderFooterViewObject* self, SEL) { return self->contentView; });
    h.method("textLabel", [](UITableViewHeaderFooterViewObject* self, SEL) {
        if (!self->textLabel) {
            self->textLabel = allocInitWithFrame("UILabel", CGRectZero);
            auto* l = asLabel(self->textLabel.get());
            l->backgroundColor = nullptr;
            // Font size 14 on iOS 7 and 17 before; the second argument is true only before iOS 7.
            l->font = systemFont(isIOS7() ? 14 : 17, !isIOS7());
            objc::send<void>(self->contentView, OBJC_SEL("addSubview:"), self->textLabel.get());
        }
        return self->textLabel;
    });
    h.method("layoutSubviews", [](UITableViewHeaderFooterViewObject* self, SEL) {
        // The content view fills the bounds. The label is inset by the margin on both sides, and
        // its width is clamped at zero for narrow views.
        CGRect bounds = self->bounds();
        if (auto* c = asView(self->contentView.get()))
            c->frame = bounds;
        double margin = isIOS7() ? 15 : 10;
        if (auto* l = asView(self->textLabel.get()))
            l->frame = {{margin, 0}, {std::max(0.0, bounds.size.width - 2 * margin), bounds.size.height}};
    });
    h.build();
}

} // namespace uikit
