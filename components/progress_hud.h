#pragma once
// ProgressHUD: one shared progress indicator per process, a rounded panel in the middle of the
// key window showing a title, a status line and, once finished, a mark. Its class methods:
//
//   + setPresentationStyle:(NSInteger)       how it comes and goes (below); kept for later shows
//   + showWithTitle:(NSString) status:(NSString)   shows it (or updates the one shown), busy
//   + dismissWithSuccess:(NSString)          a check mark and the status; gone after 0.75 s
//   + dismissWithError:(NSString)            a cross and the status; gone after 0.75 s
//   + dismiss                                 gone at once
//   + isVisible, title, status, mark         what it shows ("" when it shows nothing)
//
// Presentation styles: ProgressHUDPresentationFade (0, the default) fades in and out in the
// middle; ProgressHUDPresentationSwingInFromLeft (1) swings in from the left edge and drops out
// of view when dismissed. A show while a dismissal waits cancels that dismissal.
#include "common/suite.h"

namespace brimolt::components {

inline constexpr NSInteger ProgressHUDPresentationFade = 0;
inline constexpr NSInteger ProgressHUDPresentationSwingInFromLeft = 1;
inline constexpr double kProgressHUDDismissDelay = 0.75;

// Defines ProgressHUD in the current runtime unless it exists.
void defineProgressHUD();

} // namespace brimolt::components
