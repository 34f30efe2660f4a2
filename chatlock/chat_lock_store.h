#pragma once
// The chat lock's whole state: two property-list files in the Documents directory of the
// running process (so each copy of the messenger has its own pair), read whole at each use and
// never kept in memory.
//   lockedChatsBRT.plist      an array of the display names of the locked chats
//   lockedChatsPassBRT.plist  a dictionary whose lockChatBRTPass holds the PIN's stored form
#include "common/suite.h"

#include <string_view>

namespace brimolt::chatlock::store {

inline constexpr const char* kListFileName = "lockedChatsBRT.plist";
inline constexpr const char* kPinFileName = "lockedChatsPassBRT.plist";
inline constexpr const char* kPinKey = "lockChatBRTPass";

// Full paths of the two files (NSString), worked out anew at each call.
Ref<> lockedChatsPath();
Ref<> pinFilePath();

// Whether the list file exists (whatever it holds).
bool listFileExists();
// The list as a mutable array of names; nil when the file is missing or is not an array.
Ref<> readList();
// Writes a whole list to the list file, atomically (a reader sees the old list or the new one,
// never a part); answers whether the write succeeded.
bool writeList(id list);
// Before a new list takes the place of a list file that exists but does not read as an array:
// keeps the file's bytes aside (common/damaged_file.h) and answers whether the path is free to
// write; NO when they could not be kept, so the file is left as it is. YES at once for a missing
// file or one that reads as an array.
bool keepDamagedListAside();

// A chat is locked when the list reads as an array holding a string equal to its display name,
// compared whole and case-sensitively. A nil or empty name is never locked.
bool isChatLocked(id displayName);

// Whether a PIN is stored: the PIN file reads as a dictionary whose lockChatBRTPass is a value the
// lock can check (isUsableStoredPin). Without one the launch asks for a PIN, since no typed PIN
// could ever match.
bool pinStored();
// Whether lockChatBRTPass of the PIN file holds a stored form that matches the typed PIN.
bool storedPinMatches(id typedPin);
// Writes the salted form of the PIN into the PIN file, atomically, keeping the file's other
// keys; a file that does not read as a dictionary is replaced by a new one. Answers whether the
// PIN was stored: NO when it could not be hashed or the file not written, the file then as it was.
bool storePin(id pin);

} // namespace brimolt::chatlock::store
