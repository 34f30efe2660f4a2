/*
 * Assembles a minimal QuickTime movie in memory. atom() frames each payload with its big-endian
 * total size and four-character type. quickTimeMovieWithPayload concatenates, in order, ftyp, an
 * empty wide atom, mdat with the payload copied unchanged, and a moov holding only the movie
 * header.
 */
#include "avfoundation/quicktime_movie.h"

#include <cstdint>

namespace avfoundation {

namespace {

void putBE32(std::string& out, std::uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8)
        out += static_cast<char>((v >> shift) & 0xFF);
}

std::string atom(std::string_view type, std::string_view payload) {
    std::string out;
    // The size counts the 8-byte header itself, so a 100-byte payload gives 108.
    putBE32(out, static_cast<std::uint32_t>(payload.size() + 8));
    out += type;
    out += payload;
    return out;
}

} // namespace

std::string quickTimeMovieWithPayload(std::string_view payload, double seconds) {
    constexpr std::uint32_t timeScale = 600;
    std::string ftyp = "qt  ";
    putBE32(ftyp, 0x200);
    ftyp += "qt  ";
    std::string mvhd(4, '\0'); // version and flags
    putBE32(mvhd, 0);          // creation time
    putBE32(mvhd, 0);          // modification time
    putBE32(mvhd, timeScale);
    // The duration is in 1/600-second units and truncated, so 2.5 seconds gives 1500.
    putBE32(mvhd, static_cast<std::uint32_t>(seconds * timeScale));
    putBE32(mvhd, 0x00010000);          // rate 1.0
    mvhd += std::string("\x01\x00", 2); // volume 1.0
    mvhd += std::string(10, '\0');
    // The identity matrix.
    for (std::uint32_t v : {0x00010000u, 0u, 0u, 0u, 0x00010000u, 0u, 0u, 0u, 0x40000000u})
        putBE32(mvhd, v);
    mvhd += std::string(24, '\0');
    putBE32(mvhd, 2); // next track id
    // ftyp is 20 bytes and wide is 8, so the payload starts 36 bytes into the movie.
    std::string out = atom("ftyp", ftyp);
    out += std::string("\0\0\0\x08wide", 8);
    out += atom("mdat", payload);
    out += atom("moov", atom("mvhd", mvhd));
    return out;
}

} // namespace avfoundation
