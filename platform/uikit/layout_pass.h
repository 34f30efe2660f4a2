#pragma once
// Layout passes. A view that needs layout (setNeedsLayout, a new view, a changed size, an
// added subview, a screen coming into view) gets `layoutSubviews` sent to it, through the
// runtime, in the next pass: at the next turn of the process's main queue, every visible
// window lays out its views that need it, from the window down. Other views that a
// layoutSubviews makes need layout are laid out in the same pass; what a view does to itself
// while it lays itself out does not lay it out again. After the layout, the pass displays
// what shows: every visible label draws its text (drawRect:).
namespace uikit {

struct UIViewObject;

// Asks for a pass at the next turn of the main queue (once until it runs).
void requestLayoutPass();
// layoutIfNeeded: lays out `root` and the views below it that need layout, top down.
void layoutViewTree(UIViewObject* root);
// Lays out every visible window of the current process.
void runLayoutPass();

} // namespace uikit
