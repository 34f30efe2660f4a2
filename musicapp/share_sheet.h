#pragma once
// The share sheet offered once a song file has been exported, and the selection handlers that
// fill the Mail and Message composers with it.
#include "common/suite.h"

namespace brimolt::musicapp {

// On the main thread, after a completed export: makes the open-in, Mail and (iOS 7 variant)
// Message activities and items, the sheet with the system's own Mail, Message, Print, Save to
// Camera Roll, Copy and Assign to Contact excluded, and presents it from the picker; the HUD
// shows "Success!" before (iOS 6 variant) or once (iOS 7 variant) the sheet is up.
void offerSongFile(const Ref<>& homePage, const Ref<>& picker, const Ref<>& songURL, const Ref<>& extension,
                   bool ios7);

// The handlers: each reads the song file when it runs.
Ref<> mailSelectionHandler(const Ref<>& bodyHTML, const Ref<>& songURL, const Ref<>& extension);
Ref<> textSelectionHandler(const Ref<>& songURL, const Ref<>& extension);

} // namespace brimolt::musicapp
