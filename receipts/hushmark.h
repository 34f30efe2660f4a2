#pragma once
// hushmark: withholds the messenger's receipts in the served host copy while `readMark` is
// on, and in SpringBoard shows each messenger bulletin only once, using a record file of
// the bulletin keys already seen.
#include "common/hook_group.h"
#include "common/suite.h"
#include "corefoundation/cf_notification_center.h"

#include <atomic>
#include <optional>
#include <string>

namespace brimolt::receipts {

inline constexpr const char* kHushmarkDomain = "com.dorvanel.hushmark";
inline constexpr std::size_t kBulletinKeyLength = 21;

class Hushmark : public dyld::LibraryInstance {
  public:
    Hushmark();

    // The library's initializer: everything is set up at load, each group of hooks in its own
    // process.
    void initReadMarkTweak();
    static void PreferencesChangedCallback(CFNotificationCenterRef center, void* observer, CFStringRef name,
                                           const void* object, CFDictionaryRef userInfo);

    // The switches of host copies 0 to 5 as read at load.
    bool WhatsApp = false, WhatsApp1 = false, WhatsApp2 = false, WhatsApp3 = false, WhatsApp4 = false,
         WhatsApp5 = false;
    // Read by the receipt hooks on the connection's threads while the change handler (main
    // thread) sets it: an atomic, so every reader sees either value.
    std::atomic<bool> readMark{false};

    const std::string& installedGroup() const;

    // The bulletin replacements' shared filter; `original` is the calling replacement's own.
    void filterBulletin(const Original<void(id, id, NSUInteger)>& original, id self, SEL cmd, id observer,
                        id bulletin, NSUInteger feed);

  private:
    void installBulletinGroup();
    void installReceiptGroup(int copy);
    void loadReadMark();

    // The bulletin filter's group, installed in SpringBoard alone: SBBulletinObserverViewController,
    // SBBulletinBannerController, SBLockScreenNotificationListController.
    std::optional<HookGroup> bulletinGroup_;
    // The receipt group installed in this process (a served copy of the messenger), with its slots.
    std::optional<HookGroup> group_;
};

// The key of a bulletin: the last 21 UTF-16 code units of its publisher bulletin identifier
// (widened by one unit where the cut would split a surrogate pair); nil when the identifier
// is missing or shorter than 21 units.
Ref<> bulletinKey(id publisherBulletinID);
// "BRTFile.txt" in the running process's Documents folder (a device path).
std::string bulletinRecordPath();

} // namespace brimolt::receipts

// The name of the receipt group installed in the running process ("" when none). Exported so
// that code outside the module (the simulator, tests) can ask which group the library chose.
extern "C" BRIMOLT_EXPORT const char* HushmarkInstalledGroup();
