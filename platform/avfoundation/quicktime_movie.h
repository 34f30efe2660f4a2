#pragma once
// The smallest QuickTime movie that carries one stream of encoded audio: "ftyp" (brand
// "qt  "), "wide", "mdat" holding the stream's bytes as they are, and "moov" with the movie
// header.
#include <string>
#include <string_view>

namespace avfoundation {

std::string quickTimeMovieWithPayload(std::string_view payload, double seconds);

} // namespace avfoundation
