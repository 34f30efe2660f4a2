#pragma once
// The one header of the suite's code (its libraries, the components they build in, the
// preference bundle and the music app): the platform as an extension sees it, under the
// platform's own names.
//
//   the runtime     id, SEL, Class, IMP, Ivar, BOOL/YES/NO, NSInteger, NSUInteger, CGFloat, the
//                   geometry types; Ref<> and Weak<>; send<R>(receiver, OBJC_SEL("sel:"), ...),
//                   sendSuper; objc_getClass, object_getClass, objc_responds, sel_registerName,
//                   ...; blocks; ClassBuilder for the classes the suite brings; alloc("X") and
//                   allocInit("X") for [X alloc] and [[X alloc] init]
//   the substrate   MSHookMessageEx; MSHookIvar<T>(object, "_name"), an instance variable by
//                   name as a reference
//   the loader      dyld::LibraryInstance and BRIMOLT_LIBRARY_INITIALIZER, a library's entry
//   Foundation      ns:: helpers, NSLog and the platform's constants (foundation/ns.h)
//   UIKit           its constants (UIControlStateNormal, UITableViewStylePlain, ...); ui:: typed
//                   wrappers over its sends (ui::makeView, ui::setFrame, ui::color, ...)
//
// Every name is the runtime's (objc::) or UIKit's own, brought into namespace brimolt, where
// all suite code lives.
#include "dyld/library_image.h"
#include "foundation/ns.h"
#include "runtime/block.h"
#include "runtime/class_builder.h"
#include "runtime/runtime.h"
#include "substrate/substrate.h"
#include "uikit/constants.h"
#include "uikit/ui_calls.h"

namespace brimolt {

// ---- the runtime ---------------------------------------------------------------------------
using objc::BOOL;
using objc::Class;
using objc::id;
using objc::IMP;
using objc::Ivar;
using objc::Method;
using objc::NO;
using objc::SEL;
using objc::YES;

using objc::CGFloat;
using objc::CGPoint;
using objc::CGPointMake;
using objc::CGRect;
using objc::CGRectMake;
using objc::CGSize;
using objc::CGSizeMake;
using objc::NSInteger;
using objc::NSMakeRange;
using objc::NSNotFound;
using objc::NSRange;
using objc::NSUInteger;

using objc::Ref;
using objc::Weak;

using objc::send;
using objc::sendSuper;

using objc::class_addMethod;
using objc::class_getInstanceMethod;
using objc::class_getInstanceVariable;
using objc::class_getMethodImplementation;
using objc::class_getSuperclass;
using objc::ivar_getTypeEncoding;
using objc::method_getTypeEncoding;
using objc::method_setImplementation;
using objc::objc_getClass;
using objc::objc_perform;
using objc::objc_responds;
using objc::object_getClass;
using objc::object_getClassName;
using objc::object_isKindOfClass;
using objc::sel_registerName;

using objc::block_call;
using objc::block_make;

using objc::ClassBuilder;
using objc::IvarOwnership;
using objc::Runtime;

// ---- the substrate -------------------------------------------------------------------------
using objc::MSHookIvar;
using objc::MSHookMessageEx;

// ---- UIKit ---------------------------------------------------------------------------------
using namespace uikit::constants;

// ---- classes and instances -----------------------------------------------------------------
// [ClassName alloc]: a new instance of the running process's class of that name, not yet
// initialised; nil when the process has no such class (every message to it then does nothing).
inline Ref<> alloc(const char* className) {
    return send<Ref<>>(objc_getClass(className), OBJC_SEL("alloc"));
}

// [[ClassName alloc] init]
inline Ref<> allocInit(const char* className) {
    return send<Ref<>>(alloc(className), OBJC_SEL("init"));
}

} // namespace brimolt
