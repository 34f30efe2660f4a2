#include "receipts/hushmark.h"

#include "common/hook_group.h"
#include "common/host_copy.h"
#include "common/host_version.h"
#include "common/kill_host.h"
#include "common/library_instance.h"
#include "common/preferences_changed.h"
#include "foundation/ns.h"
#include "runtime/block.h"
#include "substrate/substrate.h"

namespace brimolt::receipts {

using objc::id;
using objc::IMP;
using objc::NSUInteger;
using objc::Ref;
using objc::SEL;

namespace {
constexpr std::array<const char*, 3> kBulletinObservers{"SBBulletinObserverViewController",
                                                        "SBBulletinBannerController",
                                                        "SBLockScreenNotificationListController"};

// ---- the receipt replacements ------------------------------------------------------------
// Each holds the receipt back while readMark is on; otherwise passes the call on unchanged.
void XMPPConnection_sendDeliveryReceiptAck(Hushmark& lib, IMP replaced, id self, SEL cmd, id ack) {
    if (lib.readMark.load(std::memory_order_relaxed))
        return;
    objc::imp_call<void>(replaced, self, cmd, ack);
}
void XMPPConnection_sendDeliveryReceiptsForChatMessages(Hushmark& lib, IMP replaced, id self, SEL cmd,
                                                        id messages) {
    if (lib.readMark.load(std::memory_order_relaxed))
        return;
    objc::imp_call<void>(replaced, self, cmd, messages);
}
void XMPPConnection_internalSendDeliveryReceiptsForStanzas(Hushmark& lib, IMP replaced, id self, SEL cmd,
                                                           id stanzas) {
    if (lib.readMark.load(std::memory_order_relaxed))
        return;
    objc::imp_call<void>(replaced, self, cmd, stanzas);
}
// The one receipt call that is always passed on: held back, it goes with no messages and
// no completion.
void XMPPConnection_sendDeliveryReceiptsForChatMessages_completion(Hushmark& lib, IMP replaced, id self,
                                                                   SEL cmd, id messages, id completion) {
    if (lib.readMark.load(std::memory_order_relaxed))
        objc::imp_call<void>(replaced, self, cmd, nullptr, nullptr);
    else
        objc::imp_call<void>(replaced, self, cmd, messages, completion);
}
void XMPPConnection_sendDeliveryReceiptsForMessages(Hushmark& lib, IMP replaced, id self, SEL cmd,
                                                    id messages) {
    if (lib.readMark.load(std::memory_order_relaxed))
        return;
    objc::imp_call<void>(replaced, self, cmd, messages);
}
void XMPPConnection_sendRReceiptsForChatMessages(Hushmark& lib, IMP replaced, id self, SEL cmd, id messages) {
    if (lib.readMark.load(std::memory_order_relaxed))
        return;
    objc::imp_call<void>(replaced, self, cmd, messages);
}
void XMPPConnection_sendPlayedReceiptForMessage(Hushmark& lib, IMP replaced, id self, SEL cmd, id message) {
    if (lib.readMark.load(std::memory_order_relaxed))
        return;
    objc::imp_call<void>(replaced, self, cmd, message);
}

using OneArgument = void (*)(Hushmark&, IMP, id, SEL, id);
IMP oneArgumentHook(Hushmark& lib, IMP* slot, OneArgument body) {
    return objc::imp_make([&lib, slot, body](id self, SEL cmd, id arg) { body(lib, *slot, self, cmd, arg); });
}
} // namespace

Hushmark::Hushmark() {
    setCurrentLibrary(this);
    initReadMarkTweak();
}

void Hushmark::initReadMarkTweak() {
    installBulletinHooks();

    HostCopySwitches switches = readHostCopySwitches(PreferenceDomain(kMainDomain).read());
    WhatsApp = switches[0];
    WhatsApp1 = switches[1];
    WhatsApp2 = switches[2];
    WhatsApp3 = switches[3];
    WhatsApp4 = switches[4];
    WhatsApp5 = switches[5];
    selectHostCopy({WhatsApp, WhatsApp1, WhatsApp2, WhatsApp3, WhatsApp4, WhatsApp5},
                   [this](int copy) { installReceiptGroup(copy); });

    loadReadMark();
    registerPreferencesChanged(PreferenceDomain(kHushmarkDomain), &Hushmark::PreferencesChangedCallback);
}

void Hushmark::installBulletinHooks() {
    for (std::size_t i = 0; i < kBulletinObservers.size(); ++i) {
        IMP* slot = &bulletinSlots_[i];
        IMP replacement =
            objc::imp_make([this, slot](id self, SEL cmd, id observer, id bulletin, NSUInteger feed) {
                filterBulletin(self, cmd, observer, bulletin, feed, *slot);
            });
        objc::MSHookMessageEx(objc::objc_getClass(kBulletinObservers[i]),
                              OBJC_SEL("observer:addBulletin:forFeed:"), replacement, slot);
    }
}

void Hushmark::installReceiptGroup(int copy) {
    const std::string digit = copy == 0 ? "" : std::to_string(copy);
    if (isOldHostVersion()) {
        auto& slots = oldGroupSlots_[copy];
        HookGroup group("WHATSOLD" + digit);
        group.replace("XMPPConnection", "sendDeliveryReceiptAck:",
                      oneArgumentHook(*this, &slots[0], XMPPConnection_sendDeliveryReceiptAck), &slots[0]);
        group.replace("XMPPConnection", "sendDeliveryReceiptsForChatMessages:",
                      oneArgumentHook(*this, &slots[1], XMPPConnection_sendDeliveryReceiptsForChatMessages),
                      &slots[1]);
        group.replace(
            "XMPPConnection", "internalSendDeliveryReceiptsForStanzas:",
            oneArgumentHook(*this, &slots[2], XMPPConnection_internalSendDeliveryReceiptsForStanzas),
            &slots[2]);
        group.install();
        installedGroup_ = group.name();
        return;
    }
    auto& slots = newGroupSlots_[copy];
    HookGroup group("WHATSNEW" + digit);
    IMP* completionSlot = &slots[0];
    group.replace("XMPPConnection", "sendDeliveryReceiptsForChatMessages:completion:",
                  objc::imp_make([this, completionSlot](id self, SEL cmd, id messages, id completion) {
                      XMPPConnection_sendDeliveryReceiptsForChatMessages_completion(
                          *this, *completionSlot, self, cmd, messages, completion);
                  }),
                  completionSlot);
    group.replace("XMPPConnection", "sendDeliveryReceiptsForMessages:",
                  oneArgumentHook(*this, &slots[1], XMPPConnection_sendDeliveryReceiptsForMessages),
                  &slots[1]);
    group.replace("XMPPConnection", "sendRReceiptsForChatMessages:",
                  oneArgumentHook(*this, &slots[2], XMPPConnection_sendRReceiptsForChatMessages), &slots[2]);
    group.replace("XMPPConnection", "sendPlayedReceiptForMessage:",
                  oneArgumentHook(*this, &slots[3], XMPPConnection_sendPlayedReceiptForMessage), &slots[3]);
    group.install();
    installedGroup_ = group.name();
}

void Hushmark::loadReadMark() {
    PreferenceDomain domain(kHushmarkDomain);
    PreferenceReading reading = domain.read();
    if (reading.readable()) {
        readMark.store(reading.boolean("readMark"), std::memory_order_relaxed);
        return;
    }
    // Unreadable: written anew with the default, which is the value for this run.
    domain.write(ns::dict({{"readMark", ns::num(false)}}));
    readMark.store(false, std::memory_order_relaxed);
}

void Hushmark::PreferencesChangedCallback(CFNotificationCenterRef, void*, CFStringRef, const void*,
                                          CFDictionaryRef) {
    killHost();
    if (Hushmark* lib = currentLibrary<Hushmark>())
        lib->readMark.store(PreferenceDomain(kHushmarkDomain).read().boolean("readMark"),
                            std::memory_order_relaxed);
}

} // namespace brimolt::receipts

extern "C" sim::LoadedLibrary* BrimoltLibraryLoad() {
    return new brimolt::receipts::Hushmark;
}

extern "C" const char* HushmarkInstalledGroup() {
    auto* lib = brimolt::currentLibrary<brimolt::receipts::Hushmark>();
    return lib ? lib->installedGroup().c_str() : "";
}
