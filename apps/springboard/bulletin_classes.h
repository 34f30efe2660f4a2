#pragma once
// SpringBoard's bulletin classes:
//   BBBulletinRequest   a bulletin: section (the posting app's bundle identifier),
//                       publisherBulletinID, title, message, each with its setter
//   BBObserver          the bulletin board's handle of one observer
//   SBBulletinObserverViewController, SBBulletinBannerController and, on iOS 7,
//   SBLockScreenNotificationListController: the observers. Each has +sharedInstance,
//   bulletinObserver (its BBObserver), bulletinFeed (notification centre 1, lock screen 2,
//   banner 8), observer:addBulletin:forFeed: (shows the bulletin: records it and logs
//   "<Observer> shows bulletin \"<title>\" (<section> <publisherBulletinID>)") and
//   shownBulletins (what it has shown, oldest first).
#include "runtime/runtime.h"

namespace springboard {

void installBulletinClasses(objc::Runtime& rt, bool ios7);

} // namespace springboard
