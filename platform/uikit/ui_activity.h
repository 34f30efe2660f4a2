#pragma once
// The share sheet: UIActivity and UIActivityViewController.
//
// A sheet offers, for its activity items, the system's activities that the iOS version has and
// that fit the items (minus the excluded types), then each application activity whose
// canPerformWithActivityItems: answers YES, as buttons titled with their activityTitle, and a
// Cancel button. Choosing an activity sends it prepareWithActivityItems:, then presents its
// activityViewController from the sheet, or sends it performActivity when it has none. When
// the activity sends itself activityDidFinish:, the sheet (with what it presented) is dismissed
// and its completion handler is told the activity type and whether it completed. Cancel
// dismisses the sheet and tells the handler nil and NO.
//
// The sheet does not cover the screen: the screen it is presented from stays on screen (dimmed)
// and gets no disappearance callbacks. System activities do nothing of their own here: choosing
// one finishes it at once, completed.
#include "uikit/ui_view_controller.h"

#include <string>
#include <vector>

namespace uikit {

inline constexpr const char* UIActivityTypePostToFacebook = "com.apple.UIKit.activity.PostToFacebook";
inline constexpr const char* UIActivityTypePostToTwitter = "com.apple.UIKit.activity.PostToTwitter";
inline constexpr const char* UIActivityTypePostToWeibo = "com.apple.UIKit.activity.PostToWeibo";
inline constexpr const char* UIActivityTypeMessage = "com.apple.UIKit.activity.Message";
inline constexpr const char* UIActivityTypeMail = "com.apple.UIKit.activity.Mail";
inline constexpr const char* UIActivityTypePrint = "com.apple.UIKit.activity.Print";
inline constexpr const char* UIActivityTypeCopyToPasteboard = "com.apple.UIKit.activity.CopyToPasteboard";
inline constexpr const char* UIActivityTypeAssignToContact = "com.apple.UIKit.activity.AssignToContact";
inline constexpr const char* UIActivityTypeSaveToCameraRoll = "com.apple.UIKit.activity.SaveToCameraRoll";
inline constexpr const char* UIActivityTypeAddToReadingList = "com.apple.UIKit.activity.AddToReadingList";
inline constexpr const char* UIActivityTypePostToFlickr = "com.apple.UIKit.activity.PostToFlickr";
inline constexpr const char* UIActivityTypePostToVimeo = "com.apple.UIKit.activity.PostToVimeo";
inline constexpr const char* UIActivityTypePostToTencentWeibo = "com.apple.UIKit.activity.PostToTencentWeibo";
inline constexpr const char* UIActivityTypeAirDrop = "com.apple.UIKit.activity.AirDrop";

struct UIActivityObject : objc::Object {
    objc::Weak<> sheet;       // the sheet in which it was chosen, while it runs
    objc::Ref<> runningSheet; // keeps that sheet (and so the activity) alive until it finishes
};

struct UIActivityViewControllerObject : UIViewControllerObject {
    std::vector<objc::Ref<>> activityItems;
    std::vector<objc::Ref<>> applicationActivities;
    objc::Ref<> excludedActivityTypes; // NSArray of strings
    objc::Ref<> completionHandler;     // void (^)(NSString* activityType, BOOL completed)
    std::vector<objc::Ref<>> offered;  // the activities on the sheet, in order
    objc::Ref<> chosen;                // the activity chosen, until it finishes
    bool finished = false;
};

inline UIActivityViewControllerObject* asActivitySheet(objc::id obj) {
    return objc::native_cast<UIActivityViewControllerObject>(obj);
}

// The type and title of an activity on a sheet (system activities included).
std::string activityTypeOf(objc::id activity);
std::string activityTitleOf(objc::id activity);

void installActivityClasses(objc::Runtime& rt);

} // namespace uikit
