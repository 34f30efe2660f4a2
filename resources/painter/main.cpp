// Paints the suite's images and the simulated devices' system wallpapers into a folder.
//
//   brimolt-paint-resources suite FOLDER    the suite's resource folder
//   brimolt-paint-resources system FOLDER   the system wallpaper folders (iPhone/, iPad/)

#include "painted_file.h"
#include "suite_resources.h"
#include "system_wallpapers.h"

#include <exception>
#include <iostream>
#include <string_view>

int main(int argc, char** argv) {
    using namespace brimolt::resources;
    if (argc != 3 || (std::string_view(argv[1]) != "suite" && std::string_view(argv[1]) != "system")) {
        std::cerr << "usage: " << argv[0] << " suite|system FOLDER\n";
        return 2;
    }
    try {
        const bool suite = std::string_view(argv[1]) == "suite";
        writePaintedFiles(argv[2], suite ? paintSuiteResources() : paintSystemWallpapers());
    } catch (const std::exception& error) {
        std::cerr << argv[0] << ": " << error.what() << "\n";
        return 1;
    }
    return 0;
}
