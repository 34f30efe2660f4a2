#pragma once
// The state of the components' runtime classes lives in instance variables declared on the
// classes, read and written by name through their offsets in the object's variable storage,
// as on the device, never through a C++ layout. Scalars take the running processor's
// encodings: a boolean "c" on 32-bit processors and "B" on 64-bit ones, a CGFloat "f" / "d",
// an unsigned word "I" / "Q".
#include "runtime/class_builder.h"

namespace brimolt::components {

void declareObject(objc::ClassBuilder& builder, const char* name,
                   objc::IvarOwnership ownership = objc::IvarOwnership::Strong);
void declareBool(objc::ClassBuilder& builder, const char* name);
void declareFloat(objc::ClassBuilder& builder, const char* name);
void declareUnsigned(objc::ClassBuilder& builder, const char* name);

// A variable the object's class (or a superclass) does not declare is the platform's crash.
objc::Ref<> objectIvar(objc::id object, const char* name);
void setObjectIvar(objc::id object, const char* name, objc::id value);
bool boolIvar(objc::id object, const char* name);
void setBoolIvar(objc::id object, const char* name, bool value);
objc::CGFloat floatIvar(objc::id object, const char* name);
void setFloatIvar(objc::id object, const char* name, objc::CGFloat value);
objc::NSUInteger unsignedIvar(objc::id object, const char* name);
void setUnsignedIvar(objc::id object, const char* name, objc::NSUInteger value);

} // namespace brimolt::components
