// Paints the preference bundle's pictures into a folder:
//   brimolt-paint-prefpane FOLDER
#include "pane_images.h"

#include <exception>
#include <iostream>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: " << argv[0] << " FOLDER\n";
        return 2;
    }
    try {
        brimolt::resources::writePaintedFiles(argv[1], brimolt::prefpane::paintPaneImages());
    } catch (const std::exception& error) {
        std::cerr << argv[0] << ": " << error.what() << "\n";
        return 1;
    }
    return 0;
}
