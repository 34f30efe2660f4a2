#pragma once
// A simulated device running one bare app process that hosts the components under test, with
// a key window of the screen's size. Work runs as that process; the device clock moves only
// when a test advances it.
#include "device/device.h"
#include "runtime/runtime.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <initializer_list>
#include <memory>

namespace brimolt::components::testing {

class ComponentHost : public ::testing::Test {
  protected:
    void SetUp() override;
    void TearDown() override;

    // Lets the objects go as the process (before the device goes); a process that has ended
    // took them with it, so nothing is released then.
    void drop(std::initializer_list<objc::Ref<>*> references);

    // Runs `work` as the host process; a crash of the process fails the test.
    void run(const std::function<void()>& work);
    void advance(double seconds) { device_->advance(seconds); }
    sim::Process& process() { return *process_; }
    sim::Device& device() { return *device_; }

    // The key window (made on first use, as the process).
    objc::id window();
    // A finger's tap at a point of the window, as the process.
    void tap(objc::CGPoint pointInWindow);
    // The window's point of a point given in a view's coordinates.
    objc::CGPoint pointInWindow(objc::id view, objc::CGPoint point);

  private:
    std::filesystem::path root_;
    std::unique_ptr<sim::Device> device_;
    sim::Process* process_ = nullptr;
    objc::Ref<> window_;
};

} // namespace brimolt::components::testing
