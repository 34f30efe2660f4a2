/*
 * Helpers and the TestDevice type that tests use to run a simulated device in its own temporary
 * root. TestDevice builds a sim::Device from a profile, given directly or by key, together with
 * the built SpringBoard module. It installs modules as a dylib plus a filter property list naming
 * the bundles they load into, and it launches apps, running the device until idle before
 * returning. The free helpers build filter and PNG bytes, parse property lists and run work inside
 * a process, failing the test when that process has ended. The destructor drops the device before
 * deleting its root.
 */
#include "test_device.h"

#include "install.h"
#include "springboard_module.h"

#include "device/loader.h"
#include "image/image_data.h"
#include "plist/reader.hpp"
#include "plist/xml_writer.hpp"

#include <atomic>
#include <cstdlib>
#include <span>
#include <stdexcept>
#include <unistd.h>

namespace brimolt::test_support {

using objc::Ref;
using objc::send;

// The root's name joins the prefix, the process id, a shared counter and the current test's suite
// and name. Any '/' from a parameterized name becomes '_', so prefix "x" in test A.B gives
// brimolt-x-<pid>-0-A.B. Only a leftover folder is removed here; the path is returned without
// being made.
std::filesystem::path freshRoot(std::string_view prefix) {
    static std::atomic<int> counter{0};
    auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = info ? std::string(info->test_suite_name()) + "." + info->name() : "device";
    for (char& c : name)
        if (c == '/')
            c = '_';
    std::filesystem::path root = std::filesystem::temp_directory_path() /
                                 ("brimolt-" + std::string(prefix) + "-" + std::to_string(::getpid()) + "-" +
                                  std::to_string(counter++) + "-" + name);
    std::filesystem::remove_all(root);
    return root;
}

std::string libraryPath(std::string_view file) {
    return std::string(sim::Loader::kLibraryFolder) + "/" + std::string(file);
}

// Built modules are found only in the folder named by BRIMOLT_MODULE_DIR. A missing or empty
// variable throws instead of falling back to any other folder.
std::filesystem::path builtModule(std::string_view file) {
    const char* dir = std::getenv("BRIMOLT_MODULE_DIR");
    if (!dir || !*dir)
        throw std::runtime_error("BRIMOLT_MODULE_DIR is not set");
    return std::filesystem::path(dir) / std::string(file);
}

// Builds the property list {Filter: {Bundles: [...]}} and writes it as XML, one array entry per
// bundle identifier, in the order given.
std::string filterPlist(const std::vector<std::string>& bundles) {
    plist::Array list;
    for (const std::string& b : bundles)
        list.emplace_back(b);
    plist::Dictionary filter;
    filter.set("Bundles", plist::Value(std::move(list)));
    plist::Dictionary root;
    root.set("Filter", plist::Value(std::move(filter)));
    return plist::writeXML(plist::Value(std::move(root)));
}

// Lists the bundle identifiers of messenger copies 0 through 5, followed by any further
// identifiers in the order given.
std::vector<std::string> messengerCopies(const std::vector<std::string>& further) {
    std::vector<std::string> bundles;
    for (int copy = 0; copy < 6; ++copy)
        bundles.push_back(messenger::copyBundleIdentifier(copy));
    bundles.insert(bundles.end(), further.begin(), further.end());
    return bundles;
}

// Only the parsed value is kept, so unreadable bytes give an empty optional.
std::optional<plist::Value> parsePlist(std::string_view bytes) {
    return plist::parse(std::as_bytes(std::span(bytes.data(), bytes.size()))).value;
}

std::string pngBytes(std::uint32_t width, std::uint32_t height) {
    brimolt::image::RgbaPixels pixels(width, height);
    auto image = brimolt::image::ImageData::fromPixels(std::move(pixels));
    std::vector<std::uint8_t> png = image->pngRepresentation();
    return std::string(png.begin(), png.end());
}

// ASSERT_TRUE returns only from runIn itself, so a caller continues after the failure is recorded.
// The message carries the process name and its crash reason.
void runIn(sim::Process& p, const std::function<void()>& work) {
    ASSERT_TRUE(p.run(work)) << p.name() << " ended: " << p.crashReason();
}

// Walks down from the key window's root controller, first to a selected controller, then to a top
// controller. Each step is taken only when the controller responds to that selector.
Ref<> topScreen(sim::Process& p) {
    Ref<> top;
    runIn(p, [&] {
        Ref<> app = send<Ref<>>(objc::objc_getClass("UIApplication"), OBJC_SEL("sharedApplication"));
        Ref<> controller =
            send<Ref<>>(send<Ref<>>(app, OBJC_SEL("keyWindow")), OBJC_SEL("rootViewController"));
        if (objc::objc_responds(controller, OBJC_SEL("selectedViewController")))
            controller = send<Ref<>>(controller, OBJC_SEL("selectedViewController"));
        if (objc::objc_responds(controller, OBJC_SEL("topViewController")))
            controller = send<Ref<>>(controller, OBJC_SEL("topViewController"));
        top = controller;
    });
    return top;
}

namespace {

// An unknown key throws instead of returning a null profile.
const sim::DeviceProfile& profileNamed(std::string_view key) {
    const sim::DeviceProfile* profile = sim::findProfile(key);
    if (!profile)
        throw std::invalid_argument("unknown profile " + std::string(key));
    return *profile;
}

} // namespace

TestDevice::TestDevice(std::string_view rootPrefix, std::string_view profileKey)
    : TestDevice(rootPrefix, profileNamed(profileKey)) {}

TestDevice::TestDevice(std::string_view rootPrefix, const sim::DeviceProfile& profile)
    : root_(freshRoot(rootPrefix)),
      device_(std::make_unique<sim::Device>(profile, root_, springboard::builtSpringBoardModule())) {}

// The device is reset first, so its processes end before the root folder beneath them is deleted.
// Errors from the removal are ignored.
TestDevice::~TestDevice() {
    device_.reset();
    std::error_code ec;
    std::filesystem::remove_all(root_, ec);
}

// The dylib and its .plist filter take the same name under the loader's library folder.
void TestDevice::installModule(std::string_view moduleFile, std::string_view name,
                               const std::vector<std::string>& bundles) {
    device_->copyIn(builtModule(moduleFile), libraryPath(std::string(name) + ".dylib"));
    device_->writeFile(libraryPath(std::string(name) + ".plist"), filterPlist(bundles));
}

void TestDevice::installModuleWithFilter(std::string_view moduleFile, std::string_view name,
                                         const std::filesystem::path& filterFile) {
    device_->copyIn(builtModule(moduleFile), libraryPath(std::string(name) + ".dylib"));
    device_->copyIn(filterFile, libraryPath(std::string(name) + ".plist"));
}

// Throws when nothing is installed under the identifier. Otherwise the device runs until idle, so
// launch work is finished before the caller looks at the process.
sim::Process& TestDevice::start(std::string_view bundleId) {
    sim::Process* p = device_->launch(bundleId);
    if (!p)
        throw std::runtime_error("not installed: " + std::string(bundleId));
    device_->runUntilIdle();
    return *p;
}

// Records a non-fatal failure if the app ended during start, but still returns the process.
sim::Process& TestDevice::launch(std::string_view bundleId) {
    sim::Process& p = start(bundleId);
    expectRunning(p, bundleId);
    return p;
}

// Needs an app that is already running; nothing is launched here, and a missing app throws.
uikit::automation::Driver TestDevice::driver(std::string_view bundleId) {
    sim::Process* p = device_->findRunning(bundleId);
    if (!p)
        throw std::runtime_error("not running: " + std::string(bundleId));
    return uikit::automation::Driver(*p);
}

void TestDevice::expectRunning(const sim::Process& p, std::string_view what) {
    if (!p.isRunning())
        ADD_FAILURE() << what << " ended: " << p.crashReason();
}

} // namespace brimolt::test_support
