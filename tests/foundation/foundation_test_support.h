#pragma once
// Fixtures of the Foundation tests: a runtime with the platform's frameworks (outside any
// device, paths are host paths), a scratch folder, and a device for what needs a process.
#include "../support/temporary_folder.h"
#include "device/device.h"
#include "foundation/ns.h"
#include "runtime/class_builder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <stdexcept>
#include <string>

namespace foundation_test {

using namespace objc;

using brimolt::test_support::TemporaryFolder;

// A runtime of its own with every framework installed, current for the test.
class FoundationTest : public ::testing::Test {
  protected:
    explicit FoundationTest(Arch arch = Arch::arm64) : rt_(arch) {
        installFrameworks(rt_);
        scope_ = std::make_unique<RuntimeScope>(&rt_);
    }
    Runtime& runtime() { return rt_; }

  private:
    Runtime rt_;
    std::unique_ptr<RuntimeScope> scope_;
};

// A device on a scratch root with one app installed and launched.
class DeviceFoundationTest : public ::testing::Test {
  protected:
    explicit DeviceFoundationTest(const sim::DeviceProfile& profile = sim::defaultProfile())
        : device_(std::make_unique<sim::Device>(profile, scratch_.path() / "root")) {}

    sim::Device& device() { return *device_; }
    sim::Process* launch(const std::string& bundleIdentifier, const std::string& executable) {
        device_->installApp({}, bundleIdentifier, "1.0", executable);
        return device_->launch(bundleIdentifier);
    }
    // Ends the device and boots a new one on the same root, which keeps its files.
    void rebootDevice() {
        const sim::DeviceProfile profile = device_->profile();
        device_.reset();
        device_ = std::make_unique<sim::Device>(profile, scratch_.path() / "root");
    }
    // Runs `work` as the process and fails the test when the process crashed.
    template <class F> void as(sim::Process* p, F work) { ASSERT_TRUE(p->run(work)) << p->crashReason(); }

  private:
    TemporaryFolder scratch_;
    std::unique_ptr<sim::Device> device_;
};

} // namespace foundation_test
