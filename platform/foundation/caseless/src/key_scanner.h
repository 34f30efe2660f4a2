#pragma once

#include "caseless/case_insensitive_search.h"
#include "search_key.h"

#include <cstddef>
#include <string_view>

namespace caseless {

// The case-blind search of one key, and optionally the UTF-8 check, over a text that arrives in
// windows, so that a file can be searched through a small buffer.
//
// Each window after the first begins with the last overlap() bytes of the window before it (all of
// it when it was shorter), followed by new text. A match takes at most overlap() bytes, so every
// match lies whole in some window, and the UTF-8 check picks up a character cut by the end of a
// window in the next. The whole text may also come as one window.
class KeyScanner {
  public:
    KeyScanner(std::string_view key, bool checkUtf8);

    // Bytes to carry from the end of one window to the start of the next.
    std::size_t overlap() const { return overlap_; }

    // Scans the next window, of which the first `carried` bytes are the ones carried over; `last`
    // when no text follows it.
    void scan(std::string_view window, std::size_t carried, bool last);

    // Whether the rest of the text can still change the result.
    bool wantsMoreText() const { return !found_ || (checkUtf8_ && valid_); }

    // The result so far; final once the last window is scanned. textIsValidUtf8 is false when the
    // check was not asked for.
    KeySearchResult result() const { return {found_, checkUtf8_ && valid_}; }

  private:
    // Searches the window; returns how many bytes at its start the search found to be ASCII.
    std::size_t search(std::string_view window);
    void check(std::string_view window, std::size_t carried, std::size_t asciiPrefix, bool last);

    SearchKey key_;
    bool checkUtf8_;
    std::size_t overlap_;
    bool found_ = false;
    bool valid_ = true;
    // Bytes at the end of the previous window that the UTF-8 check left for this one.
    std::size_t uncheckedTail_ = 0;
};

} // namespace caseless
