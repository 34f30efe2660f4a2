#pragma once
// The messenger's look:
//   WATheme                 +sharedTheme; fontSize (NSInteger, the point size of chat text: 17)
//   _WANoBlurNavigationBar  the navigation bar of the messenger's navigation controllers: an
//                           opaque gray background view (_grayBackgroundView) kept behind its
//                           content at every layout
//   MultilineHeaderView     the chat screen's title view: the chat's name (_labelFirstLine),
//                           a second line (_labelSecondLine) and the activity line shown in
//                           its place while the partner types (_labelActivity)
#include "messenger_build.h"

#include "runtime/runtime.h"

namespace messenger {

void installAppearanceClasses(objc::Runtime& rt, const MessengerBuild& build);

// [[WATheme sharedTheme] fontSize], or the messenger's own size when the theme is missing.
objc::NSInteger themeFontSize();

} // namespace messenger
