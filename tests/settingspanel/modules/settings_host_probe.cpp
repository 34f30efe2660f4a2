// A library for the tests that stands beneath the settings library's replacements: it logs each
// call that reaches the messenger's own viewDidAppear: and updateConnectionStatus of the
// settings screen and setEditing:animated: of the lists screen, as
//   "probe: <Class> <selector> <arguments>"
// It also gives a messenger build the settings screen class of the other version (a plain view
// controller), so the tests can see on which of the two classes the library installed.
#include "dyld/library_image.h"
#include "foundation/ns.h"
#include "runtime/class_builder.h"
#include "substrate/substrate.h"

#include <array>
#include <string>

namespace {

using objc::BOOL;
using objc::Class;
using objc::id;
using objc::IMP;
using objc::SEL;

constexpr std::array<const char*, 2> kSettingsScreens{"SettingsViewController", "WASettingsViewController"};

class SettingsHostProbe : public dyld::LibraryInstance {
  public:
    SettingsHostProbe() {
        objc::Runtime& rt = objc::Runtime::require();
        for (std::size_t i = 0; i < kSettingsScreens.size(); ++i) {
            const char* name = kSettingsScreens[i];
            if (!rt.getClass(name))
                objc::ClassBuilder(rt, name, "UIViewController").build();
            Class cls = objc::objc_getClass(name);
            IMP* appear = &viewDidAppear_[i];
            objc::MSHookMessageEx(cls, OBJC_SEL("viewDidAppear:"),
                                  objc::imp_make([appear, name](id self, SEL cmd, BOOL animated) {
                                      NSLog("probe: %s viewDidAppear: %d", name, animated ? 1 : 0);
                                      objc::imp_call<void>(*appear, self, cmd, animated);
                                  }),
                                  appear);
            if (!objc::class_getInstanceMethod(cls, OBJC_SEL("updateConnectionStatus")))
                continue;
            IMP* update = &updateConnectionStatus_[i];
            objc::MSHookMessageEx(cls, OBJC_SEL("updateConnectionStatus"),
                                  objc::imp_make([update, name](id self, SEL cmd) {
                                      NSLog("probe: %s updateConnectionStatus", name);
                                      objc::imp_call<void>(*update, self, cmd);
                                  }),
                                  update);
        }
        if (Class lists = objc::objc_getClass("WAListsViewController"))
            objc::MSHookMessageEx(lists, OBJC_SEL("setEditing:animated:"),
                                  objc::imp_make([this](id self, SEL cmd, BOOL editing, BOOL animated) {
                                      NSLog("probe: WAListsViewController setEditing:%d animated:%d",
                                            editing ? 1 : 0, animated ? 1 : 0);
                                      objc::imp_call<void>(setEditing_, self, cmd, editing, animated);
                                  }),
                                  &setEditing_);
    }

  private:
    std::array<IMP, 2> viewDidAppear_{};
    std::array<IMP, 2> updateConnectionStatus_{};
    IMP setEditing_ = nullptr;
};

} // namespace

BRIMOLT_LIBRARY_INITIALIZER {
    return new SettingsHostProbe;
}
