/*
 * Parses a text property list in the bracketed syntax into a Value tree: parenthesised arrays,
 * braced dictionaries of key = value; entries, angle-bracketed hex data, and quoted or bare
 * strings. readOpenStep first refuses text that is not UTF-8 or that holds a NUL byte.
 * OpenStepParser then walks the text with a single position and keeps open containers on an
 * explicit stack instead of recursing. Each Frame records the token its container expects next,
 * and attach moves a finished value into the frame and advances that expectation. Errors go to the
 * ReadContext with the byte position appended, and parsing stops at the first one.
 */
#include "open_step_reader.hpp"

#include "utf8.hpp"

#include <vector>

namespace plist::detail {

namespace {

// Characters allowed in a string without quotes; a bare string is a run of them, e.g.
// /usr/bin-x.y.
bool isUnquotedCharacter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
           c == '$' || c == '/' || c == ':' || c == '.' || c == '-';
}

// The value of a hex digit in either case, or -1 when c is not one.
int hexDigit(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

class OpenStepParser {
  public:
    OpenStepParser(std::string_view text, ReadContext& context) : text_(text), context_(context) {}

    // After the root, only white space and comments may remain.
    std::optional<Value> run() {
        std::optional<Value> root = parseRoot();
        if (!root)
            return std::nullopt;
        if (!skipSpace())
            return std::nullopt;
        if (position_ != text_.size())
            return failed("unexpected text after the root value");
        return root;
    }

  private:
    // What a container waits for next.
    enum class Expect { ValueOrClose, SeparatorOrClose, KeyOrClose, Equals, Value, Semicolon };

    // An open container. `expect` drives the state machine in parseRoot, and `key` holds a
    // dictionary key from the moment it is read until its value is attached.
    struct Frame {
        bool isDictionary;
        Expect expect;
        Array array;
        Dictionary dictionary;
        std::string key;
    };

    bool fail(std::string message) {
        return context_.fail(std::move(message) + " at byte " + std::to_string(position_));
    }

    // Lets functions that return an optional report an error and return in one statement.
    std::nullopt_t failed(std::string message) {
        fail(std::move(message));
        return std::nullopt;
    }

    bool atEnd() const { return position_ >= text_.size(); }
    // Callers must check atEnd first; readString relies on begin or parseRoot having done so.
    char peek() const { return text_[position_]; }

    // Skips white space and comments; false on an unterminated comment.
    bool skipSpace() {
        while (!atEnd()) {
            char c = peek();
            if (c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v') {
                ++position_;
            } else if (text_.substr(position_, 2) == "//") {
                std::size_t end = text_.find('\n', position_);
                position_ = end == std::string_view::npos ? text_.size() : end + 1;
            } else if (text_.substr(position_, 2) == "/*") {
                std::size_t end = text_.find("*/", position_ + 2);
                if (end == std::string_view::npos)
                    return fail("unterminated comment");
                position_ = end + 2;
            } else {
                break;
            }
        }
        return true;
    }

    // For a container root, each pass of the loop consumes one token for the top frame according
    // to its expect state, so nesting never deepens the native call stack.
    std::optional<Value> parseRoot() {
        std::optional<Value> scalar;
        if (!skipSpace() || !begin(scalar))
            return std::nullopt;
        if (scalar)
            return scalar;
        while (!stack_.empty()) {
            if (!skipSpace())
                return std::nullopt;
            if (atEnd())
                return failed("unterminated container");
            std::size_t top = stack_.size() - 1;
            Frame& frame = stack_[top];
            char c = peek();
            char close = frame.isDictionary ? '}' : ')';
            switch (frame.expect) {
            case Expect::ValueOrClose:
            case Expect::KeyOrClose:
            case Expect::SeparatorOrClose:
                // Each of these three states may close the container, so empty () and {} are
                // accepted, as is a trailing comma such as (a, b,).
                if (c == close) {
                    ++position_;
                    Value done = frame.isDictionary ? Value(std::move(frame.dictionary))
                                                    : Value(std::move(frame.array));
                    stack_.pop_back();
                    if (stack_.empty())
                        return done;
                    attach(stack_.back(), std::move(done));
                    continue;
                }
                if (frame.expect == Expect::SeparatorOrClose) {
                    if (c != ',')
                        return failed("expected ',' or ')'");
                    ++position_;
                    frame.expect = Expect::ValueOrClose;
                    continue;
                }
                if (frame.expect == Expect::KeyOrClose) {
                    // A key counts as an object and must be a string; a '{', '(' or '<' there
                    // fails in readString as an unexpected character.
                    if (!context_.addObject() || !readString(frame.key))
                        return std::nullopt;
                    frame.expect = Expect::Equals;
                    continue;
                }
                break; // a value
            case Expect::Equals:
                if (c != '=')
                    return failed("expected '='");
                ++position_;
                frame.expect = Expect::Value;
                continue;
            case Expect::Semicolon:
                if (c == ';') {
                    ++position_;
                    frame.expect = Expect::KeyOrClose;
                } else if (c == '}') {
                    // The '}' is left for the next pass, where KeyOrClose closes the dictionary,
                    // so {a = b} needs no ';'.
                    frame.expect = Expect::KeyOrClose; // the last entry may go without its ';'
                } else {
                    return failed("expected ';'");
                }
                continue;
            case Expect::Value:
                break;
            }
            // begin may push a frame and reallocate stack_, so the parent is reached again by
            // index below rather than through `frame`.
            if (!begin(scalar))
                return std::nullopt;
            if (scalar) {
                attach(stack_[top], std::move(*scalar));
                scalar.reset();
            }
        }
        return std::nullopt;
    }

    static void attach(Frame& frame, Value value) {
        if (frame.isDictionary) {
            frame.dictionary.set(std::move(frame.key), std::move(value));
            // The key has been moved into the dictionary; the next key is read only after a ';' or
            // the closing brace.
            frame.expect = Expect::Semicolon;
        } else {
            frame.array.push_back(std::move(value));
            frame.expect = Expect::SeparatorOrClose;
        }
    }

    // Reads a string or data value into `scalar`, or opens a container frame. False on error.
    bool begin(std::optional<Value>& scalar) {
        // Opens a container on '{' or '(' and reads data on '<'; anything else must be a string.
        if (atEnd())
            return fail("expected a value");
        if (!context_.addObject())
            return false;
        char c = peek();
        if (c == '{' || c == '(') {
            // The new depth is checked before the bracket is consumed.
            if (!context_.enterContainer(stack_.size() + 1))
                return false;
            ++position_;
            bool isDictionary = c == '{';
            stack_.push_back(
                Frame{isDictionary, isDictionary ? Expect::KeyOrClose : Expect::ValueOrClose, {}, {}, {}});
            return true;
        }
        if (c == '<') {
            Data data;
            if (!readData(data))
                return false;
            scalar.emplace(std::move(data));
            return true;
        }
        std::string text;
        if (!readString(text))
            return false;
        scalar.emplace(std::move(text));
        return true;
    }

    bool readData(Data& out) {
        ++position_; // '<'
        int high = -1;
        while (true) {
            // White space and comments may sit between the hex digits, e.g. <0fA 1> gives the
            // bytes 0F A1.
            if (!skipSpace())
                return false;
            if (atEnd())
                return fail("unterminated data");
            char c = peek();
            ++position_;
            if (c == '>')
                break;
            int digit = hexDigit(c);
            if (digit < 0)
                return fail("bad character in data");
            if (high < 0) {
                high = digit;
            } else {
                // Two digits make a byte, the first in the high nibble.
                out.push_back(static_cast<std::uint8_t>(high << 4 | digit));
                high = -1;
            }
        }
        if (high >= 0)
            return fail("odd number of hex digits in data");
        return context_.addPayload(out.size());
    }

    bool readString(std::string& out) {
        out.clear();
        char c = peek();
        // Either quote character opens a string that only the same character closes.
        if (c == '"' || c == '\'') {
            if (!readQuoted(c, out))
                return false;
        } else if (isUnquotedCharacter(c)) {
            std::size_t start = position_;
            while (!atEnd() && isUnquotedCharacter(peek()))
                ++position_;
            out.assign(text_.substr(start, position_ - start));
        } else {
            // Printable characters are quoted in the message; other characters get a generic one.
            return fail(c > ' ' && c < 0x7F ? std::string("unexpected '") + c + "'" : "unexpected character");
        }
        return context_.addPayload(out.size());
    }

    bool readQuoted(char quote, std::string& out) {
        ++position_;
        char16_t pendingHighSurrogate = 0;
        // A high surrogate not followed by a low one becomes the replacement character when the
        // next character of any kind arrives, or at the closing quote.
        auto flushSurrogate = [&] {
            if (pendingHighSurrogate != 0)
                appendUtf8(out, kReplacementCharacter);
            pendingHighSurrogate = 0;
        };
        while (true) {
            if (atEnd())
                return fail("unterminated string");
            char c = text_[position_++];
            if (c == quote)
                break;
            if (c != '\\') {
                flushSurrogate();
                out += c; // the whole text was checked to be UTF-8
                continue;
            }
            if (atEnd())
                return fail("unterminated string");
            char escape = text_[position_++];
            // \U takes up to four hex digits and stops early at a non-hex character, so \U41z
            // yields A then z.
            if (escape == 'U') {
                char32_t unit = 0;
                std::size_t digits = 0;
                while (digits < 4 && !atEnd() && hexDigit(peek()) >= 0) {
                    unit = unit << 4 | static_cast<char32_t>(hexDigit(text_[position_++]));
                    ++digits;
                }
                if (digits == 0)
                    return fail("\\U without hex digits");
                // A low surrogate right after a high one forms one code point: \UD83D\UDE00 gives
                // 0x10000 + (0x3D << 10) + 0x200 = U+1F600.
                if (unit >= 0xDC00 && unit <= 0xDFFF && pendingHighSurrogate != 0) {
                    appendUtf8(out, 0x10000 + ((static_cast<char32_t>(pendingHighSurrogate) - 0xD800) << 10) +
                                        (unit - 0xDC00));
                    pendingHighSurrogate = 0;
                    continue;
                }
                flushSurrogate();
                // A high surrogate waits for the next escape to learn whether a low one follows.
                if (unit >= 0xD800 && unit <= 0xDBFF) {
                    pendingHighSurrogate = static_cast<char16_t>(unit);
                    continue;
                }
                if (unit == 0)
                    return fail("string holds U+0000");
                // A lone low surrogate becomes the replacement character.
                appendUtf8(out, unit >= 0xDC00 && unit <= 0xDFFF ? kReplacementCharacter : unit);
                continue;
            }
            flushSurrogate();
            // Up to three octal digits with a value of 1 to 127; e.g. \101 gives A, while \0 and
            // \200 are refused.
            if (escape >= '0' && escape <= '7') {
                unsigned value = static_cast<unsigned>(escape - '0');
                for (int i = 0; i < 2 && !atEnd() && peek() >= '0' && peek() <= '7'; ++i)
                    value = value * 8 + static_cast<unsigned>(text_[position_++] - '0');
                if (value == 0 || value >= 0x80)
                    return fail("octal escape outside 1..127");
                out += static_cast<char>(value);
                continue;
            }
            switch (escape) {
            case 'a':
                out += '\a';
                break;
            case 'b':
                out += '\b';
                break;
            case 'f':
                out += '\f';
                break;
            case 'n':
                out += '\n';
                break;
            case 'r':
                out += '\r';
                break;
            case 't':
                out += '\t';
                break;
            case 'v':
                out += '\v';
                break;
            default:
                // Any other escaped character stands for itself ("\\", "\"", ...). It may start a
                // multi-byte character, whose other bytes follow as plain text.
                out += escape;
            }
        }
        // A high surrogate just before the closing quote also becomes the replacement character.
        flushSurrogate();
        return true;
    }

    std::string_view text_;
    ReadContext& context_;
    std::size_t position_ = 0;
    std::vector<Frame> stack_;
};

} // namespace

std::optional<Value> readOpenStep(std::string_view text, ReadContext& context) {
    // Checking the whole text first lets readQuoted copy unescaped bytes unchanged and still
    // produce UTF-8.
    if (!isValidUtf8(text)) {
        context.fail("text property list is not UTF-8");
        return std::nullopt;
    }
    // NUL is refused raw here, and as \U0000 or an octal escape in readQuoted, so no parsed string
    // holds it.
    if (text.find('\0') != std::string_view::npos) {
        context.fail("text property list holds U+0000");
        return std::nullopt;
    }
    return OpenStepParser(text, context).run();
}

} // namespace plist::detail
