#include "foundation/foundation_support.h"

namespace ns::detail {

objc::Class classNamed(const char* name) {
    objc::Class c = objc::objc_getClass(name);
    if (!c)
        throw objc::Crash(std::string("class ") + name + " is not installed in the current runtime");
    return c;
}

void raise(objc::id receiver, objc::SEL sel, const std::string& what) {
    bool isClass = receiver && receiver->isa && receiver->isa->isMeta;
    throw objc::Crash(std::string("*** ") + (isClass ? "+[" : "-[") + objc::object_getClassName(receiver) +
                      " " + objc::sel_getName(sel) + "]: " + what);
}

} // namespace ns::detail
