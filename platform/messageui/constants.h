#pragma once
// Public constants of MessageUI: how a composer finished, and its error domain.
#include "runtime/types.h"

namespace messageui {

inline constexpr objc::NSInteger MFMailComposeResultCancelled = 0;
inline constexpr objc::NSInteger MFMailComposeResultSaved = 1;
inline constexpr objc::NSInteger MFMailComposeResultSent = 2;
inline constexpr objc::NSInteger MFMailComposeResultFailed = 3;
inline constexpr const char* MFMailComposeErrorDomain = "MFMailComposeErrorDomain";
inline constexpr objc::NSInteger MFMailComposeErrorCodeSendFailed = 1;

inline constexpr objc::NSInteger MessageComposeResultCancelled = 0;
inline constexpr objc::NSInteger MessageComposeResultSent = 1;
inline constexpr objc::NSInteger MessageComposeResultFailed = 2;

} // namespace messageui
