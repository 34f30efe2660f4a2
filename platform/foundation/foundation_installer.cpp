// Installs the Foundation stand-in's classes into each new runtime, superclasses first.
#include "foundation/foundation_state.h"
#include "runtime/class_builder.h"

namespace ns {

void installObjectAdditions(objc::Runtime& rt);
void installString(objc::Runtime& rt);
void installMutableString(objc::Runtime& rt);
void installNumbers(objc::Runtime& rt);
void installData(objc::Runtime& rt);
void installDate(objc::Runtime& rt);
void installArray(objc::Runtime& rt);
void installMutableArray(objc::Runtime& rt);
void installDictionary(objc::Runtime& rt);
void installMutableDictionary(objc::Runtime& rt);
void installSet(objc::Runtime& rt);
void installIndexPath(objc::Runtime& rt);
void installURL(objc::Runtime& rt);
void installError(objc::Runtime& rt);
void installFileManager(objc::Runtime& rt);
void installFileHandle(objc::Runtime& rt);
void installBundle(objc::Runtime& rt);
void installNotifications(objc::Runtime& rt);

namespace {
// Retires any detached state keyed by this runtime's address before anything else. A new runtime
// may sit at the address of one that is gone, and would otherwise be handed that runtime's shared
// instances.
void installFoundation(objc::Runtime& rt) {
    foundationStateRuntimeStarted(rt);
    installObjectAdditions(rt);
    installString(rt);
    installMutableString(rt);
    installNumbers(rt);
    installData(rt);
    installDate(rt);
    installArray(rt);
    installMutableArray(rt);
    installDictionary(rt);
    installMutableDictionary(rt);
    installSet(rt);
    installIndexPath(rt);
    installURL(rt);
    installError(rt);
    installFileManager(rt);
    installFileHandle(rt);
    installBundle(rt);
    installNotifications(rt);
}
} // namespace

BRIMOLT_FRAMEWORK("Foundation", 10, installFoundation);

} // namespace ns
