#pragma once
// What a package's archive says of each item it holds: its device path, whether it is a folder,
// and the owner and mode the package gives it. Read from `dpkg-deb --contents`, which lists the
// data archive as `tar -tv` does:
//   drwxr-xr-x root/root         0 2014-01-01 09:41 ./var/mobile/Library/Brimolt/
//   -rw-r--r-- 501/501         565 2014-01-01 09:41 ./var/mobile/Library/Brimolt/BRTMusic/a
#include "package_install.h"

#include "device/file_ownership.h"

#include <string>
#include <string_view>
#include <vector>

namespace packaging {

struct PackageItem {
    std::string path; // "/var/mobile/Library/Brimolt", without a trailing "/"
    bool folder = false;
    sim::FileAttributes attributes;
};

// The items of the listing, in its order; the archive's own top ("./") is left out. Owners are
// the device's users by name or number (root 0, mobile 501). Throws PackageError for a line it
// cannot read or an owner the device does not have.
std::vector<PackageItem> parsePackageListing(std::string_view listing);

} // namespace packaging
