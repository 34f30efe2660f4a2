// Installs UIKit's classes into each new runtime, superclasses first. Which methods a class
// gets can depend on the iOS version of the device the process runs on (methods that came with
// iOS 7 exist only there), so respondsToSelector: answers as on that device.
#include "runtime/class_builder.h"
#include "uikit/ca_layer.h"
#include "uikit/foundation_additions.h"
#include "uikit/string_drawing.h"
#include "uikit/ui_action_sheet.h"
#include "uikit/ui_activity.h"
#include "uikit/ui_alert_view.h"
#include "uikit/ui_application.h"
#include "uikit/ui_bar_item.h"
#include "uikit/ui_button.h"
#include "uikit/ui_color.h"
#include "uikit/ui_control.h"
#include "uikit/ui_document_interaction_controller.h"
#include "uikit/ui_font.h"
#include "uikit/ui_gesture_recognizer.h"
#include "uikit/ui_image.h"
#include "uikit/ui_image_view.h"
#include "uikit/ui_label.h"
#include "uikit/ui_navigation_bar.h"
#include "uikit/ui_navigation_controller.h"
#include "uikit/ui_popover_controller.h"
#include "uikit/ui_responder.h"
#include "uikit/ui_screen.h"
#include "uikit/ui_scroll_view.h"
#include "uikit/ui_slider.h"
#include "uikit/ui_switch.h"
#include "uikit/ui_tab_bar.h"
#include "uikit/ui_table_view.h"
#include "uikit/ui_table_view_cell.h"
#include "uikit/ui_table_view_controller.h"
#include "uikit/ui_text_field.h"
#include "uikit/ui_touch.h"
#include "uikit/ui_view.h"
#include "uikit/ui_view_controller.h"
#include "uikit/ui_window.h"

namespace uikit {

namespace {

// The groups run in order: value classes first, then responders and views, then the application
// and controllers. Each builder names its superclass, so a superclass must be installed before its
// subclasses (for example, UIView before UIWindow, and UIControl before UIButton).
void installUIKit(objc::Runtime& rt) {
    installFoundationAdditions(rt);
    installStringDrawingAdditions(rt);
    installColorClass(rt);
    installFontClass(rt);
    installImageClass(rt);
    installLayerClass(rt);
    installGestureRecognizerClasses(rt);
    installTouchClasses(rt);
    installScreenClass(rt);
    installDeviceClass(rt);
    installBarItemClasses(rt);

    // UIResponder has to exist before UIView, UIWindow and every control that derives from them.
    installResponderClass(rt);
    installViewClass(rt);
    installWindowClass(rt);
    installLabelClass(rt);
    installImageViewClass(rt);
    installControlClass(rt);
    installButtonClass(rt);
    installSwitchClass(rt);
    installSliderClass(rt);
    installTextFieldClass(rt);
    installScrollViewClass(rt);
    installTableViewCellClasses(rt);
    installTableViewClasses(rt);
    installNavigationBarClass(rt);
    installAlertViewClass(rt);
    installActionSheetClass(rt);

    // The application and the view controllers are responders too. They come after the view
    // classes, since the controllers' code works with views and windows.
    installApplicationClass(rt);
    installViewControllerClass(rt);
    installNavigationControllerClass(rt);
    installTabBarClasses(rt);
    installTableViewControllerClass(rt);
    installActivityClasses(rt);
    installDocumentInteractionControllerClass(rt);
    installPopoverControllerClass(rt);
}

} // namespace

// Registers installUIKit as the installer of the framework named "UIKit".
BRIMOLT_FRAMEWORK("UIKit", 30, installUIKit);

} // namespace uikit
