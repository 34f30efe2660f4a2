/*
 * Bridges CF strings to NSString through the current process's runtime. cfStringCreate asks
 * NSString for stringWithUTF8String:, cfstr caches one such object per text in per-process state,
 * and cfStringText reads UTF8String back.
 */
#include "corefoundation/cf_string.h"

#include "device/process.h"

#include <map>

namespace sim {

namespace {
struct ConstantStrings {
    std::map<std::string, objc::Ref<>> byText;
};
} // namespace

objc::Ref<> cfStringCreate(const std::string& text) {
    objc::Runtime* rt = objc::Runtime::current();
    if (!rt)
        return nullptr;
    objc::Class cls = rt->getClass("NSString");
    if (!cls || !objc::objc_responds(cls, OBJC_SEL("stringWithUTF8String:")))
        return nullptr;
    return objc::send<objc::Ref<>>(cls, OBJC_SEL("stringWithUTF8String:"), text.c_str());
}

CFStringRef cfstr(const char* text) {
    Process* p = currentProcess();
    if (!p || !text)
        return nullptr;
    auto& strings = p->state<ConstantStrings>().byText;
    auto it = strings.find(text);
    if (it == strings.end())
        it = strings.emplace(text, cfStringCreate(text)).first;
    return it->second.get();
}

std::string cfStringText(CFStringRef string) {
    if (!string)
        return {};
    const char* utf8 = objc::send<const char*>(string, OBJC_SEL("UTF8String"));
    return utf8 ? utf8 : "";
}

} // namespace sim
