#include "random_text.h"

namespace caseless::testing {
namespace {

struct Piece {
    std::vector<std::string> forms; // the case forms of one character, or the piece itself
    int weight;                     // how often it comes, against the others
};

const std::vector<Piece>& allPieces() {
    static const std::vector<Piece> pieces = {
        {{"a", "A"}, 6},
        {{"b", "B"}, 6},
        {{"z", "Z"}, 3},
        {{"0"}, 2},
        {{"7"}, 2},
        {{"@"}, 1},
        {{"`"}, 1},
        {{"["}, 1},
        {{"{"}, 1},
        {{"\r\n"}, 2},
        {{"k", "K", "\u212A"}, 4},           // the Kelvin sign folds to k
        {{"s", "S", "\u017F"}, 4},           // the long s folds to s
        {{"\u00E9", "\u00C9"}, 2},           // e with acute
        {{"\u00FF", "\u0178"}, 1},           // y with diaeresis: its capital is outside Latin-1
        {{"\u03C3", "\u03A3", "\u03C2"}, 2}, // sigma, capital sigma and final sigma
        {{"\u0434", "\u0414", "\u1C81"}, 1}, // Cyrillic de, capital, and its long-legged form
        {{"\U00010428", "\U00010400"}, 1},   // a Deseret letter: four bytes
        {{"\u00DF", "\u1E9E"}, 2},           // sharp s and capital sharp s: both fold to "ss"
        {{"\xFF"}, 1},                       // never in UTF-8
        {{"\x80"}, 1},                       // a stray continuation byte
        {{"\xC3"}, 1},                       // a lead byte without its continuation
        {{"\xE2\x84"}, 1},                   // the Kelvin sign cut short
        {{"\xED\xA0\x80"}, 1},               // a surrogate
        {{"\xC1\x81"}, 1},                   // an over-long A
    };
    return pieces;
}

bool isAscii(const std::string& form) {
    for (char byte : form) {
        if (static_cast<unsigned char>(byte) >= 0x80)
            return false;
    }
    return true;
}

bool hasAsciiForm(const Piece& piece) {
    return isAscii(piece.forms.front());
}

} // namespace

std::vector<int> RandomText::pieces(std::size_t count, bool asciiOnly) {
    const auto& all = allPieces();
    std::vector<double> weights;
    for (const Piece& piece : all)
        weights.push_back(asciiOnly && !hasAsciiForm(piece) ? 0 : piece.weight);
    std::discrete_distribution<int> choose(weights.begin(), weights.end());
    std::vector<int> chosen(count);
    for (int& index : chosen)
        index = choose(random_);
    return chosen;
}

std::string RandomText::render(const std::vector<int>& pieces, bool asciiOnly) {
    std::string text;
    for (int index : pieces) {
        const Piece& piece = allPieces()[index];
        std::vector<const std::string*> forms;
        for (const std::string& form : piece.forms) {
            if (!asciiOnly || !hasAsciiForm(piece) || isAscii(form))
                forms.push_back(&form);
        }
        text += *forms[below(forms.size())];
    }
    return text;
}

} // namespace caseless::testing
