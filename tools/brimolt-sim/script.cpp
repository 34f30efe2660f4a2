#include "script.h"

#include "script_error.h"

namespace brimoltsim {
namespace {

bool isBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r';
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
                default:
                    throw ScriptError(source, number, std::string(text),
                                      std::string("unknown escape \\") + escaped + " in quotes");
                }
            }
            if (!closed)
                throw ScriptError(source, number, std::string(text),
                                  "the quote opened at column " + std::to_string(open + 1) +
                                      " is never closed");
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
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        ++number;
        std::vector<std::string> words = splitWords(source, number, line);
        if (!words.empty())
            lines.push_back({source, number, std::string(line), std::move(words)});
        start = end + 1;
    }
    return lines;
}

std::string quoteWord(std::string_view word) {
    bool bare = !word.empty() && word.front() != '#';
    for (char c : word)
        if (isBlank(c) || c == '"' || c == '\\' || c == '\n')
            bare = false;
    if (bare)
        return std::string(word);
    std::string quoted = "\"";
    for (char c : word) {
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
        default:
            quoted += c;
        }
    }
    return quoted + "\"";
}

} // namespace brimoltsim
