// Paints the music app's images into two folders:
//   brt-music-paint-images ACTIVITY_FOLDER ICON_FOLDER
#include "music_images.h"

#include <exception>
#include <iostream>

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: " << argv[0] << " ACTIVITY_FOLDER ICON_FOLDER\n";
        return 2;
    }
    try {
        brimolt::resources::writePaintedFiles(argv[1], brimolt::musicapp::images::paintActivityImages());
        brimolt::resources::writePaintedFiles(argv[2], brimolt::musicapp::images::paintAppIcons());
    } catch (const std::exception& error) {
        std::cerr << argv[0] << ": " << error.what() << "\n";
        return 1;
    }
    return 0;
}
