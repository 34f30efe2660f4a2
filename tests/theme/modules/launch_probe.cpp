// A library that loads before BrimoltColor, so its replacements of the application delegate's
// loadApplicationUI and setupRootViewController lie beneath the theme's: it logs every call
// that reaches the messenger's own implementation ("probe: <selector>") and passes it on.
#include "dyld/library_image.h"
#include "foundation/ns.h"
#include "substrate/substrate.h"

#include <array>

namespace {

using objc::id;
using objc::IMP;
using objc::SEL;

class LaunchProbe : public dyld::LibraryInstance {
  public:
    LaunchProbe() {
        objc::Class delegate = objc::objc_getClass("WhatsAppAppDelegate");
        const std::array<const char*, 2> selectors{"loadApplicationUI", "setupRootViewController"};
        for (std::size_t i = 0; i < selectors.size(); ++i) {
            IMP* slot = &slots_[i];
            objc::MSHookMessageEx(delegate, objc::sel_registerName(selectors[i]),
                                  objc::imp_make([slot](id self, SEL cmd) {
                                      NSLog("probe: %s", objc::sel_getName(cmd));
                                      objc::imp_call<void>(*slot, self, cmd);
                                  }),
                                  slot);
        }
    }

  private:
    std::array<IMP, 2> slots_{};
};

} // namespace

BRIMOLT_LIBRARY_INITIALIZER {
    return new LaunchProbe;
}
