#pragma once
// BRTMusicApp: picks a song from the music library, exports it to the song file and offers it
// through a share sheet (open-in, Mail and, from iOS 7, Message). Each file defines one of
// its classes in the process's runtime; installMusicAppClasses defines them all, superclasses
// first.
#include "common/suite.h"

#include <string>

namespace brimolt::musicapp {

// The folder the installation provides for the song file, and the file's name without its
// extension.
inline constexpr const char* kMusicFolder = "/var/mobile/Library/Brimolt/BRTMusic/";
inline constexpr const char* kSongFileName = "Song";
// The suite's images.
inline constexpr const char* kResourceFolder = "/Library/Application Support/Brimolt/";
// How the application ends itself.
inline constexpr const char* kKillCommand = "killall -9 BRTMusicApp";
// What the Mail and Message selection handlers write.
inline constexpr const char* kMailBodyHTML = "<html><body><h1>Sent Through Brimolt Tweak</h1></body></html>";
inline constexpr const char* kMessageBody = "Sent Through Brimolt Tweak";

// The whole part of NSFoundationVersionNumber above 993 means iOS 7 or later.
bool runsIOS7Variant();

// Diagnostics as single lines: "*****Brimolt***** :: <object's description>".
void logLine(id object);

void installHomePageClasses(Runtime& rt);         // HomePageView, HomePageViewController
void installAppDelegateClass(Runtime& rt);        // BRTMusicAppDelegate
void installOpenInActivityClass(Runtime& rt);     // ZEPOpenInActivity
void installComposerActivityClasses(Runtime& rt); // QMMailActivity(Item), QMTextActivity(Item)

void installMusicAppClasses(Runtime& rt);

// The application's start: UIApplicationMain with the delegate class BRTMusicAppDelegate.
int runMusicApplication(int argc, char** argv);

} // namespace brimolt::musicapp
