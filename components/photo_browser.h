#pragma once
// The photo browser the suite builds in: a pager of full images with a thumbnail grid, bars
// that hide on their own, and a share button. Classes (defined in the running process's
// runtime by the library that builds the component in, unless already defined):
//
//   BRTPhoto : NSObject               a photo item made from one image (which may be nil)
//     + photoWithImage:(UIImage)      the item; it has no caption
//     - underlyingImage               the full image, nil until loaded (or when it has none)
//     - caption                       nil
//     - loadUnderlyingImageAndNotify  loads the image (items made from an image have it at once)
//
//   BRTPhotoBrowser : UIViewController
//     - initWithDelegate:(id)         the delegate, also the data source (not owned)
//     - setDisplayActionButton:(BOOL) setDisplayNavArrows:(BOOL) setZoomPhotosToFill:(BOOL)
//       setEnableGrid:(BOOL) setStartOnGrid:(BOOL) setCurrentPhotoIndex:(NSUInteger)
//     - reloadData                    asks the data source again, forgets the items it had
//     - currentIndex, numberOfPhotos, photoAtIndex:(NSUInteger)
//     - showGrid:(BOOL) hideGrid       the thumbnail grid
//     - setControlsHidden:animated:permanent:, cancelControlHiding, areControlsHidden
//     - actionButtonPressed:(id)      the share button's action, supplied by the suite
//     - activityViewController, setActivityViewController:, requestAct, setRequestAct:
//                                     the share action's sheet and activity (held strongly)
//     - delegate, setDelegate:, currentPhotoIndex, thumbPhotoAtIndex:, isShowingGrid,
//       gotoPreviousPage, gotoNextPage, pageView, gridView, toolbar, and the settings' getters
//   It asks its delegate numberOfPhotosInPhotoBrowser:, photoBrowser:photoAtIndex: (when a page
//   is about to show), photoBrowser:thumbPhotoAtIndex: (when a grid cell is about to show),
//   and tells it photoBrowser:didDisplayPhotoAtIndex:. A photo without image shows as a photo
//   that failed to load.
#include "common/suite.h"

namespace brimolt::components {

// The implementation of `actionButtonPressed:` ("v@:@"), given by the library.
using ShareAction = IMP;

// Defines BRTPhoto and BRTPhotoBrowser in the current runtime unless they exist.
void definePhotoBrowser(ShareAction shareAction);

} // namespace brimolt::components
