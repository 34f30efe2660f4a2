#pragma once
// The host folder a simulated device lives in: a fresh temporary folder per run, removed
// when the run ends unless it is to be kept for a look afterwards.
#include <filesystem>

namespace brimoltsim {

class DeviceRoot {
  public:
    // Makes a new, empty folder below the host's temporary folder. Throws
    // std::filesystem::filesystem_error when it cannot.
    DeviceRoot();
    ~DeviceRoot(); // removes the folder unless keep() was called
    DeviceRoot(const DeviceRoot&) = delete;
    DeviceRoot& operator=(const DeviceRoot&) = delete;

    const std::filesystem::path& path() const { return path_; }
    void keep() { keep_ = true; }
    bool kept() const { return keep_; }

  private:
    std::filesystem::path path_;
    bool keep_ = false;
};

} // namespace brimoltsim
