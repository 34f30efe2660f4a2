/*
 * Builds UITouch and UIEvent as thin readers over their native objects. A touch holds its view and
 * window weakly and keeps only a location in window coordinates, which locationInView: converts
 * into the asked view's coordinates through the shared convertPoint. An event holds a set of
 * touches and filters them by view or window on request.
 */
#include "uikit/ui_touch.h"

#include "uikit/foundation_additions.h"
#include "uikit/ui_view.h"
#include "uikit/ui_window.h"
#include "uikit/uikit_support.h"

namespace uikit {

void installTouchClasses(Runtime& rt) {
    ClassBuilder t(rt, "UITouch", "NSObject");
    t.native<UITouchObject>();
    t.method("view", [](UITouchObject* self, SEL) { return self->view.lock(); });
    t.method("window", [](UITouchObject* self, SEL) { return self->window.lock(); });
    t.method("phase", [](UITouchObject* self, SEL) { return self->phase; });
    t.method("tapCount", [](UITouchObject* self, SEL) { return self->tapCount; });
    t.method("timestamp", [](UITouchObject* self, SEL) -> double { return self->timestamp; });
    t.method("locationInView:", [](UITouchObject* self, SEL, id view) {
        // The stored point is in the window's coordinates, so conversion starts from the window; a
        // nil or non-view argument converts to the window itself, leaving the point unchanged.
        Ref<> window = self->window.lock();
        auto* w = asView(window.get());
        UIViewObject* to = asView(view);
        return convertPoint(w, self->locationInWindow, to ? to : w);
    });
    t.method("previousLocationInView:", [](UITouchObject* self, SEL, id view) {
        return objc::send<CGPoint>(self, OBJC_SEL("locationInView:"), view);
    });
    t.build();

    ClassBuilder e(rt, "UIEvent", "NSObject");
    e.native<UIEventObject>();
    // Only touch events exist here, so type and subtype are fixed at zero.
    e.method("type", [](UIEventObject*, SEL) -> NSInteger { return 0; }); // UIEventTypeTouches
    e.method("subtype", [](UIEventObject*, SEL) -> NSInteger { return 0; });
    e.method("timestamp", [](UIEventObject* self, SEL) -> double { return self->timestamp; });
    e.method("allTouches", [](UIEventObject* self, SEL) { return self->touches; });
    e.method("touchesForView:", [](UIEventObject* self, SEL, id view) -> Ref<> {
        std::vector<Ref<>> list;
        // A touch matches only while its weakly held view is still alive and identical to the
        // argument; each filter gives nil instead of an empty set when nothing matches.
        for (const Ref<>& touch : setObjects(self->touches))
            if (auto* t = objc::native_cast<UITouchObject>(touch.get()); t && t->view.lock().get() == view)
                list.push_back(touch);
        return list.empty() ? nullptr : makeSet(list);
    });
    e.method("touchesForWindow:", [](UIEventObject* self, SEL, id window) -> Ref<> {
        std::vector<Ref<>> list;
        for (const Ref<>& touch : setObjects(self->touches))
            if (auto* t = objc::native_cast<UITouchObject>(touch.get());
                t && t->window.lock().get() == window)
                list.push_back(touch);
        return list.empty() ? nullptr : makeSet(list);
    });
    e.build();
}

} // namespace uikit
