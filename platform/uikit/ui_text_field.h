#pragma once
// UITextField: text, placeholder, the keyboard traits, and editing as the platform runs it.
// Becoming first responder asks textFieldShouldBeginEditing:, then tells
// textFieldDidBeginEditing: and sends editing-did-begin; every character the keyboard types
// (insertText:, deleteBackward) first asks textField:shouldChangeCharactersInRange:
// replacementString: and then sends editing-changed; the return key asks
// textFieldShouldReturn: and sends editing-did-end-on-exit; resigning asks
// textFieldShouldEndEditing: and tells textFieldDidEndEditing:. The keyboard notifications
// (UIKeyboardWillShowNotification ...) and UITextField's text notifications are posted.
#include "uikit/ui_control.h"

#include <string>

namespace uikit {

struct UITextFieldObject : UIControlObject {
    std::u16string text;
    objc::Ref<> placeholder;
    objc::Ref<> textColor;
    objc::Ref<> font;
    objc::Weak<> delegate; // not owned
    objc::NSInteger textAlignment = 0;
    objc::NSInteger borderStyle = 0;
    objc::NSInteger clearButtonMode = 0;
    objc::NSInteger keyboardType = 0;
    objc::NSInteger keyboardAppearance = 0;
    objc::NSInteger autocorrectionType = 0;
    objc::NSInteger autocapitalizationType = 2; // UITextAutocapitalizationTypeSentences
    objc::NSInteger returnKeyType = 0;
    bool secureTextEntry = false;
    bool clearsOnBeginEditing = false;
    bool editing = false;
    objc::Ref<> leftView;
    objc::Ref<> rightView;
};

inline UITextFieldObject* asTextField(objc::id obj) {
    return objc::native_cast<UITextFieldObject>(obj);
}

void installTextFieldClass(objc::Runtime& rt);

} // namespace uikit
