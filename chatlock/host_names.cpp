#include "chatlock/host_names.h"

namespace brimolt::chatlock {

using objc::Ref;
using objc::send;

Ref<> askHost(objc::id object, objc::SEL getter) {
    if (!object || !objc::objc_responds(object, getter))
        return nullptr;
    return send<Ref<>>(object, getter);
}

Ref<> rowDisplayName(objc::id row) {
    return askHost(askHost(row, OBJC_SEL("nameLabel")), OBJC_SEL("text"));
}

Ref<> sessionDisplayName(objc::id chatSession) {
    return askHost(chatSession, OBJC_SEL("partnerName"));
}

Ref<> chatListScreen() {
    Ref<> application = send<Ref<>>(objc::objc_getClass("UIApplication"), OBJC_SEL("sharedApplication"));
    return askHost(send<Ref<>>(application, OBJC_SEL("delegate")), OBJC_SEL("chatListViewController"));
}

} // namespace brimolt::chatlock
