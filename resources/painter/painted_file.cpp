/*
 * Files are written one after another, so a failure partway leaves the earlier files written and
 * the later ones untouched.
 */
#include "painted_file.h"

#include <fstream>
#include <stdexcept>

namespace brimolt::resources {

void writePaintedFiles(const std::filesystem::path& folder, const std::vector<PaintedFile>& files) {
    for (const PaintedFile& file : files) {
        const std::filesystem::path target = folder / file.relativePath;
        std::filesystem::create_directories(target.parent_path());
        std::filesystem::path temporary = target;
        temporary += ".partial";
        {
            std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
            out.write(reinterpret_cast<const char*>(file.bytes.data()),
                      static_cast<std::streamsize>(file.bytes.size()));
            out.close();
            // close() flushes, so checking the stream after it catches a failed open and a failed
            // final write alike.
            if (!out) {
                throw std::runtime_error("cannot write " + temporary.string());
            }
        }
        // create_directories and rename throw std::filesystem::filesystem_error on failure; a
        // failed rename leaves the .partial file behind.
        std::filesystem::rename(temporary, target);
    }
}

} // namespace brimolt::resources
