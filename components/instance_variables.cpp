/*
 * Declares and accesses instance variables of runtime-built classes by name. Each access looks the
 * variable up through the object's class, then copies bytes at its offset in the object's storage.
 * Declarations pick the encoding from the processor width, while reads and writes branch on the
 * stored encoding's first letter. A nil object reads as nil, false or zero and ignores writes.
 */
#include "components/instance_variables.h"

#include <cstdint>
#include <cstring>
#include <string>

namespace brimolt::components {

using objc::id;

namespace {

bool is64() {
    return objc::Runtime::require().is64();
}

objc::Ivar find(id object, const char* name) {
    objc::Ivar ivar = objc::class_getInstanceVariable(objc::object_getClass(object), name);
    // A name that no class in the chain declares throws the runtime's Crash, so callers never
    // receive an unusable Ivar.
    if (!ivar)
        throw objc::Crash(std::string("-[") + objc::object_getClassName(object) + "]: no instance variable " +
                          name);
    return ivar;
}

std::byte* cell(id object, objc::Ivar ivar) {
    return objc::object_getIvarStorage(object) + objc::ivar_getOffset(ivar);
}

char letter(objc::Ivar ivar) {
    return objc::ivar_getTypeEncoding(ivar)[0];
}

// Copying through memcpy means the cell needs no alignment for T and no pointer cast is made.
template <class T> T load(id object, objc::Ivar ivar) {
    T value;
    std::memcpy(&value, cell(object, ivar), sizeof value);
    return value;
}

template <class T> void store(id object, objc::Ivar ivar, T value) {
    std::memcpy(cell(object, ivar), &value, sizeof value);
}

} // namespace

void declareObject(objc::ClassBuilder& builder, const char* name, objc::IvarOwnership ownership) {
    builder.ivar(name, "@", ownership);
}
void declareBool(objc::ClassBuilder& builder, const char* name) {
    // Both encodings are one byte wide, so the size is 1 either way.
    builder.ivar(name, is64() ? "B" : "c", objc::IvarOwnership::Scalar, 1);
}
void declareFloat(objc::ClassBuilder& builder, const char* name) {
    if (is64())
        builder.ivar(name, "d", objc::IvarOwnership::Scalar, sizeof(double));
    else
        builder.ivar(name, "f", objc::IvarOwnership::Scalar, sizeof(float));
}
void declareUnsigned(objc::ClassBuilder& builder, const char* name) {
    if (is64())
        builder.ivar(name, "Q", objc::IvarOwnership::Scalar, sizeof(std::uint64_t));
    else
        builder.ivar(name, "I", objc::IvarOwnership::Scalar, sizeof(std::uint32_t));
}

objc::Ref<> objectIvar(id object, const char* name) {
    if (!object)
        return nullptr;
    return objc::object_getIvar(object, find(object, name));
}
void setObjectIvar(id object, const char* name, id value) {
    if (object)
        objc::object_setIvar(object, find(object, name), value);
}

bool boolIvar(id object, const char* name) {
    if (!object)
        return false;
    // Any non-zero byte reads as true, which fits both the "c" and the "B" layouts.
    return load<unsigned char>(object, find(object, name)) != 0;
}
void setBoolIvar(id object, const char* name, bool value) {
    if (object)
        store<unsigned char>(object, find(object, name), value ? 1 : 0);
}

objc::CGFloat floatIvar(id object, const char* name) {
    if (!object)
        return 0;
    objc::Ivar ivar = find(object, name);
    // An "f" cell widens from float. Every other letter is read as a double, so a "d" cell holding
    // 1.5 answers 1.5.
    return letter(ivar) == 'f' ? load<float>(object, ivar) : load<double>(object, ivar);
}
void setFloatIvar(id object, const char* name, objc::CGFloat value) {
    if (!object)
        return;
    objc::Ivar ivar = find(object, name);
    // Writing to an "f" cell narrows the value to float, so 0.1 comes back as the nearest float,
    // not the same double.
    if (letter(ivar) == 'f')
        store<float>(object, ivar, static_cast<float>(value));
    else
        store<double>(object, ivar, value);
}

objc::NSUInteger unsignedIvar(id object, const char* name) {
    if (!object)
        return 0;
    objc::Ivar ivar = find(object, name);
    // An "I" cell reads 32 bits; any other letter reads 64.
    return letter(ivar) == 'I' ? load<std::uint32_t>(object, ivar) : load<std::uint64_t>(object, ivar);
}
void setUnsignedIvar(id object, const char* name, objc::NSUInteger value) {
    if (!object)
        return;
    objc::Ivar ivar = find(object, name);
    if (letter(ivar) == 'I')
        store<std::uint32_t>(object, ivar, static_cast<std::uint32_t>(value));
    else
        store<std::uint64_t>(object, ivar, value);
}

} // namespace brimolt::components
