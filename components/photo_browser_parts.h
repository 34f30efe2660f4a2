#pragma once
// The photo browser's parts as its implementation files share them: the names of its
// instance variables and the C++ functions behind its methods. The runtime class and its
// messages are what the rest of the world sees (photo_browser.h).
#include "common/suite.h"
#include "components/photo_browser.h"

namespace brimolt::components::browser {

// Instance variables of BRTPhotoBrowser.
inline constexpr const char* kDelegate = "_delegate"; // weak: the delegate, also the data source
inline constexpr const char* kDisplayActionButton = "_displayActionButton";
inline constexpr const char* kDisplayNavArrows = "_displayNavArrows";
inline constexpr const char* kZoomPhotosToFill = "_zoomPhotosToFill";
inline constexpr const char* kEnableGrid = "_enableGrid";
inline constexpr const char* kStartOnGrid = "_startOnGrid";
inline constexpr const char* kCurrentIndex = "_currentPageIndex";
inline constexpr const char* kPhotoCount = "_photoCount";
inline constexpr const char* kPhotoCountKnown = "_photoCountKnown";
inline constexpr const char* kPhotos = "_photos";           // NSMutableArray: item or NSNull per index
inline constexpr const char* kThumbPhotos = "_thumbPhotos"; // the same for thumbnails
inline constexpr const char* kPagingView = "_pagingView";
inline constexpr const char* kPageView = "_pageView";
inline constexpr const char* kGridView = "_gridView";
inline constexpr const char* kToolbar = "_toolbar";
inline constexpr const char* kGridShowing = "_gridShowing";
inline constexpr const char* kOnScreen = "_onScreen";           // from viewWillAppear: to viewWillDisappear:
inline constexpr const char* kPageUpToDate = "_pageUpToDate";   // the page shows the current photo
inline constexpr const char* kStartedOnGrid = "_startedOnGrid"; // the first appearance has opened
inline constexpr const char* kControlsHidden = "_controlsHidden";
inline constexpr const char* kControlHidingTicket = "_controlHidingTicket"; // bumped to cancel a pending hide
inline constexpr const char* kActivityViewController = "_activityViewController";
inline constexpr const char* kRequestAct = "_requestAct";

// Titles of the toolbar's buttons (the share button is the platform's action item, titled).
inline constexpr const char* kGridButtonTitle = "Grid";
inline constexpr const char* kPreviousButtonTitle = "Previous";
inline constexpr const char* kNextButtonTitle = "Next";
inline constexpr const char* kShareButtonTitle = "Share";

// How long the bars stay after the last interaction before they hide on their own (device clock).
inline constexpr double kControlsHideDelay = 5.0;
inline constexpr double kControlsFadeSeconds = 0.35;

// ---- data source (photo_browser_data.cpp) ---------------------------------------------------
NSUInteger numberOfPhotos(id browser);
Ref<> photoAtIndex(id browser, NSUInteger index);
Ref<> thumbPhotoAtIndex(id browser, NSUInteger index);
// Forgets the items and the count, then asks the data source for the count again.
void forgetPhotosAndRecount(id browser);
void tellDidDisplay(id browser, NSUInteger index);

// ---- pages and grid (photo_browser.cpp) -------------------------------------------------------
// Shows the current photo in the pager when the pager is on screen, and says so to the delegate.
void displayCurrentPage(id browser);
void updateTitleAndToolbar(id browser);

// ---- bars (photo_browser_controls.cpp) --------------------------------------------------------
void setControlsHidden(id browser, bool hidden, bool animated, bool permanent);
void hideControlsAfterDelay(id browser);
void cancelControlHiding(id browser);
// Puts the navigation bar back as the browser found it, when it leaves the screen.
void restoreNavigationBar(id browser);

// ---- toolbar (photo_browser_toolbar.cpp) ------------------------------------------------------
Ref<> makeToolbar(id browser, CGRect frame);
void updateToolbarItems(id browser);

} // namespace brimolt::components::browser
