#include "chatlock/host_names.h"

namespace brimolt::chatlock {

using objc::Ref;
using objc::send;

Ref<> rowDisplayName(objc::id row) {
    return send<Ref<>>(send<Ref<>>(row, OBJC_SEL("nameLabel")), OBJC_SEL("text"));
}

Ref<> sessionDisplayName(objc::id chatSession) {
    return send<Ref<>>(chatSession, OBJC_SEL("partnerName"));
}

Ref<> chatListScreen() {
    Ref<> application = send<Ref<>>(objc::objc_getClass("UIApplication"), OBJC_SEL("sharedApplication"));
    return send<Ref<>>(send<Ref<>>(application, OBJC_SEL("delegate")), OBJC_SEL("chatListViewController"));
}

} // namespace brimolt::chatlock
