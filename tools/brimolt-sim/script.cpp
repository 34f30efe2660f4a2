/*
 * Parses scenario text into lines of words, and writes words back in the same syntax. parseScript
 * cuts the text at line feeds and hands each line to splitWords, which reads bare words, quoted
 * words with escapes, and comments. quoteWord goes the other way: it leaves a word bare when
 * splitWords would read it back unchanged, and otherwise quotes it using only escapes splitWords
 * accepts.
 */
#include "script.h"

#include "script_error.h"

namespace brimoltsim {
namespace {

bool isBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r';
}

// The length of the well-formed UTF-8 sequence at the start of `bytes`; 0 when there is none.
size_t utf8SequenceLength(std::string_view bytes) {
    if (bytes.empty())
        return 0;
    const auto lead = static_cast<unsigned char>(bytes[0]);
    // The lead byte alone sets the length: below 0x80 gives one byte, 110xxxxx two, 1110xxxx three
    // and 11110xxx four, while a continuation byte or 0xF8 and above gives 0.
    const size_t length = lead < 0x80           ? 1
                          : (lead >> 5) == 0x6  ? 2
                          : (lead >> 4) == 0xE  ? 3
                          : (lead >> 3) == 0x1E ? 4
                                                : 0;
    // A sequence cut off by the end of the input counts as malformed, as does any following byte
    // not of the form 10xxxxxx.
    if (length == 0 || length > bytes.size())
        return 0;
    for (size_t k = 1; k < length; ++k)
        if ((static_cast<unsigned char>(bytes[k]) & 0xC0) != 0x80)
            return 0;
    return length;
}

bool isUtf8(std::string_view bytes) {
    for (size_t i = 0; i < bytes.size();) {
        const size_t length = utf8SequenceLength(bytes.substr(i));
        if (!length)
            return false;
        i += length;
    }
    return true;
}

} // namespace

std::vector<std::string> splitWords(const std::string& source, int number, std::string_view text) {
    std::vector<std::string> words;
    size_t i = 0;
    while (i < text.size()) {
        if (isBlank(text[i])) {
            ++i;
            continue;
        }
        // Only a '#' at the start of a word opens a comment; one inside a bare word, as in a#b,
        // stays part of the word.
        if (text[i] == '#')
            break;
        std::string word;
        if (text[i] == '"') {
            const size_t open = i++;
            bool closed = false;
            while (i < text.size()) {
                const char c = text[i++];
                if (c == '"') {
                    closed = true;
                    break;
                }
                if (c != '\\') {
                    word += c;
                    continue;
                }
                // A backslash as the last character leaves closed false, so it is reported as an
                // unclosed quote.
                if (i == text.size())
                    break;
                switch (const char escaped = text[i++]) {
                case '"':
                case '\\':
                    word += escaped;
                    break;
                case 'n':
                    word += '\n';
                    break;
                case 't':
                    word += '\t';
                    break;
                case 'r':
                    word += '\r';
                    break;
                case 'x': {
                    // \xHH: any byte, two hexadecimal digits.
                    const auto digit = [&](size_t at) -> int {
                        if (at >= text.size())
                            return -1;
                        const char d = text[at];
                        return d >= '0' && d <= '9'   ? d - '0'
                               : d >= 'a' && d <= 'f' ? d - 'a' + 10
                               : d >= 'A' && d <= 'F' ? d - 'A' + 10
                                                      : -1;
                    };
                    // For "\x41" the digits are 4 and 1, giving the byte 4*16+1 = 65; the column
                    // i-1 is the 1-based column of the backslash.
                    const int high = digit(i), low = digit(i + 1);
                    if (high < 0 || low < 0)
                        throw ScriptError(source, number, std::string(text),
                                          "\\x in quotes takes two hexadecimal digits (column " +
                                              std::to_string(i - 1) + ")");
                    word += static_cast<char>(high * 16 + low);
                    i += 2;
                    break;
                }
                default:
                    throw ScriptError(source, number, std::string(text),
                                      std::string("unknown escape \\") + escaped + " in quotes");
                }
            }
            if (!closed)
                throw ScriptError(source, number, std::string(text),
                                  "the quote opened at column " + std::to_string(open + 1) +
                                      " is never closed");
            // Text joined to a closing quote, as in "a"b, is refused rather than merged into one
            // word.
            if (i < text.size() && !isBlank(text[i]))
                throw ScriptError(source, number, std::string(text),
                                  "a quoted word must be followed by a blank (column " +
                                      std::to_string(i + 1) + ")");
        } else {
            while (i < text.size() && !isBlank(text[i])) {
                if (text[i] == '"')
                    throw ScriptError(source, number, std::string(text),
                                      "a quote in the middle of a word (column " + std::to_string(i + 1) +
                                          ")");
                word += text[i++];
            }
        }
        // An empty quoted word "" still pushes an empty string, so such a line is not skipped as
        // blank.
        words.push_back(std::move(word));
    }
    return words;
}

std::vector<ScriptLine> parseScript(const std::string& source, std::string_view text) {
    std::vector<ScriptLine> lines;
    int number = 0;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string_view::npos)
            end = text.size();
        std::string_view line = text.substr(start, end - start);
        // The carriage return of a CRLF file is cut here so the stored text holds none.
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        // The count includes every line, skipped ones too, so errors point at the real line of the
        // file.
        ++number;
        std::vector<std::string> words = splitWords(source, number, line);
        if (!words.empty())
            lines.push_back({source, number, std::string(line), std::move(words)});
        start = end + 1;
    }
    return lines;
}

std::string quoteWord(std::string_view word) {
    // A word starting with '#' must be quoted because, bare, it would begin a comment; an empty
    // word becomes a pair of quotes.
    bool bare = !word.empty() && word.front() != '#';
    for (char c : word)
        if (isBlank(c) || c == '"' || c == '\\' || static_cast<unsigned char>(c) < 0x20 || c == 0x7F)
            bare = false;
    if (bare && isUtf8(word))
        return std::string(word);
    std::string quoted = "\"";
    for (size_t i = 0; i < word.size();) {
        const char c = word[i];
        const size_t valid = utf8SequenceLength(word.substr(i));
        // A valid multibyte sequence is copied whole; an invalid byte falls through to the switch
        // and, being 0x7F or above, is written as \xHH, so 0xFF becomes \xFF.
        if (valid > 1) {
            quoted += word.substr(i, valid);
            i += valid;
            continue;
        }
        ++i;
        switch (c) {
        case '"':
            quoted += "\\\"";
            break;
        case '\\':
            quoted += "\\\\";
            break;
        case '\n':
            quoted += "\\n";
            break;
        case '\t':
            quoted += "\\t";
            break;
        case '\r':
            quoted += "\\r";
            break;
        default:
            if (static_cast<unsigned char>(c) < 0x20 || static_cast<unsigned char>(c) >= 0x7F) {
                static const char* hex = "0123456789ABCDEF";
                const auto u = static_cast<unsigned char>(c);
                quoted += "\\x";
                quoted += hex[u >> 4];
                quoted += hex[u & 15];
            } else {
                quoted += c;
            }
        }
    }
    return quoted + "\"";
}

} // namespace brimoltsim
