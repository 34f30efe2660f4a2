/*
 * Declares the UI framework's enumeration values, option-set bits, string keys, window levels and
 * the animated transition time as compile-time constants. Option sets are bit masks that callers
 * OR together and test with AND. Enumerations are plain integers compared by equality. Window
 * levels are doubles whose order decides stacking. Only kAnimatedTransitionSeconds lies outside
 * the inline namespace, so `using namespace uikit::constants` does not bring it into scope.
 */
#pragma once
// Public constants of the platform's UI framework, with the C++ types their methods take:
// NSInteger for enumerations, NSUInteger for option sets (control states and events, rect
// edges, swipe directions). A send must pass exactly these types (see runtime-notes).
//
// They are uikit::UIControlStateNormal and so on; `using namespace uikit::constants` brings
// these names alone into a scope.
#include "runtime/types.h"

namespace uikit {

using objc::NSInteger;
using objc::NSUInteger;

// Because the namespace is inline, each name is reachable both as uikit::X and as
// uikit::constants::X.
inline namespace constants {

// ---- controls -------------------------------------------------------------------------------
inline constexpr NSUInteger UIControlStateNormal = 0;
// Normal is 0, an empty mask: `state & UIControlStateNormal` is always zero, so the normal state
// can only be tested by equality. The other states are single bits and combine:
// Highlighted|Selected is 5.
inline constexpr NSUInteger UIControlStateHighlighted = 1 << 0;
inline constexpr NSUInteger UIControlStateDisabled = 1 << 1;
inline constexpr NSUInteger UIControlStateSelected = 1 << 2;

inline constexpr NSUInteger UIControlEventTouchDown = 1 << 0;
inline constexpr NSUInteger UIControlEventTouchDownRepeat = 1 << 1;
inline constexpr NSUInteger UIControlEventTouchDragInside = 1 << 2;
inline constexpr NSUInteger UIControlEventTouchDragOutside = 1 << 3;
inline constexpr NSUInteger UIControlEventTouchDragEnter = 1 << 4;
inline constexpr NSUInteger UIControlEventTouchDragExit = 1 << 5;
// TouchUpInside is bit 6, value 64, which is the value a control's target registration passes for
// an ordinary tap.
inline constexpr NSUInteger UIControlEventTouchUpInside = 1 << 6;
inline constexpr NSUInteger UIControlEventTouchUpOutside = 1 << 7;
inline constexpr NSUInteger UIControlEventTouchCancel = 1 << 8;
// ValueChanged sits at bit 12, outside the touch group's bits 0 to 11, so
// UIControlEventAllTouchEvents does not include it.
inline constexpr NSUInteger UIControlEventValueChanged = 1 << 12;
inline constexpr NSUInteger UIControlEventEditingDidBegin = 1 << 16;
inline constexpr NSUInteger UIControlEventEditingChanged = 1 << 17;
inline constexpr NSUInteger UIControlEventEditingDidEnd = 1 << 18;
inline constexpr NSUInteger UIControlEventEditingDidEndOnExit = 1 << 19;
// 0xFFF sets bits 0 through 11, so it covers TouchDown through TouchCancel (bits 0 to 8); e.g. 64
// & 0xFFF is 64.
inline constexpr NSUInteger UIControlEventAllTouchEvents = 0x00000FFF;
// 0xF0000 sets bits 16 through 19, exactly the four editing events above.
inline constexpr NSUInteger UIControlEventAllEditingEvents = 0x000F0000;
// Sets every bit in the low 32, covering every event declared here.
inline constexpr NSUInteger UIControlEventAllEvents = 0xFFFFFFFF;

inline constexpr NSInteger UIButtonTypeCustom = 0;
// RoundedRect and System share the value 1, so code switching on the button type cannot tell them
// apart, and listing both as case labels in one switch does not compile.
inline constexpr NSInteger UIButtonTypeRoundedRect = 1; // "System" from iOS 7 on
inline constexpr NSInteger UIButtonTypeSystem = 1;
inline constexpr NSInteger UIButtonTypeDetailDisclosure = 2;
inline constexpr NSInteger UIButtonTypeInfoLight = 3;
inline constexpr NSInteger UIButtonTypeInfoDark = 4;
inline constexpr NSInteger UIButtonTypeContactAdd = 5;

// ---- views ----------------------------------------------------------------------------------
inline constexpr NSInteger UIViewContentModeScaleToFill = 0;
// Content modes are plain values, not bits: a view has exactly one, compared by equality.
inline constexpr NSInteger UIViewContentModeScaleAspectFit = 1;
inline constexpr NSInteger UIViewContentModeScaleAspectFill = 2;
inline constexpr NSInteger UIViewContentModeRedraw = 3;
inline constexpr NSInteger UIViewContentModeCenter = 4;

inline constexpr NSUInteger UIViewAutoresizingNone = 0;
inline constexpr NSUInteger UIViewAutoresizingFlexibleLeftMargin = 1 << 0;
// Autoresizing values are bits that combine: FlexibleWidth|FlexibleHeight is 2|16, which is 18.
inline constexpr NSUInteger UIViewAutoresizingFlexibleWidth = 1 << 1;
inline constexpr NSUInteger UIViewAutoresizingFlexibleRightMargin = 1 << 2;
inline constexpr NSUInteger UIViewAutoresizingFlexibleTopMargin = 1 << 3;
inline constexpr NSUInteger UIViewAutoresizingFlexibleHeight = 1 << 4;
inline constexpr NSUInteger UIViewAutoresizingFlexibleBottomMargin = 1 << 5;

// Keys of text attributes (a navigation bar's title, a bar item's title).
inline constexpr const char* NSForegroundColorAttributeName = "NSColor";
// The key's string is its own name, so a dictionary must use this exact string to match.
inline constexpr const char* UITextAttributeTextColor = "UITextAttributeTextColor";

inline constexpr NSInteger NSTextAlignmentLeft = 0;
inline constexpr NSInteger NSTextAlignmentCenter = 1;
inline constexpr NSInteger NSTextAlignmentRight = 2;

inline constexpr NSUInteger UIRectEdgeNone = 0;
inline constexpr NSUInteger UIRectEdgeTop = 1 << 0;
inline constexpr NSUInteger UIRectEdgeLeft = 1 << 1;
inline constexpr NSUInteger UIRectEdgeBottom = 1 << 2;
inline constexpr NSUInteger UIRectEdgeRight = 1 << 3;
// 0xF is Top|Left|Bottom|Right, that is 1+2+4+8.
inline constexpr NSUInteger UIRectEdgeAll = 0xF;

// Levels are compared as numbers: a window at UIWindowLevelAlert (2000) stands above one at
// UIWindowLevelStatusBar (1000), which stands above UIWindowLevelNormal (0).
inline constexpr double UIWindowLevelNormal = 0;
inline constexpr double UIWindowLevelStatusBar = 1000;
inline constexpr double UIWindowLevelAlert = 2000;

// ---- view controllers -------------------------------------------------------------------------
inline constexpr NSInteger UIModalTransitionStyleCoverVertical = 0;
inline constexpr NSInteger UIModalTransitionStyleFlipHorizontal = 1;
inline constexpr NSInteger UIModalTransitionStyleCrossDissolve = 2;
inline constexpr NSInteger UIModalTransitionStylePartialCurl = 3;

inline constexpr NSInteger UIModalPresentationFullScreen = 0;
inline constexpr NSInteger UIModalPresentationPageSheet = 1;
inline constexpr NSInteger UIModalPresentationFormSheet = 2;
inline constexpr NSInteger UIModalPresentationCurrentContext = 3;

// ---- bars -----------------------------------------------------------------------------------
inline constexpr NSInteger UIBarButtonItemStylePlain = 0;
inline constexpr NSInteger UIBarButtonItemStyleBordered = 1;
inline constexpr NSInteger UIBarButtonItemStyleDone = 2;

// System items are consecutive values from 0, each naming one standard bar button.
inline constexpr NSInteger UIBarButtonSystemItemDone = 0;
inline constexpr NSInteger UIBarButtonSystemItemCancel = 1;
inline constexpr NSInteger UIBarButtonSystemItemEdit = 2;
inline constexpr NSInteger UIBarButtonSystemItemSave = 3;
inline constexpr NSInteger UIBarButtonSystemItemAdd = 4;
inline constexpr NSInteger UIBarButtonSystemItemFlexibleSpace = 5;
inline constexpr NSInteger UIBarButtonSystemItemFixedSpace = 6;
inline constexpr NSInteger UIBarButtonSystemItemCompose = 7;
inline constexpr NSInteger UIBarButtonSystemItemReply = 8;
inline constexpr NSInteger UIBarButtonSystemItemAction = 9;
inline constexpr NSInteger UIBarButtonSystemItemOrganize = 10;
inline constexpr NSInteger UIBarButtonSystemItemBookmarks = 11;
inline constexpr NSInteger UIBarButtonSystemItemSearch = 12;
inline constexpr NSInteger UIBarButtonSystemItemRefresh = 13;
inline constexpr NSInteger UIBarButtonSystemItemStop = 14;
inline constexpr NSInteger UIBarButtonSystemItemCamera = 15;
inline constexpr NSInteger UIBarButtonSystemItemTrash = 16;
inline constexpr NSInteger UIBarButtonSystemItemPlay = 17;
inline constexpr NSInteger UIBarButtonSystemItemPause = 18;
inline constexpr NSInteger UIBarButtonSystemItemRewind = 19;
inline constexpr NSInteger UIBarButtonSystemItemFastForward = 20;
inline constexpr NSInteger UIBarButtonSystemItemUndo = 21;
inline constexpr NSInteger UIBarButtonSystemItemRedo = 22;
inline constexpr NSInteger UIBarButtonSystemItemPageCurl = 23;

inline constexpr NSInteger UIBarStyleDefault = 0;
inline constexpr NSInteger UIBarStyleBlack = 1;

// Tab bar system items are consecutive values from 0, compared by equality.
inline constexpr NSInteger UITabBarSystemItemMore = 0;
inline constexpr NSInteger UITabBarSystemItemFavorites = 1;
inline constexpr NSInteger UITabBarSystemItemFeatured = 2;
inline constexpr NSInteger UITabBarSystemItemTopRated = 3;
inline constexpr NSInteger UITabBarSystemItemRecents = 4;
inline constexpr NSInteger UITabBarSystemItemContacts = 5;
inline constexpr NSInteger UITabBarSystemItemHistory = 6;
inline constexpr NSInteger UITabBarSystemItemBookmarks = 7;
inline constexpr NSInteger UITabBarSystemItemSearch = 8;
inline constexpr NSInteger UITabBarSystemItemDownloads = 9;
inline constexpr NSInteger UITabBarSystemItemMostRecent = 10;
inline constexpr NSInteger UITabBarSystemItemMostViewed = 11;

// ---- tables ---------------------------------------------------------------------------------
inline constexpr NSInteger UITableViewStylePlain = 0;
inline constexpr NSInteger UITableViewStyleGrouped = 1;

inline constexpr NSInteger UITableViewCellStyleDefault = 0;
inline constexpr NSInteger UITableViewCellStyleValue1 = 1;
inline constexpr NSInteger UITableViewCellStyleValue2 = 2;
inline constexpr NSInteger UITableViewCellStyleSubtitle = 3;

inline constexpr NSInteger UITableViewCellEditingStyleNone = 0;
inline constexpr NSInteger UITableViewCellEditingStyleDelete = 1;
inline constexpr NSInteger UITableViewCellEditingStyleInsert = 2;

inline constexpr NSInteger UITableViewCellAccessoryNone = 0;
inline constexpr NSInteger UITableViewCellAccessoryDisclosureIndicator = 1;
inline constexpr NSInteger UITableViewCellAccessoryDetailDisclosureButton = 2;
inline constexpr NSInteger UITableViewCellAccessoryCheckmark = 3;
inline constexpr NSInteger UITableViewCellAccessoryDetailButton = 4;

inline constexpr NSInteger UITableViewCellSelectionStyleNone = 0;
inline constexpr NSInteger UITableViewCellSelectionStyleBlue = 1;
inline constexpr NSInteger UITableViewCellSelectionStyleGray = 2;
// Default (3) is a separate value and not an alias of Blue or Gray, so a comparison with Blue does
// not match it.
inline constexpr NSInteger UITableViewCellSelectionStyleDefault = 3;

inline constexpr NSInteger UITableViewCellSeparatorStyleNone = 0;
inline constexpr NSInteger UITableViewCellSeparatorStyleSingleLine = 1;

// Cell state masks combine: both bits below give 3, and DefaultMask 0 means neither is set.
inline constexpr NSUInteger UITableViewCellStateDefaultMask = 0;
inline constexpr NSUInteger UITableViewCellStateShowingEditControlMask = 1 << 0;
inline constexpr NSUInteger UITableViewCellStateShowingDeleteConfirmationMask = 1 << 1;

inline constexpr NSInteger UITableViewRowAnimationFade = 0;
inline constexpr NSInteger UITableViewRowAnimationRight = 1;
inline constexpr NSInteger UITableViewRowAnimationLeft = 2;
inline constexpr NSInteger UITableViewRowAnimationTop = 3;
inline constexpr NSInteger UITableViewRowAnimationBottom = 4;
inline constexpr NSInteger UITableViewRowAnimationNone = 5;
inline constexpr NSInteger UITableViewRowAnimationMiddle = 6;
// Automatic stands apart at 100, so a check that a row animation is in the range 0 to 6 does not
// accept it.
inline constexpr NSInteger UITableViewRowAnimationAutomatic = 100;

inline constexpr NSInteger UITableViewScrollPositionNone = 0;
inline constexpr NSInteger UITableViewScrollPositionTop = 1;
inline constexpr NSInteger UITableViewScrollPositionMiddle = 2;
inline constexpr NSInteger UITableViewScrollPositionBottom = 3;

// ---- text input -----------------------------------------------------------------------------
inline constexpr NSInteger UITextFieldViewModeNever = 0;
inline constexpr NSInteger UITextFieldViewModeWhileEditing = 1;
inline constexpr NSInteger UITextFieldViewModeUnlessEditing = 2;
inline constexpr NSInteger UITextFieldViewModeAlways = 3;

inline constexpr NSInteger UITextBorderStyleNone = 0;
inline constexpr NSInteger UITextBorderStyleLine = 1;
inline constexpr NSInteger UITextBorderStyleBezel = 2;
inline constexpr NSInteger UITextBorderStyleRoundedRect = 3;

inline constexpr NSInteger UIKeyboardTypeDefault = 0;
inline constexpr NSInteger UIKeyboardTypeASCIICapable = 1;
inline constexpr NSInteger UIKeyboardTypeNumbersAndPunctuation = 2;
inline constexpr NSInteger UIKeyboardTypeURL = 3;
inline constexpr NSInteger UIKeyboardTypeNumberPad = 4;
inline constexpr NSInteger UIKeyboardTypePhonePad = 5;
inline constexpr NSInteger UIKeyboardTypeNamePhonePad = 6;
inline constexpr NSInteger UIKeyboardTypeEmailAddress = 7;
inline constexpr NSInteger UIKeyboardTypeDecimalPad = 8;

inline constexpr NSInteger UIKeyboardAppearanceDefault = 0;
inline constexpr NSInteger UIKeyboardAppearanceAlert = 1;

inline constexpr NSInteger UITextAutocorrectionTypeDefault = 0;
inline constexpr NSInteger UITextAutocorrectionTypeNo = 1;
inline constexpr NSInteger UITextAutocorrectionTypeYes = 2;

inline constexpr NSInteger UITextAutocapitalizationTypeNone = 0;
inline constexpr NSInteger UITextAutocapitalizationTypeWords = 1;
inline constexpr NSInteger UITextAutocapitalizationTypeSentences = 2;
inline constexpr NSInteger UITextAutocapitalizationTypeAllCharacters = 3;

inline constexpr NSInteger UIReturnKeyDefault = 0;
inline constexpr NSInteger UIReturnKeyGo = 1;
// Done is 9 with nothing declared between Go (1) and it; only these three return keys exist here.
inline constexpr NSInteger UIReturnKeyDone = 9;

// ---- alerts ---------------------------------------------------------------------------------
inline constexpr NSInteger UIAlertViewStyleDefault = 0;
inline constexpr NSInteger UIAlertViewStyleSecureTextInput = 1;
inline constexpr NSInteger UIAlertViewStylePlainTextInput = 2;
inline constexpr NSInteger UIAlertViewStyleLoginAndPasswordInput = 3;

// ---- gestures -------------------------------------------------------------------------------
inline constexpr NSInteger UIGestureRecognizerStatePossible = 0;
inline constexpr NSInteger UIGestureRecognizerStateBegan = 1;
inline constexpr NSInteger UIGestureRecognizerStateChanged = 2;
inline constexpr NSInteger UIGestureRecognizerStateEnded = 3;
inline constexpr NSInteger UIGestureRecognizerStateCancelled = 4;
inline constexpr NSInteger UIGestureRecognizerStateFailed = 5;
// Recognized is the same value as Ended (3), so a test for one is also a test for the other.
inline constexpr NSInteger UIGestureRecognizerStateRecognized = UIGestureRecognizerStateEnded;

// Swipe directions are bits, so one recognizer can accept several: Left|Right is 3.
inline constexpr NSUInteger UISwipeGestureRecognizerDirectionRight = 1 << 0;
inline constexpr NSUInteger UISwipeGestureRecognizerDirectionLeft = 1 << 1;
inline constexpr NSUInteger UISwipeGestureRecognizerDirectionUp = 1 << 2;
inline constexpr NSUInteger UISwipeGestureRecognizerDirectionDown = 1 << 3;

// ---- application and device -----------------------------------------------------------------
inline constexpr NSInteger UIUserInterfaceIdiomPhone = 0;
inline constexpr NSInteger UIUserInterfaceIdiomPad = 1;

inline constexpr NSInteger UIStatusBarAnimationNone = 0;
inline constexpr NSInteger UIStatusBarAnimationFade = 1;
inline constexpr NSInteger UIStatusBarAnimationSlide = 2;

inline constexpr NSInteger UIStatusBarStyleDefault = 0;
inline constexpr NSInteger UIStatusBarStyleLightContent = 1;

// Application states are plain values; Active is 0, so a zero-initialised state reads as active.
inline constexpr NSInteger UIApplicationStateActive = 0;
inline constexpr NSInteger UIApplicationStateInactive = 1;
inline constexpr NSInteger UIApplicationStateBackground = 2;

} // namespace constants

// ---- animation ------------------------------------------------------------------------------
// How long an animated transition (push, pop, presentation, dismissal, alert dismissal) takes
// on the device clock. Non-animated transitions end at the next turn of the main queue.
inline constexpr double kAnimatedTransitionSeconds = 0.3;

} // namespace uikit
