/*
 * Builds UITextField on UIControl, with editing driven by the responder chain and the keyboard
 * messages insertText: and deleteBackward. Three helpers send to the weak delegate only when it
 * still exists and answers the selector, so a delegate without a method leaves the default in
 * place. Every keyboard edit goes through replaceRange, which clamps the range, lets the delegate
 * veto it, and only then changes text and announces the change. A field must be editing, through
 * becomeFirstResponder, before keyboard input has any effect, and resigning ends that state.
 */
#include "uikit/ui_text_field.h"

#include "foundation/ns.h"
#include "uikit/ui_color.h"
#include "uikit/ui_font.h"
#include "uikit/ui_responder.h"
#include "uikit/uikit_support.h"

namespace uikit {

namespace {

// Returns nil when the delegate has been released or lacks the method, so callers never send a
// selector the delegate cannot answer.
Ref<> delegateAnswering(UITextFieldObject* self, SEL sel) {
    Ref<> d = self->delegate.lock();
    return d && objc::objc_responds(d, sel) ? d : nullptr;
}

// The fallback is the answer when no delegate answers; every caller in this file passes true, so a
// missing delegate allows the action.
bool askDelegate(UITextFieldObject* self, SEL sel, bool fallback) {
    Ref<> d = delegateAnswering(self, sel);
    return d ? objc::send<bool>(d, sel, self) : fallback;
}

void tellDelegate(UITextFieldObject* self, SEL sel) {
    if (Ref<> d = delegateAnswering(self, sel))
        objc::send<void>(d, sel, self);
}

// A text input responder other than this one holds the keyboard.
bool keyboardShownFor(id responder) {
    return responder && isKindOf(responder, "UITextField");
}

// Replaces a range of the text as the keyboard does: the delegate may refuse.
void replaceRange(UITextFieldObject* self, std::size_t location, std::size_t length,
                  const std::u16string& replacement) {
    // Clamping keeps the replace inside the text: with 5 characters, location 7 and length 3
    // become location 5 and length 0, which appends nothing past the end.
    location = std::min(location, self->text.size());
    length = std::min(length, self->text.size() - location);
    SEL ask = OBJC_SEL("textField:shouldChangeCharactersInRange:replacementString:");
    if (Ref<> d = delegateAnswering(self, ask)) {
        Ref<> string = ns::str(replacement);
        // A NO from the delegate drops the edit entirely: the text stays as it was and no
        // editing-changed action or notification is sent.
        if (!objc::send<bool>(d, ask, self, objc::NSMakeRange(location, length), string.get()))
            return;
    }
    self->text.replace(location, length, replacement);
    sendControlActions(self, UIControlEventEditingChanged);
    postNotification("UITextFieldTextDidChangeNotification", self);
}

} // namespace

void installTextFieldClass(Runtime& rt) {
    ClassBuilder b(rt, "UITextField", "UIControl");
    b.native<UITextFieldObject>();
    // The superclass initializer runs first; the field is then non-opaque with black 17-point
    // system text.
    b.method("initWithFrame:", [](UITextFieldObject* self, SEL sel, CGRect frame) {
        Ref<> me = objc::sendSuper<Ref<>>(classNamed("UITextField"), self, sel, frame);
        self->opaque = false;
        self->textColor = makeColor(0, 0, 0, 1);
        self->font = systemFont(17);
        return me;
    });
    b.method("text", [](UITextFieldObject* self, SEL) { return ns::str(self->text); });
    b.method("setText:", [](UITextFieldObject* self, SEL, id text) { self->text = text16Of(text); });
    b.method("placeholder", [](UITextFieldObject* self, SEL) { return self->placeholder; });
    // The placeholder is copied, so later changes to a mutable string passed in do not alter it.
    b.method("setPlaceholder:", [](UITextFieldObject* self, SEL, id p) { self->placeholder = copyOf(p); });
    b.method("textColor", [](UITextFieldObject* self, SEL) { return self->textColor; });
    b.method("setTextColor:", [](UITextFieldObject* self, SEL, id c) { self->textColor = c; });
    b.method("font", [](UITextFieldObject* self, SEL) { return self->font; });
    b.method("setFont:", [](UITextFieldObject* self, SEL, id f) { self->font = f; });
    b.method("textAlignment", [](UITextFieldObject* self, SEL) { return self->textAlignment; });
    b.method("setTextAlignment:", [](UITextFieldObject* self, SEL, NSInteger v) { self->textAlignment = v; });
    b.method("borderStyle", [](UITextFieldObject* self, SEL) { return self->borderStyle; });
    b.method("setBorderStyle:", [](UITextFieldObject* self, SEL, NSInteger v) { self->borderStyle = v; });
    b.method("clearButtonMode", [](UITextFieldObject* self, SEL) { return self->clearButtonMode; });
    b.method("setClearButtonMode:",
             [](UITextFieldObject* self, SEL, NSInteger v) { self->clearButtonMode = v; });
    b.method("keyboardType", [](UITextFieldObject* self, SEL) { return self->keyboardType; });
    b.method("setKeyboardType:", [](UITextFieldObject* self, SEL, NSInteger v) { self->keyboardType = v; });
    b.method("keyboardAppearance", [](UITextFieldObject* self, SEL) { return self->keyboardAppearance; });
    b.method("setKeyboardAppearance:",
             [](UITextFieldObject* self, SEL, NSInteger v) { self->keyboardAppearance = v; });
    b.method("autocorrectionType", [](UITextFieldObject* self, SEL) { return self->autocorrectionType; });
    b.method("setAutocorrectionType:",
             [](UITextFieldObject* self, SEL, NSInteger v) { self->autocorrectionType = v; });
    b.method("autocapitalizationType",
             [](UITextFieldObject* self, SEL) { return self->autocapitalizationType; });
    b.method("setAutocapitalizationType:",
             [](UITextFieldObject* self, SEL, NSInteger v) { self->autocapitalizationType = v; });
    b.method("returnKeyType", [](UITextFieldObject* self, SEL) { return self->returnKeyType; });
    b.method("setReturnKeyType:", [](UITextFieldObject* self, SEL, NSInteger v) { self->returnKeyType = v; });
    b.method("isSecureTextEntry", [](UITextFieldObject* self, SEL) -> BOOL { return self->secureTextEntry; });
    b.method("setSecureTextEntry:", [](UITextFieldObject* self, SEL, BOOL v) { self->secureTextEntry = v; });
    b.method("clearsOnBeginEditing",
             [](UITextFieldObject* self, SEL) -> BOOL { return self->clearsOnBeginEditing; });
    b.method("setClearsOnBeginEditing:",
             [](UITextFieldObject* self, SEL, BOOL v) { self->clearsOnBeginEditing = v; });
    b.method("delegate", [](UITextFieldObject* self, SEL) { return self->delegate.lock(); });
    b.method("setDelegate:", [](UITextFieldObject* self, SEL, id d) { self->delegate = d; });
    b.method("leftView", [](UITextFieldObject* self, SEL) { return self->leftView; });
    b.method("setLeftView:", [](UITextFieldObject* self, SEL, id v) { self->leftView = v; });
    b.method("rightView", [](UITextFieldObject* self, SEL) { return self->rightView; });
    b.method("setRightView:", [](UITextFieldObject* self, SEL, id v) { self->rightView = v; });
    b.method("isEditing", [](UITextFieldObject* self, SEL) -> BOOL { return self->editing; });
    b.method("hasText", [](UITextFieldObject* self, SEL) -> BOOL { return !self->text.empty(); });

    // ---- editing ------------------------------------------------------------------------------
    b.method("canBecomeFirstResponder", [](UITextFieldObject* self, SEL) -> BOOL { return self->enabled; });
    // Already editing answers YES at once, without asking the delegate again or posting anything.
    b.method("becomeFirstResponder", [](UITextFieldObject* self, SEL sel) -> BOOL {
        if (self->editing)
            return YES;
        if (!askDelegate(self, OBJC_SEL("textFieldShouldBeginEditing:"), true))
            return NO;
        // The previous responder is captured before the superclass call replaces it, since that is
        // the only way to learn whether a text field already had the keyboard up.
        Ref<> previous = currentFirstResponder();
        if (!objc::sendSuper<bool>(classNamed("UITextField"), self, sel))
            return NO;
        // When focus moves from one text field to another the keyboard stays up, so the show
        // notifications are skipped: for example, tapping a second field while the first is
        // editing posts no UIKeyboardWillShowNotification.
        bool keyboardWasUp = keyboardShownFor(previous);
        self->editing = true;
        if (self->clearsOnBeginEditing)
            self->text.clear();
        if (!keyboardWasUp)
            postNotification("UIKeyboardWillShowNotification", nullptr);
        tellDelegate(self, OBJC_SEL("textFieldDidBeginEditing:"));
        sendControlActions(self, UIControlEventEditingDidBegin);
        postNotification("UITextFieldTextDidBeginEditingNotification", self);
        if (!keyboardWasUp)
            postNotification("UIKeyboardDidShowNotification", nullptr);
        return YES;
    });
    b.method("resignFirstResponder", [](UITextFieldObject* self, SEL sel) -> BOOL {
        // A field that is not editing skips the delegate and the hide notifications and lets the
        // superclass decide.
        if (!self->editing)
            return objc::sendSuper<bool>(classNamed("UITextField"), self, sel);
        if (!askDelegate(self, OBJC_SEL("textFieldShouldEndEditing:"), true))
            return NO;
        // Both the delegate and the superclass can refuse; editing only ends once both agree, and
        // the hide notifications always follow since leaving the field drops the keyboard.
        if (!objc::sendSuper<bool>(classNamed("UITextField"), self, sel))
            return NO;
        self->editing = false;
        postNotification("UIKeyboardWillHideNotification", nullptr);
        tellDelegate(self, OBJC_SEL("textFieldDidEndEditing:"));
        sendControlActions(self, UIControlEventEditingDidEnd);
        postNotification("UITextFieldTextDidEndEditingNotification", self);
        postNotification("UIKeyboardDidHideNotification", nullptr);
        return YES;
    });
    // The keyboard's input (UIKeyInput).
    b.method("insertText:", [](UITextFieldObject* self, SEL, id text) {
        // Input that arrives while the field is not editing is ignored.
        if (!self->editing)
            return;
        std::u16string insert = text16Of(text);
        // A lone newline is the return key: it is never inserted, and the delegate's NO suppresses
        // the end-on-exit action.
        if (insert == u"\n") {
            if (askDelegate(self, OBJC_SEL("textFieldShouldReturn:"), true))
                sendControlActions(self, UIControlEventEditingDidEndOnExit);
            return;
        }
        // Typed text is always appended at the end of the text, as zero-length replacement there.
        replaceRange(self, self->text.size(), 0, insert);
    });
    b.method("deleteBackward", [](UITextFieldObject* self, SEL) {
        if (!self->editing || self->text.empty())
            return;
        std::size_t n = self->text.size();
        // A trailing low surrogate means the last character is a pair of UTF-16 units: for a
        // letter followed by an emoji, 3 units, both units of the emoji are cut, leaving the
        // letter; otherwise one unit goes.
        std::size_t cut = n >= 2 && (self->text[n - 1] & 0xFC00) == 0xDC00 ? 2 : 1;
        replaceRange(self, n - cut, cut, u"");
    });
    // The clear button.
    b.method("_clearButtonTapped:", [](UITextFieldObject* self, SEL, id) {
        // Clearing bypasses replaceRange, so only textFieldShouldClear: is asked, not the
        // change-characters question, before the change is announced.
        if (!askDelegate(self, OBJC_SEL("textFieldShouldClear:"), true))
            return;
        self->text.clear();
        sendControlActions(self, UIControlEventEditingChanged);
        postNotification("UITextFieldTextDidChangeNotification", self);
    });
    // A tap on the field starts editing.
    b.method("touchesEnded:withEvent:", [](UITextFieldObject* self, SEL sel, id touches, id event) {
        // The superclass handles the touch first, so control actions for the touch come before
        // editing begins.
        objc::sendSuper<void>(classNamed("UITextField"), self, sel, touches, event);
        if (self->enabled)
            objc::send<bool>(self, OBJC_SEL("becomeFirstResponder"));
    });
    b.build();
}

} // namespace uikit
