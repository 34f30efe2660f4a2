#pragma once
// WAPrivacySettingsViewController, the privacy settings screen (reached from Account): rows
// for who sees the last-seen time, the profile photo and the status, and the blocked
// contacts; each shows its setting in an alert. It has its own viewWillAppear:.
#include "messenger_build.h"

#include "runtime/runtime.h"

namespace messenger {

void installPrivacyScreen(objc::Runtime& rt, const MessengerBuild& build);

} // namespace messenger
