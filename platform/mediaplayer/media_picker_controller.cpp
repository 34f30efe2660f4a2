/*
 * Builds the picker's screen from the library's songs when loadView runs and turns button taps
 * into delegate callbacks. buildView loads libraryItems() into items and resets marked to the same
 * length. Each song row's button carries its row index as its tag, while Cancel and Done carry
 * negative tags, so one action, _pickerButtonTapped:, sorts every tap by tag. A pick wraps the
 * chosen items in a new MPMediaItemCollection and goes through tell, which dismisses the picker
 * when the delegate does not answer the callback. items and marked are filled only by loadView, so
 * a row tap that comes before the view is built finds no row and does nothing.
 */
#include "mediaplayer/media_picker_controller.h"

#include "foundation/array_object.h"
#include "foundation/ns.h"
#include "mediaplayer/media_item.h"
#include "uikit/ui_button.h"
#include "uikit/ui_color.h"
#include "uikit/ui_screen.h"
#include "uikit/ui_view.h"
#include "uikit/uikit_support.h"

namespace mediaplayer {

using objc::BOOL;
using objc::id;
using objc::NSInteger;
using objc::NSUInteger;
using objc::Ref;
using objc::SEL;
using uikit::CGRect;

namespace {

// Height of the top bar, where the song rows start. The title label and the bar buttons sit at y
// 20 and are 44 points tall (64 - 20).
constexpr double kBarHeight = 64;
constexpr double kRowHeight = 44;
// These tags are negative, so they never clash with row indexes, which start at 0. The tap handler
// tests them before it reads a tag as an index.
constexpr NSInteger kCancelTag = -1;
constexpr NSInteger kDoneTag = -2;

// Every button sends _pickerButtonTapped: to target on touch-up inside. The tag set here is the
// only thing the handler uses to tell the buttons apart.
Ref<> addButton(id parent, id target, const std::string& title, CGRect frame, NSInteger tag) {
    Ref<> button = uikit::allocInitWithFrame("UIButton", frame);
    objc::send<void>(button, OBJC_SEL("setTitle:forState:"), ns::str(title).get(),
                     uikit::UIControlStateNormal);
    objc::send<void>(button, OBJC_SEL("setTitleColor:forState:"), uikit::makeColor(0, 0.48, 1, 1).get(),
                     uikit::UIControlStateNormal);
    uikit::asView(button.get())->tag = tag;
    objc::send<void>(button, OBJC_SEL("addTarget:action:forControlEvents:"), target,
                     OBJC_SEL("_pickerButtonTapped:"), uikit::UIControlEventTouchUpInside);
    objc::send<void>(parent, OBJC_SEL("addSubview:"), button.get());
    return button;
}

void addLabel(id parent, const std::string& text, CGRect frame) {
    Ref<> label = uikit::allocInitWithFrame("UILabel", frame);
    objc::send<void>(label, OBJC_SEL("setText:"), ns::str(text).get());
    objc::send<void>(parent, OBJC_SEL("addSubview:"), label.get());
}

// Layout for a screen 320 points wide: the title spans x 80 to 240, Cancel spans x 240 to 312, and
// Done spans x 8 to 80. Row i sits at y 64 + 44·i, with its title button 192 points wide (0.6 of
// 320) and the artist label filling the other 128.
void buildView(MPMediaPickerControllerObject* self) {
    CGRect bounds = uikit::screenBounds();
    Ref<> view = uikit::allocInitWithFrame("UIView", bounds);
    uikit::asView(view.get())->backgroundColor = uikit::makeColor(1, 1, 1, 1);
    double width = bounds.size.width;

    std::string title = self->prompt ? ns::toStd(self->prompt) : "Songs";
    addLabel(view, title, CGRect{{80, 20}, {width - 160, kBarHeight - 20}});
    addButton(view, self, "Cancel", CGRect{{width - 80, 20}, {72, kBarHeight - 20}}, kCancelTag);
    if (self->allowsPickingMultipleItems)
        addButton(view, self, "Done", CGRect{{8, 20}, {72, kBarHeight - 20}}, kDoneTag);

    // The list is read again each time the view is built. marked is sized to match items, because
    // the Done loop indexes both arrays with the same i, and any marks made on an earlier view are
    // cleared.
    self->items = libraryItems();
    self->marked.assign(self->items.size(), false);
    double y = kBarHeight;
    // With no songs, the "No Songs" label sits at y 104 (64 + 40).
    if (self->items.empty())
        addLabel(view, "No Songs", CGRect{{16, y + 40}, {width - 32, kRowHeight}});
    for (std::size_t i = 0; i < self->items.size(); ++i) {
        const LibrarySong& song = asMediaItem(self->items[i].get())->song;
        // A song with an empty title still gets a tappable row, labelled "Unknown".
        std::string rowTitle = song.title.empty() ? "Unknown" : song.title;
        addButton(view, self, rowTitle, CGRect{{0, y}, {width * 0.6, kRowHeight}}, static_cast<NSInteger>(i));
        if (!song.artist.empty())
            addLabel(view, song.artist, CGRect{{width * 0.6, y}, {width * 0.4, kRowHeight}});
        y += kRowHeight;
    }
    objc::send<void>(self, OBJC_SEL("setView:"), view.get());
}

// Tells the delegate, or dismisses the picker when the delegate does not answer.
void tell(MPMediaPickerControllerObject* self, SEL callback, id collection) {
    // delegate is held weakly, so lock() returns null once the delegate is gone, and the picker
    // then dismisses itself.
    Ref<> delegate = self->delegate.lock();
    if (delegate && objc::objc_responds(delegate, callback)) {
        // A null collection selects the form with one argument (mediaPickerDidCancel:); otherwise
        // the picker and the collection are both passed.
        if (collection)
            objc::send<void>(delegate, callback, self, collection);
        else
            objc::send<void>(delegate, callback, self);
        return;
    }
    objc::send<void>(self, OBJC_SEL("dismissViewControllerAnimated:completion:"), true, nullptr);
}

// chosen may be empty, for example when Done is tapped with nothing marked. A collection is still
// made and the delegate is still told.
void pick(MPMediaPickerControllerObject* self, std::vector<Ref<>> chosen) {
    Ref<> collection =
        objc::send<Ref<>>(objc::send<Ref<>>(objc::objc_getClass("MPMediaItemCollection"), OBJC_SEL("alloc")),
                          OBJC_SEL("initWithItems:"), ns::makeArray(std::move(chosen)).get());
    tell(self, OBJC_SEL("mediaPicker:didPickMediaItems:"), collection.get());
}

} // namespace

void installMediaPickerControllerClass(objc::Runtime& rt) {
    objc::ClassBuilder b(rt, "MPMediaPickerController", "UIViewController");
    b.native<MPMediaPickerControllerObject>();
    // Runs UIViewController's initializer with no nib and no bundle, then records the types. It
    // returns whatever that initializer returned.
    b.method("initWithMediaTypes:", [](MPMediaPickerControllerObject* self, SEL, NSUInteger types) {
        Ref<> me = objc::send<Ref<>>(self, OBJC_SEL("initWithNibName:bundle:"), nullptr, nullptr);
        self->mediaTypes = types;
        return me;
    });
    b.method("init", [](MPMediaPickerControllerObject* self, SEL) {
        // A plain init asks for any audio.
        return objc::send<Ref<>>(self, OBJC_SEL("initWithMediaTypes:"), MPMediaTypeAnyAudio);
    });
    b.method("mediaTypes",
             [](MPMediaPickerControllerObject* self, SEL) -> NSUInteger { return self->mediaTypes; });
    b.method("delegate", [](MPMediaPickerControllerObject* self, SEL) { return self->delegate.lock(); });
    b.method("setDelegate:",
             [](MPMediaPickerControllerObject* self, SEL, id delegate) { self->delegate = delegate; });
    b.method("allowsPickingMultipleItems", [](MPMediaPickerControllerObject* self, SEL) -> BOOL {
        return self->allowsPickingMultipleItems;
    });
    b.method("setAllowsPickingMultipleItems:", [](MPMediaPickerControllerObject* self, SEL, BOOL allow) {
        self->allowsPickingMultipleItems = allow;
    });
    b.method("prompt", [](MPMediaPickerControllerObject* self, SEL) { return self->prompt; });
    // prompt is read only in buildView, so setting it after the view has loaded does not change
    // the title on screen.
    b.method("setPrompt:", [](MPMediaPickerControllerObject* self, SEL, id prompt) {
        self->prompt = uikit::copyOf(prompt);
    });
    b.method("loadView", [](MPMediaPickerControllerObject* self, SEL) { buildView(self); });
    b.method("_pickerButtonTapped:", [](MPMediaPickerControllerObject* self, SEL, id button) {
        // A sender that is not a view is handled like Cancel.
        NSInteger tag = uikit::asView(button) ? uikit::asView(button)->tag : kCancelTag;
        if (tag == kCancelTag) {
            tell(self, OBJC_SEL("mediaPickerDidCancel:"), nullptr);
            return;
        }
        if (tag == kDoneTag) {
            std::vector<Ref<>> chosen;
            for (std::size_t i = 0; i < self->items.size(); ++i)
                if (self->marked[i])
                    chosen.push_back(self->items[i]);
            pick(self, std::move(chosen));
            return;
        }
        // A negative tag other than the two bar tags becomes a very large index when converted
        // here. The bounds check below then ignores it, for example -3.
        auto index = static_cast<std::size_t>(tag);
        if (index >= self->items.size())
            return;
        // When only one item may be picked, a single tap picks that song at once and nothing is
        // marked.
        if (!self->allowsPickingMultipleItems) {
            pick(self, {self->items[index]});
            return;
        }
        // The button's selected state follows the mark, so the row shows whether it is chosen.
        self->marked[index] = !self->marked[index];
        objc::send<void>(button, OBJC_SEL("setSelected:"), static_cast<BOOL>(self->marked[index]));
    });
    b.build();
}

} // namespace mediaplayer
