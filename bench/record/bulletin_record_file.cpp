/*
 * Makes seeded random bulletin-shaped keys and writes them to a record file in its own layout.
 */
#include "bulletin_record_file.h"

#include <fstream>
#include <stdexcept>

namespace brimolt::bench {

std::string BulletinKeyGenerator::next() {
    static constexpr char digits[] = "0123456789ABCDEF";
    std::uniform_int_distribution<int> digit(0, 15);
    std::string key(21, '0');
    for (char& character : key)
        character = digits[digit(random_)];
    return key;
}

void writeRecordFile(const std::string& path, const std::vector<std::string>& keys) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    for (std::size_t i = 0; i < keys.size(); ++i) {
        // Keys A, B, C give A CR LF B CR LF CR LF C CR LF.
        if (i == 0)
            out << keys[i];
        else
            out << "\r\n" << keys[i] << "\r\n";
    }
    out.flush();
    // Flushing first makes a failed write show in the stream state before the check.
    if (!out)
        throw std::runtime_error("cannot write " + path);
}

} // namespace brimolt::bench
