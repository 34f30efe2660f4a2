/*
 * Sets up the receipt library at load. The initializer creates one Hushmark, which records itself
 * as the current library and installs hooks by process. In SpringBoard it routes the observers'
 * addBulletin calls through filterBulletin; elsewhere it reads the host-copy switches and installs
 * a receipt group, chosen by host version, for the selected copy. Both paths then load readMark
 * and register for preference changes. The change callback calls killHost and reloads readMark,
 * which every receipt hook reads at call time.
 */
#include "receipts/hushmark.h"

#include "common/damaged_file.h"
#include "common/hook_group.h"
#include "common/host_copy.h"
#include "common/host_version.h"
#include "common/kill_host.h"
#include "common/library_instance.h"
#include "common/preferences_changed.h"
#include "common/suite.h"

namespace brimolt::receipts {

namespace {
// Every one of these classes gets the same filtering replacement.
constexpr std::array<const char*, 3> kBulletinObservers{"SBBulletinObserverViewController",
                                                        "SBBulletinBannerController",
                                                        "SBLockScreenNotificationListController"};

// A missing bundle identifier counts as not SpringBoard.
bool runningInSpringBoard() {
    Ref<> bundle = send<Ref<>>(objc_getClass("NSBundle"), OBJC_SEL("mainBundle"));
    Ref<> identifier = send<Ref<>>(bundle, OBJC_SEL("bundleIdentifier"));
    return identifier && ns::toStd(identifier) == "com.apple.springboard";
}

// ---- the receipt replacements ------------------------------------------------------------
// Each holds the receipt back while readMark is on; otherwise passes the call on unchanged.
auto heldBackWhileReadMark(Hushmark& lib) {
    // This is generic over the original, so one factory serves every one-argument receipt method.
    return [&lib](auto original, id self, SEL cmd, id argument) {
        if (lib.readMark.load(std::memory_order_relaxed))
            return;
        original(self, cmd, argument);
    };
}
} // namespace

Hushmark::Hushmark() {
    // This must come before initReadMarkTweak, so the change callback it registers can find this
    // instance through currentLibrary.
    setCurrentLibrary(this);
    initReadMarkTweak();
}

void Hushmark::initReadMarkTweak() {
    // Each group of hooks goes only into the process whose classes it hooks: the bulletin
    // filter into SpringBoard, a receipt group into the served copy of the messenger.
    if (runningInSpringBoard()) {
        installBulletinGroup();
    } else {
        // Switch index n belongs to host copy n, with 0 as the unnumbered copy.
        HostCopySwitches switches = readHostCopySwitches(PreferenceDomain(kMainDomain).read());
        WhatsApp = switches[0];
        WhatsApp1 = switches[1];
        WhatsApp2 = switches[2];
        WhatsApp3 = switches[3];
        WhatsApp4 = switches[4];
        WhatsApp5 = switches[5];
        // installReceiptGroup runs with the copy index that selectHostCopy passes back.
        selectHostCopy({WhatsApp, WhatsApp1, WhatsApp2, WhatsApp3, WhatsApp4, WhatsApp5},
                       [this](int copy) { installReceiptGroup(copy); });
    }

    // Until this runs, readMark keeps its initial false, so the hooks pass receipts on.
    loadReadMark();
    registerPreferencesChanged(PreferenceDomain(kHushmarkDomain), &Hushmark::PreferencesChangedCallback);
}

void Hushmark::installBulletinGroup() {
    HookGroup& group = bulletinGroup_.emplace("SPRINGBOARD");
    for (const char* observerClass : kBulletinObservers)
        group.replace<void(id, id, NSUInteger)>(
            observerClass, "observer:addBulletin:forFeed:",
            [this](auto original, id self, SEL cmd, id observer, id bulletin, NSUInteger feed) {
                filterBulletin(original, self, cmd, observer, bulletin, feed);
            });
    group.install();
}

void Hushmark::installReceiptGroup(int copy) {
    // Copy 0 gives "WHATSNEW" and copy 3 gives "WHATSNEW3", or the WHATSOLD forms on old hosts.
    const std::string digit = copy == 0 ? "" : std::to_string(copy);
    // Old host versions expose three one-argument receipt calls; newer ones expose the four below.
    if (isOldHostVersion()) {
        HookGroup& group = group_.emplace("WHATSOLD" + digit);
        group.replace<void(id)>("XMPPConnection", "sendDeliveryReceiptAck:", heldBackWhileReadMark(*this));
        group.replace<void(id)>("XMPPConnection",
                                "sendDeliveryReceiptsForChatMessages:", heldBackWhileReadMark(*this));
        group.replace<void(id)>("XMPPConnection",
                                "internalSendDeliveryReceiptsForStanzas:", heldBackWhileReadMark(*this));
        group.install();
        return;
    }
    HookGroup& group = group_.emplace("WHATSNEW" + digit);
    // The one receipt call that is always passed on: held back, it goes with no messages and
    // no completion.
    group.replace<void(id, id)>("XMPPConnection", "sendDeliveryReceiptsForChatMessages:completion:",
                                [this](auto original, id self, SEL cmd, id messages, id completion) {
                                    // While readMark is on, the original still runs, but with nil
                                    // messages and a nil completion.
                                    if (readMark.load(std::memory_order_relaxed))
                                        original(self, cmd, nullptr, nullptr);
                                    else
                                        original(self, cmd, messages, completion);
                                });
    group.replace<void(id)>("XMPPConnection",
                            "sendDeliveryReceiptsForMessages:", heldBackWhileReadMark(*this));
    group.replace<void(id)>("XMPPConnection", "sendRReceiptsForChatMessages:", heldBackWhileReadMark(*this));
    group.replace<void(id)>("XMPPConnection", "sendPlayedReceiptForMessage:", heldBackWhileReadMark(*this));
    group.install();
}

const std::string& Hushmark::installedGroup() const {
    // The static empty string keeps the returned reference valid when there is no group, which
    // HushmarkInstalledGroup's c_str relies on.
    static const std::string none;
    return group_ ? group_->name() : none;
}

void Hushmark::loadReadMark() {
    PreferenceDomain domain(kHushmarkDomain);
    PreferenceReading reading = domain.read();
    if (reading.readable()) {
        // A readable domain supplies readMark directly, and nothing is written.
        readMark.store(reading.boolean("readMark"), std::memory_order_relaxed);
        return;
    }
    // Unreadable: written anew with the default, which is the value for this run. A damaged
    // file's bytes are kept aside first, and left where they are when they cannot be.
    if (keepDamagedFileAside(ns::str(domain.path()), "defaults written"))
        domain.write(ns::dict({{"readMark", ns::num(false)}}));
    // The run uses false whether or not the defaults were written.
    readMark.store(false, std::memory_order_relaxed);
}

void Hushmark::PreferencesChangedCallback(CFNotificationCenterRef, void*, CFStringRef, const void*,
                                          CFDictionaryRef) {
    // killHost comes first; readMark is reloaded only if an instance exists in this process.
    killHost();
    if (Hushmark* lib = currentLibrary<Hushmark>())
        lib->readMark.store(PreferenceDomain(kHushmarkDomain).read().boolean("readMark"),
                            std::memory_order_relaxed);
}

} // namespace brimolt::receipts

BRIMOLT_LIBRARY_INITIALIZER {
    return new brimolt::receipts::Hushmark;
}

extern "C" const char* HushmarkInstalledGroup() {
    auto* lib = brimolt::currentLibrary<brimolt::receipts::Hushmark>();
    // This returns an empty string when no instance exists, so callers never receive null.
    return lib ? lib->installedGroup().c_str() : "";
}
