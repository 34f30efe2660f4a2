// A library that stands beneath every other replacement of the messenger connection's receipt
// methods and records each call that reaches the messenger's own implementation, with the
// arguments it got (see receipt_probe_protocol.h).
#include "../receipt_probe_protocol.h"

#include "dyld/library_image.h"
#include "foundation/ns.h"
#include "runtime/class_builder.h"
#include "substrate/substrate.h"

#include <mutex>
#include <string>
#include <vector>

namespace {

using objc::id;
using objc::IMP;
using objc::Ref;
using objc::SEL;
using receipts_test::kReceiptSelectors;

class ReceiptProbe : public dyld::LibraryInstance {
  public:
    ReceiptProbe() {
        objc::Class connection = objc::objc_getClass("XMPPConnection");
        if (!connection)
            return;
        for (std::size_t i = 0; i < kReceiptSelectors.size(); ++i) {
            SEL sel = objc::sel_registerName(kReceiptSelectors[i]);
            if (!objc::class_getInstanceMethod(connection, sel))
                continue;
            IMP* slot = &slots_[i];
            IMP recorder =
                objc::sel_argumentCount(sel) == 2
                    ? objc::imp_make([this, slot](id self, SEL cmd, id messages, id completion) {
                          record(receipts_test::probeCall(objc::sel_getName(cmd), messages, completion));
                          objc::imp_call<void>(*slot, self, cmd, messages, completion);
                      })
                    : objc::imp_make([this, slot](id self, SEL cmd, id argument) {
                          record(receipts_test::probeCall(objc::sel_getName(cmd), argument));
                          objc::imp_call<void>(*slot, self, cmd, argument);
                      });
            objc::MSHookMessageEx(connection, sel, recorder, slot);
        }
        objc::ClassBuilder(objc::Runtime::require(), receipts_test::kProbeClass, "NSObject")
            .classMethod("calls",
                         [this](id, SEL) -> Ref<> {
                             std::lock_guard lock(mutex_);
                             Ref<> list = ns::mutableArray();
                             for (const std::string& call : calls_)
                                 ns::add(list, call);
                             return list;
                         })
            .build();
    }

  private:
    // Receipt methods run on the connection's threads.
    void record(std::string call) {
        std::lock_guard lock(mutex_);
        calls_.push_back(std::move(call));
    }

    std::array<IMP, kReceiptSelectors.size()> slots_{};
    std::mutex mutex_;
    std::vector<std::string> calls_;
};

} // namespace

BRIMOLT_LIBRARY_INITIALIZER {
    return new ReceiptProbe;
}
