/*
 * Implements the share sheet: the base UIActivity class, a UISystemActivity subclass built from a
 * fixed table, and UIActivityViewController. When the controller's view is about to appear,
 * offeredActivities works out the list from the kinds of the items, the excluded types and each
 * application activity's own check. buildPanel then lays out one button per activity, whose tag is
 * its position in offered. A tap runs choose, which links the activity to the sheet and either
 * presents the activity's controller or performs it. The activity's activityDidFinish: then
 * reaches finishSheet, which acts once per sheet, dismisses it and calls the completion handler.
 */
#include "uikit/ui_activity.h"

#include "foundation/array_object.h"
#include "foundation/ns.h"
#include "runtime/block.h"
#include "uikit/process_link.h"
#include "uikit/ui_color.h"
#include "uikit/ui_screen.h"
#include "uikit/ui_view.h"
#include "uikit/uikit_support.h"

#include <algorithm>

namespace uikit {

namespace {

// What kinds of items a system activity takes.
enum ItemKind : unsigned { Text = 1, WebURL = 2, FileURL = 4, Image = 8, Data = 16 };

// One row of the built-in table: the type string reported to handlers and compared with
// exclusions, the button title, a mask of accepted ItemKind bits, and whether the row is only
// offered on iOS 7.
struct SystemActivity {
    const char* type;
    const char* title;
    unsigned accepts;
    bool sinceIOS7;
};

// In the order the sheet shows them. Activities that need an account or a region the device
// has not (Weibo, Tencent Weibo, Flickr, Vimeo) are not offered.
const SystemActivity kSystemActivities[] = {
    {UIActivityTypeAirDrop, "AirDrop", Text | WebURL | FileURL | Image | Data, true},
    {UIActivityTypeMessage, "Message", Text | WebURL | Image, false},
    {UIActivityTypeMail, "Mail", Text | WebURL | FileURL | Image | Data, false},
    {UIActivityTypePostToTwitter, "Twitter", Text | WebURL | Image, false},
    {UIActivityTypePostToFacebook, "Facebook", Text | WebURL | Image, false},
    {UIActivityTypeCopyToPasteboard, "Copy", Text | WebURL | Image, false},
    {UIActivityTypePrint, "Print", Image, false},
    {UIActivityTypeAssignToContact, "Assign to Contact", Image, false},
    {UIActivityTypeSaveToCameraRoll, "Save Image", Image, false},
    {UIActivityTypeAddToReadingList, "Add to Reading List", WebURL, true},
};

// Native state of UISystemActivity, copied from a table row when the activity is offered;
// activityTypeOf and activityTitleOf read these fields directly instead of sending messages.
struct UISystemActivityObject : UIActivityObject {
    std::string type;
    std::string title;
    unsigned accepts = 0;
};

// Maps an item to a single ItemKind bit, splitting URLs by isFileURL; anything unrecognised
// answers 0 and so matches no system activity.
unsigned kindOf(id item) {
    if (ns::isString(item))
        return Text;
    if (ns::isURL(item))
        return objc::send<bool>(item, OBJC_SEL("isFileURL")) ? FileURL : WebURL;
    if (isKindOf(item, "UIImage"))
        return Image;
    if (ns::isData(item))
        return Data;
    return 0;
}

// With no exclusion list, or for an activity whose type is empty, nothing is excluded; otherwise
// the type is compared with the text of each entry.
bool excluded(UIActivityViewControllerObject* sheet, const std::string& type) {
    if (!sheet->excludedActivityTypes || type.empty())
        return false;
    for (const Ref<>& t : ns::items(sheet->excludedActivityTypes))
        if (textOf(t) == type)
            return true;
    return false;
}

// The activities the sheet offers for its items.
std::vector<Ref<>> offeredActivities(UIActivityViewControllerObject* sheet) {
    std::vector<Ref<>> offered;
    unsigned kinds = 0;
    // Union of the item kinds: a string and an image give Text | Image = 9, so Message (Text |
    // WebURL | Image) is offered but Add to Reading List (WebURL only) is not.
    for (const Ref<>& item : sheet->activityItems)
        kinds |= kindOf(item);
    bool ios7 = isIOS7();
    for (const SystemActivity& s : kSystemActivities) {
        // A row is skipped when it needs iOS 7 on an older version, shares no kind bit with the
        // items, or is excluded.
        if ((s.sinceIOS7 && !ios7) || !(s.accepts & kinds) || excluded(sheet, s.type))
            continue;
        // A fresh system activity object is made on each showing, and the row's type, title and
        // mask are copied into it.
        Ref<UISystemActivityObject> a = instantiate<UISystemActivityObject>(classNamed("UISystemActivity"));
        a->type = s.type;
        a->title = s.title;
        a->accepts = s.accepts;
        offered.push_back(a);
    }
    // Application activities come after the system ones, in the order given, and each is asked
    // with the items as an NSArray.
    Ref<> items = ns::makeArray(sheet->activityItems);
    for (const Ref<>& a : sheet->applicationActivities) {
        if (excluded(sheet, activityTypeOf(a)))
            continue;
        if (objc::send<bool>(a, OBJC_SEL("canPerformWithActivityItems:"), items.get()))
            offered.push_back(a);
    }
    return offered;
}

// Closes the sheet (and what it presented) and tells its completion handler.
void finishSheet(UIActivityViewControllerObject* sheet, Ref<> type, bool completed) {
    // Acts once per sheet, even when both Cancel and a finishing activity reach here.
    if (sheet->finished)
        return;
    sheet->finished = true;
    // Dropping chosen releases the sheet's hold on the activity; finished stays set, so
    // viewWillAppear: and choose ignore the sheet from now on.
    sheet->chosen = nullptr;
    Ref<> handler = sheet->completionHandler;
    // The handler call is wrapped in a block so it can run either as the dismissal's completion or
    // at once; the handler, type and flag are captured by value.
    Ref<> tell = objc::block_make([handler, type, completed] {
        if (handler)
            objc::block_call<void>(handler, type.get(), completed);
    });
    Ref<> presenter = sheet->presenting.lock();
    // The dismissal goes through the presenter only while that presenter still presents this
    // sheet; otherwise the handler is called right away.
    if (presenter && asViewController(presenter.get())->presented.get() == sheet)
        objc::send<void>(presenter, OBJC_SEL("dismissViewControllerAnimated:completion:"), true, tell.get());
    else
        objc::block_call<void>(tell);
}

void choose(UIActivityViewControllerObject* sheet, const Ref<>& activity) {
    // A second tap while an activity runs, or any tap after the sheet has finished, is ignored.
    if (sheet->chosen || sheet->finished)
        return;
    sheet->chosen = activity;
    // Only activities with native UIActivityObject state are linked back; the strong runningSheet
    // keeps the sheet, and through chosen the activity, alive until activityDidFinish: clears it.
    if (auto* a = objc::native_cast<UIActivityObject>(activity.get())) {
        a->sheet = sheet;
        a->runningSheet = Ref<>(sheet);
    }
    Ref<> items = ns::makeArray(sheet->activityItems);
    // prepareWithActivityItems: always comes before the controller is asked for, so the activity
    // can build the controller from the items.
    objc::send<void>(activity, OBJC_SEL("prepareWithActivityItems:"), items.get());
    Ref<> controller = objc::send<Ref<>>(activity, OBJC_SEL("activityViewController"));
    // An activity with a controller is presented from the sheet and is left to send
    // activityDidFinish: itself; one without is performed at once.
    if (controller)
        objc::send<void>(sheet, OBJC_SEL("presentViewController:animated:completion:"), controller.get(),
                         true, nullptr);
    else
        objc::send<void>(activity, OBJC_SEL("performActivity"));
}

// The sheet's panel: a button per offered activity, then Cancel.
void buildPanel(UIActivityViewControllerObject* sheet) {
    auto* view = asView(sheet->view.get());
    if (!view)
        return;
    // The old subviews are copied before removal, because removing them changes the list being
    // walked; a rebuild therefore replaces the previous panel.
    std::vector<Ref<>> old = view->subviews;
    for (const Ref<>& v : old)
        objc::send<void>(v, OBJC_SEL("removeFromSuperview"));
    CGRect bounds = view->bounds();
    double rowHeight = 50;
    // One 50-point row per offered activity plus Cancel, with 8 points above and below: three
    // activities give 50 × 4 + 16 = 216, and the panel sits at the bottom of the view.
    double height = rowHeight * static_cast<double>(sheet->offered.size() + 1) + 16;
    Ref<> panel =
        allocInitWithFrame("UIView", CGRect{{0, bounds.size.height - height}, {bounds.size.width, height}});
    asView(panel.get())->backgroundColor = makeColor(0.97, 0.97, 0.97, 1);
    objc::send<void>(view, OBJC_SEL("addSubview:"), panel.get());
    double y = 8;
    // Each call places a button at the running y and moves y down one row; the tag is the index
    // into offered, or -1 for Cancel.
    auto addButton = [&](const char* cls, const std::string& title, id image, NSInteger tag) {
        Ref<> button = allocInitWithFrame(cls, CGRect{{8, y}, {bounds.size.width - 16, rowHeight - 6}});
        objc::send<void>(button, OBJC_SEL("setTitle:forState:"), ns::str(title).get(), UIControlStateNormal);
        objc::send<void>(button, OBJC_SEL("setTitleColor:forState:"), makeColor(0, 0, 0, 1).get(),
                         UIControlStateNormal);
        if (image)
            objc::send<void>(button, OBJC_SEL("setImage:forState:"), image, UIControlStateNormal);
        asView(button.get())->tag = tag;
        objc::send<void>(button, OBJC_SEL("addTarget:action:forControlEvents:"), sheet,
                         OBJC_SEL("_activityButtonTapped:"), UIControlEventTouchUpInside);
        objc::send<void>(panel, OBJC_SEL("addSubview:"), button.get());
        y += rowHeight;
    };
    for (std::size_t i = 0; i < sheet->offered.size(); ++i) {
        const Ref<>& a = sheet->offered[i];
        // The base class answers nil for activityImage, so a button gets an image only when the
        // activity supplies one.
        Ref<> image = objc::send<Ref<>>(a, OBJC_SEL("activityImage"));
        addButton("UIActivityButton", activityTitleOf(a), image.get(), static_cast<NSInteger>(i));
    }
    // Cancel's tag of -1 falls outside offered, which _activityButtonTapped: treats as cancelling.
    addButton("UIActivityCancelButton", "Cancel", nullptr, -1);
}

} // namespace

// A system activity answers its stored type without a message send; any other activity is asked
// for activityType, and its text is used.
std::string activityTypeOf(id activity) {
    if (auto* s = objc::native_cast<UISystemActivityObject>(activity))
        return s->type;
    return textOf(objc::send<Ref<>>(activity, OBJC_SEL("activityType")));
}

// Same split as activityTypeOf, applied to the title.
std::string activityTitleOf(id activity) {
    if (auto* s = objc::native_cast<UISystemActivityObject>(activity))
        return s->title;
    return textOf(objc::send<Ref<>>(activity, OBJC_SEL("activityTitle")));
}

// Registers the UIActivity base class, UISystemActivity, two plain button subclasses that give the
// activity and Cancel buttons their own classes, and UIActivityViewController.
void installActivityClasses(Runtime& rt) {
    ClassBuilder a(rt, "UIActivity", "NSObject");
    a.native<UIActivityObject>();
    // The base defaults answer nil or NO, so an application activity that overrides nothing is
    // never offered.
    a.method("activityType", [](id, SEL) { return Ref<>(); });
    a.method("activityTitle", [](id, SEL) { return Ref<>(); });
    a.method("activityImage", [](id, SEL) { return Ref<>(); });
    a.method("canPerformWithActivityItems:", [](id, SEL, id) -> BOOL { return NO; });
    a.method("prepareWithActivityItems:", [](id, SEL, id) {});
    a.method("activityViewController", [](id, SEL) { return Ref<>(); });
    a.method("performActivity", [](id, SEL) {});
    // Ends the activity: its sheet closes and tells its completion handler. An activity that
    // no sheet is running ignores it.
    a.method("activityDidFinish:", [](UIActivityObject* self, SEL, BOOL completed) {
        // The sheet is read and both links are cleared before finishing, so a second
        // activityDidFinish: finds no sheet; the local strong reference keeps the sheet alive
        // through finishSheet.
        Ref<> sheet = self->sheet.lock();
        self->sheet = nullptr;
        self->runningSheet = nullptr;
        if (auto* s = asActivitySheet(sheet.get()))
            finishSheet(s, ns::str(activityTypeOf(self)), completed);
    });
    // activityCategory exists only when running as iOS 7.
    if (isIOS7())
        a.classMethod("activityCategory", [](id, SEL) -> NSInteger { return 0; }); // UIActivityCategoryAction
    a.build();

    ClassBuilder s(rt, "UISystemActivity", "UIActivity");
    s.native<UISystemActivityObject>();
    s.method("activityType", [](UISystemActivityObject* self, SEL) { return ns::str(self->type); });
    s.method("activityTitle", [](UISystemActivityObject* self, SEL) { return ns::str(self->title); });
    // A system activity can handle the items when any one of them has a kind in its mask; an empty
    // list answers NO.
    s.method("canPerformWithActivityItems:", [](UISystemActivityObject* self, SEL, id items) -> BOOL {
        for (const Ref<>& item : ns::items(items))
            if (kindOf(item) & self->accepts)
                return YES;
        return NO;
    });
    // Finishes at once, completed, which dismisses the sheet and reports this activity's type.
    s.method("performActivity", [](UISystemActivityObject* self, SEL) {
        objc::send<void>(self, OBJC_SEL("activityDidFinish:"), true);
    });
    s.build();

    ClassBuilder(rt, "UIActivityButton", "UIButton").build();
    ClassBuilder(rt, "UIActivityCancelButton", "UIButton").build();

    ClassBuilder b(rt, "UIActivityViewController", "UIViewController");
    b.native<UIActivityViewControllerObject>();
    b.method("initWithActivityItems:applicationActivities:",
             [](UIActivityViewControllerObject* self, SEL, id items, id activities) {
                 // The items and application activities are held as vectors; nil for either gives
                 // an empty list.
                 Ref<> me = objc::send<Ref<>>(self, OBJC_SEL("initWithNibName:bundle:"), nullptr, nullptr);
                 self->activityItems = items ? ns::items(items) : std::vector<Ref<>>{};
                 self->applicationActivities = activities ? ns::items(activities) : std::vector<Ref<>>{};
                 return me;
             });
    b.method("excludedActivityTypes",
             [](UIActivityViewControllerObject* self, SEL) { return self->excludedActivityTypes; });
    b.method("setExcludedActivityTypes:", [](UIActivityViewControllerObject* self, SEL, id types) {
        self->excludedActivityTypes = copyOf(types);
    });
    b.method("completionHandler",
             [](UIActivityViewControllerObject* self, SEL) { return self->completionHandler; });
    b.method("setCompletionHandler:", [](UIActivityViewControllerObject* self, SEL, id handler) {
        self->completionHandler = copyOf(handler);
    });
    b.method("loadView", [](UIActivityViewControllerObject* self, SEL) {
        // The view is screen-sized and translucent, so the presenting screen shows through behind
        // the panel.
        Ref<> view = allocInitWithFrame("UIView", screenBounds());
        asView(view.get())->backgroundColor = makeColor(0, 0, 0, 0.4);
        objc::send<void>(self, OBJC_SEL("setView:"), view.get());
    });
    // The activities are worked out as the sheet comes up.
    b.method("viewWillAppear:", [](UIActivityViewControllerObject* self, SEL, BOOL) {
        // Not rebuilt once an activity is chosen or the sheet has finished, so a reappearance
        // keeps the same offered list and tags.
        if (self->chosen || self->finished)
            return;
        self->offered = offeredActivities(self);
        buildPanel(self);
    });
    b.method("_activityButtonTapped:", [](UIActivityViewControllerObject* self, SEL, id button) {
        // A sender that is not a view, and the Cancel tag of -1, both end the sheet with a nil
        // type and NO.
        NSInteger index = asView(button) ? asView(button)->tag : -1;
        if (index < 0 || index >= static_cast<NSInteger>(self->offered.size())) {
            finishSheet(self, nullptr, false);
            return;
        }
        choose(self, self->offered[static_cast<std::size_t>(index)]);
    });
    b.build();
}

} // namespace uikit
