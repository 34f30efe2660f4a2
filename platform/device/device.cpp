/*
 * Runs a simulated device on a host folder. The constructor claims the folder, restores file
 * ownership, creates the standard folders, scans installed apps and starts SpringBoard; the
 * destructor ends processes and saves ownership. Device paths map to host paths below the root,
 * and the file helpers record owners only for items they create. start builds a Process and runs
 * its startup: frameworks, the app's module, Loader, then the module's main. installApp writes a
 * bundle and registers it, and launch starts an installed app by identifier.
 */
#include "device/device.h"

#include "device/loader.h"
#include "device/process_exit.h"
#include "dyld/app_image.h"

#include "runtime/class_builder.h"

#include <fstream>
#include <iterator>
#include <stdexcept>
#include <system_error>

namespace sim {

namespace fs = std::filesystem;

namespace {

// The device for code outside any process, set by DeviceScope for this thread only.
thread_local Device* tlsDevice = nullptr;

constexpr const char* kMarker = ".brimolt/device-root";
constexpr const char* kOwnersTable = ".brimolt/file-owners";
constexpr const char* kSpringBoardBundle = "/System/Library/CoreServices/SpringBoard.app";

// Creates the root folder; refuses a non-empty folder that is not a device's root.
fs::path prepareRoot(const fs::path& root) {
    // A folder holding the marker is reused. The marker is rewritten either way, so an empty
    // folder becomes a device root.
    fs::create_directories(root);
    bool empty = fs::is_empty(root);
    if (!empty && !fs::exists(root / kMarker))
        throw std::invalid_argument("device root " + root.string() + " is neither empty nor a device's root");
    fs::create_directories(root / ".brimolt");
    std::ofstream(root / kMarker) << "Brimolt device root\n";
    return root;
}

} // namespace

// Scopes nest: each one restores the device that was current before it.
DeviceScope::DeviceScope(Device* device) : previous_(tlsDevice) {
    tlsDevice = device;
}
DeviceScope::~DeviceScope() {
    tlsDevice = previous_;
}

Device* currentDevice() {
    // A running process's own device takes precedence over the thread's scope.
    if (Process* p = currentProcess())
        return &p->device();
    return tlsDevice;
}

void sleepFor(double seconds) {
    // Outside a scheduler task this does nothing and returns at once.
    if (Device* d = currentDevice(); d && Scheduler::inTask())
        d->scheduler().sleepFor(seconds);
}

bool onMainThread() {
    // Any code not inside a scheduler task counts as the main thread.
    return !Scheduler::inTask();
}

Device::Device(const DeviceProfile& profile, fs::path hostRoot)
    : Device(profile, std::move(hostRoot), fs::path()) {}

Device::Device(const DeviceProfile& profile, fs::path hostRoot, fs::path springBoardModule)
    : profile_(profile), files_(prepareRoot(hostRoot)), ownership_(files_), darwin_(notifications_),
      modules_(files_.root() / ".brimolt" / "modules"), apps_(files_),
      springBoardModule_(std::move(springBoardModule)) {
    // Owners are loaded before any folder is created. The app scan runs only once the standard
    // folders, /Applications among them, exist.
    ownership_.load(files_.root() / kOwnersTable);
    createStandardFolders();
    apps_.rescan();
    startSpringBoard();
}

Device::~Device() {
    // End every process (their suspended work unwinds), then the device's own work.
    std::vector<Process*> all = allProcesses();
    // Processes end newest first.
    for (auto it = all.rbegin(); it != all.rend(); ++it)
        (*it)->terminate("Device shut down");
    scheduler_.takeWork(nullptr).clear();
    scheduler_.cancelTasks(nullptr);
    std::lock_guard lock(processesMutex_);
    processes_.clear();
    // Ownership is saved to the table under the root, for the next device opened on this folder.
    ownership_.save(files_.root() / kOwnersTable);
}

void Device::createStandardFolders() {
    for (const char* folder :
         {"/Applications", "/Library/MobileSubstrate/DynamicLibraries", "/Library/PreferenceBundles",
          "/Library/PreferenceLoader/Preferences", "/Library/Wallpaper/iPhone", "/Library/Wallpaper/iPad",
          "/Library/Application Support", kSpringBoardBundle, "/var/mobile/Library/Preferences",
          "/var/mobile/Library/Caches", "/var/mobile/Documents", "/var/mobile/Applications",
          "/var/mobile/Media", "/tmp"})
        createFolders(folder);
}

// ---- files -------------------------------------------------------------------------------

namespace {
// The device path of a host path below the root.
std::string devicePathOf(const fs::path& host, const fs::path& root) {
    // With root /r, /r/var/mobile gives /var/mobile, and /r itself gives /.
    const std::string relative = host.lexically_relative(root).generic_string();
    return relative == "." ? "/" : "/" + relative;
}
} // namespace

void Device::createFolders(std::string_view devicePath) const {
    fs::path host = hostPath(devicePath);
    // The topmost folder that is missing: it and what is made below it are new, so any owner
    // recorded there from an item removed behind the device's back no longer holds.
    std::optional<fs::path> topMissing;
    std::error_code ec;
    // symlink_status makes a dangling link count as existing. Creating /var/mobile/a/b when only
    // /var/mobile exists leaves topMissing at /var/mobile/a, and only that path is recorded as a
    // root-owned folder.
    for (fs::path p = host; p != files_.root() && !fs::exists(fs::symlink_status(p, ec)); p = p.parent_path())
        topMissing = p;
    fs::create_directories(host);
    if (topMissing)
        ownership_.created(FileUser::Root, devicePathOf(*topMissing, files_.root()), true);
}

void Device::writeFile(std::string_view devicePath, std::string_view bytes) const {
    fs::path host = hostPath(devicePath);
    createFolders(devicePathOf(host.parent_path(), files_.root()));
    // Checked before the stream creates the file, so an existing file keeps its recorded owner.
    const bool fresh = !exists(devicePath);
    std::ofstream out(host, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // A failed open or write throws, and ownership is then not recorded.
    if (!out)
        throw std::runtime_error("cannot write " + std::string(devicePath));
    if (fresh)
        ownership_.created(FileUser::Root, devicePath, false);
}

void Device::copyIn(const fs::path& hostFile, std::string_view devicePath) const {
    fs::path host = hostPath(devicePath);
    createFolders(devicePathOf(host.parent_path(), files_.root()));
    const bool fresh = !exists(devicePath);
    // copy_file throws on failure, before any owner is recorded.
    fs::copy_file(hostFile, host, fs::copy_options::overwrite_existing);
    if (fresh)
        ownership_.created(FileUser::Root, devicePath, false);
}

bool Device::removeItem(std::string_view devicePath) const {
    fs::path host = hostPath(devicePath);
    std::error_code ec;
    // The root itself is never removed, and a missing item gives false without touching ownership.
    if (host == files_.root() || !fs::exists(fs::symlink_status(host, ec)))
        return false;
    fs::remove_all(host);
    ownership_.removed(devicePath);
    return true;
}

bool Device::exists(std::string_view devicePath) const {
    std::error_code ec;
    // Errors read as absent. Unlike removeItem, this follows links, so a dangling link does not
    // exist here.
    return fs::exists(hostPath(devicePath), ec);
}

std::string Device::readFile(std::string_view devicePath) const {
    // A file that cannot be opened reads as "".
    std::ifstream in(hostPath(devicePath), std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// ---- time --------------------------------------------------------------------------------

void Device::advance(double seconds) {
    // The scope lets work the scheduler runs outside a process find this device.
    DeviceScope scope(this);
    scheduler_.advance(seconds);
}

void Device::runUntilIdle() {
    DeviceScope scope(this);
    scheduler_.runUntilIdle();
}

// ---- syslog ------------------------------------------------------------------------------

void Device::log(Process* p, std::string_view message) {
    // Messages without a process are logged as kernel with pid 0.
    if (p)
        syslog_.append(now(), p->name(), p->pid(), message);
    else
        syslog_.append(now(), "kernel", 0, message);
}

void Device::logFrom(std::string_view sender, int pid, std::string_view message) {
    syslog_.append(now(), sender, pid, message);
}

// ---- processes ---------------------------------------------------------------------------

Process* Device::start(ProcessImage image) {
    Process* p;
    {
        std::lock_guard lock(processesMutex_);
        // The pid is taken and the process stored under the lock; the unique_ptr keeps p stable
        // after the lock is released.
        processes_.push_back(std::make_unique<Process>(*this, nextPid_++, std::move(image)));
        p = processes_.back().get();
    }
    // Homes other than /var/mobile get their standard subfolders directly on the host, with no
    // owner recorded.
    if (p->homePath() != "/var/mobile")
        for (const char* sub : {"/Documents", "/Library/Preferences", "/Library/Caches", "/tmp"})
            fs::create_directories(hostPath(p->homePath() + sub));
    // Startup runs through p->run; a module that fails to open becomes a Crash carrying dyld's
    // message.
    p->run([this, p] {
        objc::installFrameworks(p->runtime());
        void* module = nullptr;
        if (!p->executablePath().empty()) {
            std::string error;
            module = modules_.open(hostPath(p->executablePath()), error);
            if (!module)
                throw objc::Crash("dyld: Library not loaded: " + p->executablePath() + ": " + error);
        }
        // Classes are registered before Loader(*this).loadInto runs. BrimoltAppMain is called only
        // after it, with argv holding just the executable path and a terminating null.
        if (auto registerClasses = reinterpret_cast<BrimoltAppRegisterClassesFunction>(
                ModuleCache::symbol(module, "BrimoltAppRegisterClasses")))
            registerClasses();
        Loader(*this).loadInto(*p);
        if (auto appMain =
                reinterpret_cast<BrimoltAppMainFunction>(ModuleCache::symbol(module, "BrimoltAppMain"))) {
            std::string argv0 = p->executablePath();
            char* argv[] = {argv0.data(), nullptr};
            appMain(1, argv);
        }
    });
    return p;
}

void Device::startSpringBoard() {
    std::string bundle = kSpringBoardBundle;
    std::string executable;
    // With no module set, the bundle has no executable and SpringBoard starts with an empty
    // executable path.
    if (!springBoardModule_.empty()) {
        executable = bundle + "/SpringBoard";
        copyIn(springBoardModule_, executable);
    }
    // An existing Info.plist is kept; a new one takes the profile's system version.
    if (!exists(bundle + "/Info.plist")) {
        AppManifest m;
        m.bundleIdentifier = "com.apple.springboard";
        m.executableName = "SpringBoard";
        m.version = profile_.systemVersion;
        writeFile(bundle + "/Info.plist", AppRegistry::infoPlistFor(m));
    }
    springboard_ = start({"SpringBoard", "com.apple.springboard", bundle, executable, "/var/mobile"});
}

Process* Device::respring() {
    // The old SpringBoard is terminated before the new one starts, and springboard_ then names the
    // new process.
    if (springboard_)
        terminate(springboard_);
    startSpringBoard();
    return springboard_;
}

void Device::setSpringBoardModule(fs::path module) {
    springBoardModule_ = std::move(module);
}

Process* Device::launch(std::string_view bundleIdentifier) {
    // An app already running is returned rather than started twice; an unknown identifier gives
    // nullptr.
    if (Process* running = findRunning(bundleIdentifier))
        return running;
    const InstalledApp* app = apps_.find(bundleIdentifier);
    if (!app)
        return nullptr;
    return start(
        {app->executableName, app->bundleIdentifier, app->bundlePath, app->executablePath, app->homePath});
}

std::vector<Process*> Device::processes() const {
    std::lock_guard lock(processesMutex_);
    std::vector<Process*> out;
    // Returns only running processes; allProcesses also returns ended ones still held.
    for (const auto& p : processes_)
        if (p->isRunning())
            out.push_back(p.get());
    return out;
}

std::vector<Process*> Device::allProcesses() const {
    std::lock_guard lock(processesMutex_);
    std::vector<Process*> out;
    for (const auto& p : processes_)
        out.push_back(p.get());
    return out;
}

Process* Device::findRunning(std::string_view bundleIdentifier) const {
    for (Process* p : processes())
        if (p->bundleIdentifier() == bundleIdentifier)
            return p;
    return nullptr;
}

Process* Device::findPid(int pid) const {
    std::lock_guard lock(processesMutex_);
    for (const auto& p : processes_)
        if (p->pid() == pid)
            return p.get();
    return nullptr;
}

bool Device::terminate(Process* p, std::string_view how) {
    // A null process gives false.
    return p && p->terminate(how);
}

// ---- installed apps ------------------------------------------------------------------------

std::string Device::installApp(const fs::path& module, const AppManifest& manifest) {
    // The executable name becomes a single path component, so a slash, . and .. are refused, along
    // with empty values.
    if (manifest.bundleIdentifier.empty() || manifest.executableName.empty() ||
        manifest.executableName.find('/') != std::string::npos || manifest.executableName == "." ||
        manifest.executableName == "..")
        throw std::invalid_argument("an app needs a bundle identifier and a plain executable name");
    // A running instance is killed first; terminate ignores the null from findRunning when none is
    // running.
    terminate(findRunning(manifest.bundleIdentifier), "Killed: 9");
    // A system app lives in /Applications with home /var/mobile. A user app Demo gets
    // /var/mobile/Applications/<containerName>/Demo.app, so reinstalling an identifier reuses its
    // container.
    std::string home = manifest.systemApp ? std::string("/var/mobile")
                                          : "/var/mobile/Applications/" +
                                                AppRegistry::containerName(manifest.bundleIdentifier);
    std::string bundle =
        (manifest.systemApp ? std::string("/Applications") : home) + "/" + manifest.executableName + ".app";
    // An earlier install of the identifier elsewhere goes.
    if (const InstalledApp* old = apps_.find(manifest.bundleIdentifier); old && old->bundlePath != bundle)
        removeItem(old->bundlePath);
    // The target bundle is cleared so that no file from an earlier install remains.
    removeItem(bundle);
    createFolders(bundle);
    writeFile(bundle + "/Info.plist", AppRegistry::infoPlistFor(manifest));
    if (!module.empty()) {
        fs::path exe = hostPath(bundle + "/" + manifest.executableName);
        fs::copy_file(module, exe, fs::copy_options::overwrite_existing);
        // The executable gets rwxr-xr-x.
        fs::permissions(exe, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                 fs::perms::others_read | fs::perms::others_exec);
    }
    if (!manifest.systemApp)
        for (const char* sub : {"/Documents", "/Library/Preferences", "/Library/Caches", "/tmp"})
            createFolders(home + sub);
    // The registry reads the plist just written, replacing any entry for the identifier.
    apps_.add(bundle, manifest.systemApp, home);
    return bundle;
}

std::string Device::installApp(const fs::path& module, std::string_view bundleIdentifier,
                               std::string_view version, std::string_view executableName) {
    AppManifest m;
    m.bundleIdentifier = bundleIdentifier;
    m.version = version;
    m.executableName = executableName;
    return installApp(module, m);
}

std::string Device::installApp(const fs::path& module, std::string_view bundleIdentifier,
                               std::string_view version, std::string_view executableName,
                               const plist::Dictionary& extraInfo) {
    AppManifest m;
    m.bundleIdentifier = bundleIdentifier;
    m.version = version;
    m.executableName = executableName;
    m.extraInfo = &extraInfo;
    return installApp(module, m);
}

void Device::rescanApplications() {
    apps_.rescan();
}

std::optional<std::string> Device::appForURLScheme(std::string_view scheme) const {
    return apps_.forURLScheme(scheme);
}

} // namespace sim
