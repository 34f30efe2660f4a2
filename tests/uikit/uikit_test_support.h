#pragma once
// A simulated device with one bare app process (no code of its own) for each test; the test
// defines its classes in that process and runs its code as the process.
#include "../support/temporary_folder.h"
#include "device/device.h"
#include "foundation/ns.h"
#include "runtime/class_builder.h"
#include "uikit/automation.h"
#include "uikit/ui_application.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace uikit::testing {

using objc::BOOL;
using objc::id;
using objc::NSInteger;
using objc::NSUInteger;
using objc::Ref;
using objc::SEL;
using automation::ViewQuery;

using brimolt::test_support::TemporaryFolder;

class AppTest : public ::testing::Test {
  protected:
    explicit AppTest(const char* profileKey = "iphone5-ios7")
        : device_(std::make_unique<sim::Device>(*sim::findProfile(profileKey), folder_.path() / "root")) {
        device_->installApp({}, "com.brimolt.uikit-test", "1.0", "UIKitTest");
        app_ = device_->launch("com.brimolt.uikit-test");
        driver_ = std::make_unique<automation::Driver>(*app_);
    }

    sim::Device& device() { return *device_; }
    sim::Process& app() { return *app_; }
    automation::Driver& driver() { return *driver_; }
    objc::Runtime& rt() { return app_->runtime(); }

    // Runs code as the app; a crash of the app fails the test.
    void run(const std::function<void()>& work) {
        bool alive = app_->run(work);
        EXPECT_TRUE(alive) << "the app crashed: " << app_->crashReason();
    }

    // UIApplicationMain with the given delegate class, then lets the launch settle.
    void launch(const char* delegateClass) {
        run([&] { UIApplicationMain(0, nullptr, nullptr, delegateClass); });
        driver_->settle();
    }

    // What the test's classes record, in order.
    std::vector<std::string> events;
    std::function<void(const std::string&)> recorder() {
        return [this](const std::string& e) { events.push_back(e); };
    }
    std::vector<std::string> takeEvents() { return std::exchange(events, {}); }

    // A view controller class whose viewDidLoad and appearance callbacks record
    // "<title> <callback>"; instances are told apart by their titles.
    void defineRecordingController(const char* className, const char* superclassName = "UIViewController") {
        run([&] {
            auto record = recorder();
            objc::ClassBuilder b(rt(), className, superclassName);
            objc::Class cls = b.cls();
            auto title = [](id self) { return ns::toStd(objc::send<Ref<>>(self, "title")); };
            b.method("viewDidLoad", [=](id self, SEL sel) {
                objc::sendSuper<void>(cls, self, sel);
                record(title(self) + " viewDidLoad");
            });
            for (const char* name :
                 {"viewWillAppear:", "viewDidAppear:", "viewWillDisappear:", "viewDidDisappear:"}) {
                std::string callback = std::string(name).substr(0, std::string(name).size() - 1);
                b.method(name, [=](id self, SEL sel, BOOL animated) {
                    objc::sendSuper<void>(cls, self, sel, animated);
                    record(title(self) + " " + callback);
                });
            }
            b.build();
        });
    }

    // A new instance of a class with its title set.
    Ref<> makeController(const char* className, const char* title) {
        Ref<> vc = objc::send<Ref<>>(objc::send<Ref<>>(objc::objc_getClass(className), "alloc"), "init");
        objc::send<void>(vc, "setTitle:", ns::str(title));
        return vc;
    }

  private:
    TemporaryFolder folder_;
    std::unique_ptr<sim::Device> device_;
    sim::Process* app_ = nullptr;
    std::unique_ptr<automation::Driver> driver_;
};

} // namespace uikit::testing
