/*
 * Reads members of the messenger's objects by selector at run time, every getter going through
 * askHost, so a nil object or a missing member yields nil.
 */
#include "chatlock/host_names.h"

#include "common/suite.h"

namespace brimolt::chatlock {

Ref<> askHost(id object, SEL getter) {
    if (!object || !objc_responds(object, getter))
        return nullptr;
    return send<Ref<>>(object, getter);
}

Ref<> rowDisplayName(id row) {
    // When there is no label, the inner call gives nil and the outer askHost turns that nil into
    // nil again, so a chain never sends to nothing.
    return askHost(askHost(row, OBJC_SEL("nameLabel")), OBJC_SEL("text"));
}

Ref<> sessionDisplayName(id chatSession) {
    return askHost(chatSession, OBJC_SEL("partnerName"));
}

Ref<> chatListScreen() {
    Ref<> application = send<Ref<>>(objc_getClass("UIApplication"), OBJC_SEL("sharedApplication"));
    return askHost(send<Ref<>>(application, OBJC_SEL("delegate")), OBJC_SEL("chatListViewController"));
}

} // namespace brimolt::chatlock
