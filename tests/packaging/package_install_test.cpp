// Installing the suite's package: every device of a run gets exactly what the package holds,
// each its own copy, and a damaged package is refused.
#include "device_test_support.h"
#include "package_install.h"
#include "package_listing.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <map>

namespace {

namespace fs = std::filesystem;

// Whole file as raw bytes; a file that cannot be opened yields an empty string.
std::string contents(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// Every file below `root`, by its path relative to `root`, with its bytes.
std::map<std::string, std::string> filesBelow(const fs::path& root) {
    std::map<std::string, std::string> files;
    // Keys get a leading "/" to match the device paths installPackage returns, so
    // reference/Library/x.plist becomes "/Library/x.plist".
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(root))
        if (entry.is_regular_file())
            files["/" + fs::relative(entry.path(), root).string()] = contents(entry.path());
    return files;
}

// Two devices rooted in separate subfolders of one scratch folder. scratch_ is declared first so
// it exists before the devices take its path.
class PackageInstallTest : public ::testing::Test {
  protected:
    sim::testing::TemporaryFolder scratch_;
    sim::Device first_{sim::defaultProfile(), scratch_.path() / "first"};
    sim::Device second_{sim::defaultProfile(), scratch_.path() / "second"};
};

TEST_F(PackageInstallTest, EveryDeviceOfARunGetsItsOwnCopyOfExactlyWhatThePackageHolds) {
    const fs::path deb = packaging::builtPackage();
    const fs::path reference = scratch_.path() / "reference";
    // Unpacking with dpkg-deb gives an expected tree that does not depend on installPackage. The
    // single quotes keep paths with spaces, such as "Application Support", intact.
    const std::string unpack =
        std::string(BRIMOLT_DPKG_DEB) + " -x '" + deb.string() + "' '" + reference.string() + "'";
    ASSERT_EQ(std::system(unpack.c_str()), 0);
    const std::map<std::string, std::string> expected = filesBelow(reference);
    // Guards against passing vacuously when the unpack produced no files.
    ASSERT_FALSE(expected.empty());

    for (sim::Device* device : {&first_, &second_}) {
        const std::vector<std::string> installed = packaging::installPackage(*device, deb);
        // The size check catches files left out, which the per-file lookup below cannot.
        EXPECT_EQ(installed.size(), expected.size());
        for (const std::string& file : installed) {
            const auto wanted = expected.find(file);
            ASSERT_NE(wanted, expected.end()) << file;
            EXPECT_EQ(contents(device->hostPath(file)), wanted->second) << file;
            // substr(1) drops the leading "/" because joining an absolute path onto reference
            // would replace reference instead of extending it.
            EXPECT_EQ(fs::status(device->hostPath(file)).permissions(),
                      fs::status(reference / file.substr(1)).permissions())
                << file;
        }
    }

    // A file written over on one device stays as the package made it on the other.
    const std::string file = expected.begin()->first;
    // Overwriting one device's copy and then reinstalling on the other shows that the two copies
    // share no storage.
    std::ofstream(first_.hostPath(file), std::ios::trunc) << "changed";
    EXPECT_EQ(contents(second_.hostPath(file)), expected.begin()->second);
    packaging::installPackage(second_, deb);
    EXPECT_EQ(contents(first_.hostPath(file)), "changed");
}

TEST_F(PackageInstallTest, ADamagedOrMissingPackageIsRefusedAndNothingIsInstalled) {
    const std::string whole = contents(packaging::builtPackage());
    const fs::path damaged = scratch_.path() / "damaged.deb";
    // Only the first half of the package's bytes is written.
    std::ofstream(damaged, std::ios::binary) << whole.substr(0, whole.size() / 2);

    try {
        packaging::installPackage(first_, damaged);
        FAIL() << "a truncated package was installed";
    } catch (const packaging::PackageError& e) {
        EXPECT_NE(std::string(e.what()).find("dpkg-deb could not unpack damaged.deb"), std::string::npos)
            << e.what();
    }
    // After the refusal, the package's library must not be on the device.
    EXPECT_FALSE(fs::exists(first_.hostPath("/Library/MobileSubstrate/DynamicLibraries/BrimoltNew.dylib")));

    // Mended in place during the run, the same path installs.
    std::ofstream(damaged, std::ios::binary | std::ios::trunc) << whole;
    // The same path, rewritten in full, must now install, so installPackage reads the file afresh
    // rather than reusing the earlier failure.
    EXPECT_FALSE(packaging::installPackage(first_, damaged).empty());

    // A path with no file behind it is refused with the same error type.
    EXPECT_THROW(packaging::installPackage(second_, scratch_.path() / "absent.deb"), packaging::PackageError);
}

TEST_F(PackageInstallTest, ItemsTakeTheArchivesOwnersAndFoldersTheDeviceHasKeepTheirs) {
    using sim::FileAttributes;
    using sim::FileUser;
    // A device that had a folder of the package's already, given another owner.
    second_.createFolders("/Library/Application Support");
    // Gives this folder the mobile owner and mode 0700 before install, so the test can check that
    // install keeps them.
    second_.ownership().setAttributes("/Library/Application Support", {FileUser::Mobile, 0700});
    for (sim::Device* device : {&first_, &second_})
        packaging::installPackage(*device, packaging::builtPackage());

    for (sim::Device* device : {&first_, &second_}) {
        const sim::FileOwnership& owners = device->ownership();
        // The music app (mobile) saves its songs in its folder; the folders above are root's.
        EXPECT_EQ(owners.attributes("/var/mobile/Library/Brimolt/BRTMusic"),
                  (FileAttributes{FileUser::Mobile, 0755}));
        EXPECT_EQ(owners.attributes("/var/mobile/Library/Brimolt"), (FileAttributes{FileUser::Root, 0755}));
        // mayCreate returns 0 when allowed and an errno value otherwise: mobile may write in
        // BRTMusic but not in the root-owned folder above it.
        EXPECT_EQ(owners.mayCreate(FileUser::Mobile, "/var/mobile/Library/Brimolt/BRTMusic/Song.mp3"), 0);
        EXPECT_EQ(owners.mayCreate(FileUser::Mobile, "/var/mobile/Library/Brimolt/Other"), EACCES);
        EXPECT_EQ(owners.attributes("/Library/MobileSubstrate/DynamicLibraries/hushmark.plist"),
                  (FileAttributes{FileUser::Root, 0644}));
        EXPECT_EQ(owners.attributes("/Library/MobileSubstrate/DynamicLibraries/hushmark.dylib"),
                  (FileAttributes{FileUser::Root, 0755}));
        // A folder the device had before the package keeps its owner.
        EXPECT_EQ(owners.attributes("/var/mobile/Library"), (FileAttributes{FileUser::Mobile, 0755}));
    }
    // The pre-existing folder on the second device keeps its owner and mode, while on the first
    // device install created it with the archive's.
    EXPECT_EQ(second_.ownership().attributes("/Library/Application Support"),
              (FileAttributes{FileUser::Mobile, 0700}));
    EXPECT_EQ(first_.ownership().attributes("/Library/Application Support"),
              (FileAttributes{FileUser::Root, 0755}));
}

TEST(PackageListing, ReadsOwnersAndModesAndRefusesWhatTheDeviceCannotHold) {
    using sim::FileUser;
    // Seven listing lines yield six items because the root "./" is skipped. The "./" prefix
    // becomes "/" and a trailing "/" marks a folder.
    const auto items = packaging::parsePackageListing(
        "drwxr-xr-x root/root         0 2014-01-01 09:41 ./\n"
        "drwxr-xr-x root/root         0 2014-01-01 09:41 ./Library/Application Support/\n"
        "-rw-r--r-- root/root       565 2014-01-01 09:41 ./Library/Application Support/a b.png\n"
        "drwxr-sr-x 501/501           0 2014-01-01 09:41 ./var/mobile/Library/Brimolt/BRTMusic/\n"
        "drwxrwxrwt mobile/mobile     0 2014-01-01 09:41 ./tmp/x/\n"
        "-rwsr-Sr-T 0/0               9 2014-01-01 09:41 ./bin/tool\n"
        "lrwxrwxrwx root/root         0 2014-01-01 09:41 ./link -> /bin/tool\n");
    ASSERT_EQ(items.size(), 6u);
    EXPECT_EQ(items[0].path, "/Library/Application Support");
    EXPECT_TRUE(items[0].folder);
    EXPECT_EQ(items[1].path, "/Library/Application Support/a b.png");
    EXPECT_FALSE(items[1].folder);
    EXPECT_EQ(items[1].attributes, (sim::FileAttributes{FileUser::Root, 0644}));
    EXPECT_EQ(items[2].path, "/var/mobile/Library/Brimolt/BRTMusic");
    // The "s" in the group execute place adds setgid: 02755. The owner 501 maps to mobile.
    EXPECT_EQ(items[2].attributes, (sim::FileAttributes{FileUser::Mobile, 02755}));
    // "t" in the other execute place adds the sticky bit: 01777.
    EXPECT_EQ(items[3].attributes, (sim::FileAttributes{FileUser::Mobile, 01777}));
    // Owner "rws" is 7 plus setuid, group "r-S" is 4 plus setgid without execute, and other "r-T"
    // is 4 plus sticky without execute: 07744. The owner 0 maps to root.
    EXPECT_EQ(items[4].attributes, (sim::FileAttributes{FileUser::Root, 07744}));
    // A symlink's path drops the " -> target" part.
    EXPECT_EQ(items[5].path, "/link");

    // An owner the device lacks, an unknown mode letter and an unparsable line each throw.
    for (const char* line : {"drwxr-xr-x daemon/daemon 0 2014-01-01 09:41 ./var/x/",
                             "drwxr-xr-q root/root 0 2014-01-01 09:41 ./var/x/", "garbage"}) {
        EXPECT_THROW(packaging::parsePackageListing(line), packaging::PackageError) << line;
    }
}

} // namespace
