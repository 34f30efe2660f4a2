/*
 * Sends all simulator output through one stream. Each write removes every hidden prefix from the
 * text and flushes the stream. It also records that something was printed, so that every caption
 * after the first gets a blank line before it.
 */
#include "transcript.h"

namespace brimoltsim {

void Transcript::hidePrefix(std::string prefix) {
    // Trailing slashes are dropped, so "/a/b//" is stored as "/a/b", which also hides the "/a/b"
    // in "/a/b/c". A lone "/" is kept.
    while (prefix.size() > 1 && prefix.back() == '/')
        prefix.pop_back();
    if (!prefix.empty())
        hidden_.push_back(std::move(prefix));
}

std::string Transcript::clean(std::string_view text) const {
    std::string cleaned(text);
    for (const std::string& prefix : hidden_) {
        // The next search starts at the erase point, so text that follows a removal is still
        // searched.
        for (size_t at = cleaned.find(prefix); at != std::string::npos; at = cleaned.find(prefix, at))
            cleaned.erase(at, prefix.size());
    }
    return cleaned;
}

void Transcript::write(std::string_view text) {
    out_ << clean(text);
    out_.flush();
    anything_ = true;
}

void Transcript::command(std::string_view text) {
    if (echoCommands_)
        write("> " + std::string(text) + "\n");
}

void Transcript::caption(std::string_view text) {
    write((anything_ ? "\n" : "") + std::string(text) + "\n");
}

void Transcript::result(std::string_view text) {
    std::string indented;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string_view::npos)
            end = text.size();
        indented += "  ";
        indented += text.substr(start, end - start);
        indented += '\n';
        start = end + 1;
    }
    // Empty text still prints one empty line. A trailing newline adds no extra line: for "a\n" the
    // loop stops after "  a\n", because start reaches text.size().
    if (text.empty())
        indented = "\n";
    write(indented);
}

void Transcript::plain(std::string_view text) {
    write(text);
}

} // namespace brimoltsim
