/*
 * Keeps one MessengerState per simulated process and creates and loads the chat store lazily from
 * the copy's home on first use. It also decides whether the copy is in front and posts chat
 * changes through NSNotificationCenter.
 */
#include "messenger_state.h"

#include "foundation/ns.h"
#include "messenger_paths.h"
#include "support/runtime_calls.h"

#include "device/device.h"

namespace messenger {

MessengerState& messengerState() {
    sim::Process* p = sim::currentProcess();
    // Calling this off a process thread is a crash, not a default state.
    if (!p)
        throw objc::Crash("the messenger runs outside a process");
    return p->state<MessengerState>();
}

ChatStore& chatStore() {
    MessengerState& s = messengerState();
    // The first call builds the store at the host path of the copy's ChatStorage.plist and loads
    // it; later calls reuse it.
    if (!s.store) {
        sim::Process* p = sim::currentProcess();
        s.store = std::make_unique<ChatStore>(p->device().hostPath(chatStoragePath(p->homePath())));
        s.store->load();
    }
    return *s.store;
}

bool applicationIsFrontmost() {
    using namespace objc;
    // The flag set on entering the background wins over whatever UIApplication reports.
    if (messengerState().inBackground)
        return false;
    Ref<> app = standin::sendIfAnswers<Ref<>>(objc_getClass("UIApplication"), OBJC_SEL("sharedApplication"));
    // With no shared application, or one that does not answer applicationState, the copy counts as
    // frontmost.
    if (!app || !objc_responds(app, OBJC_SEL("applicationState")))
        return true;
    return send<NSInteger>(app, OBJC_SEL("applicationState")) == 0; // UIApplicationStateActive
}

void postChatsChanged() {
    using namespace objc;
    Ref<> center = send<Ref<>>(objc_getClass("NSNotificationCenter"), OBJC_SEL("defaultCenter"));
    // The object is nil, so every observer of the name receives the post.
    send<void>(center, OBJC_SEL("postNotificationName:object:"), ns::str(kChatsDidChangeNotification),
               nullptr);
}

} // namespace messenger
