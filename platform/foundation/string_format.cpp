/*
 * Implements printf-style formatting of UTF-16 format text against a span of typed FormatArgument
 * values. formatText gives the text to a Formatter, whose run copies plain characters and hands
 * each conversion to convert. convert parses position, flags, width, precision and length into a
 * Spec, takes the argument and dispatches on the conversion character. Text conversions are padded
 * by pad, while numeric ones rebuild a C format string for snprintf. A missing argument, an
 * argument of the wrong kind, or a malformed conversion throws objc::Crash through formatFault.
 */
#include "foundation/string_format.h"

#include "foundation/string_object.h"
#include "foundation/unicode.h"
#include "runtime/crash.h"
#include "runtime/runtime.h"

#include <cstdio>
#include <vector>

namespace ns {

namespace {

using Kind = FormatArgument::Kind;

// The message quotes the whole format as UTF-8, so the crash names the format that failed.
[[noreturn]] void formatFault(std::u16string_view format, const std::string& what) {
    throw objc::Crash("format \"" + unicode::encodeUtf8(format) + "\": " + what);
}

// One parsed conversion. A width or precision of -1 means none was given, and flags keeps the flag
// characters in the order they were written.
struct Spec {
    std::string flags;
    int width = -1;
    int precision = -1;
    std::string length;
    char16_t conversion = 0;
};

class Formatter {
  public:
    Formatter(std::u16string_view format, std::span<const FormatArgument> args)
        : format_(format), args_(args) {}

    std::u16string run() {
        std::u16string out;
        out.reserve(format_.size() + 16);
        while (pos_ < format_.size()) {
            char16_t c = format_[pos_++];
            if (c != u'%') {
                out += c;
                continue;
            }
            if (pos_ < format_.size() && format_[pos_] == u'%') {
                ++pos_;
                out += u'%';
                continue;
            }
            convert(out);
        }
        return out;
    }

  private:
    bool more() const { return pos_ < format_.size(); }
    char16_t peek() const { return format_[pos_]; }
    static bool digit(char16_t c) { return c >= u'0' && c <= u'9'; }

    // Any value above 1,000,000 is a crash, which keeps the int from overflowing and keeps padding
    // to a bounded size.
    int readNumber() {
        int n = 0;
        while (more() && digit(peek())) {
            n = n * 10 + (peek() - u'0');
            if (n > 1'000'000)
                formatFault(format_, "width or precision too large");
            ++pos_;
        }
        return n;
    }

    // Position n takes argument n - 1 and leaves the sequential counter alone, while position 0
    // takes the next sequential argument: "%2$@ %@" takes argument 1 and then argument 0.
    const FormatArgument& take(int position) {
        std::size_t index = position > 0 ? static_cast<std::size_t>(position - 1) : next_++;
        if (index >= args_.size())
            formatFault(format_, "too few arguments");
        return args_[index];
    }

    // '*' widths and precisions always come from the sequential counter, even inside a positional
    // conversion.
    int takeInt() {
        const FormatArgument& a = take(0);
        if (a.kind() != Kind::Signed && a.kind() != Kind::Unsigned)
            formatFault(format_, "'*' needs an integer");
        return static_cast<int>(a.asSigned());
    }

    void convert(std::u16string& out) {
        Spec spec;
        int position = 0;
        // "%n$": a positional argument
        std::size_t save = pos_;
        // A leading 0 is a flag, not a position. Digits with no '$' after them are a width, so the
        // cursor is put back: in "%5d", 5 is read, no '$' follows, and the width code reads it
        // again.
        if (more() && digit(peek()) && peek() != u'0') {
            int n = readNumber();
            if (more() && peek() == u'$') {
                ++pos_;
                position = n;
            } else {
                pos_ = save;
            }
        }
        // The apostrophe flag is accepted but not passed on.
        while (more() && (peek() == u'-' || peek() == u'+' || peek() == u' ' || peek() == u'#' ||
                          peek() == u'0' || peek() == u'\'')) {
            if (peek() != u'\'')
                spec.flags += static_cast<char>(peek());
            ++pos_;
        }
        if (more() && peek() == u'*') {
            ++pos_;
            spec.width = takeInt();
            // A negative '*' width means left alignment, as in C: -6 becomes the flag '-' and
            // width 6.
            if (spec.width < 0)
                spec.flags += '-', spec.width = -spec.width;
        } else if (more() && digit(peek())) {
            spec.width = readNumber();
        }
        if (more() && peek() == u'.') {
            ++pos_;
            if (more() && peek() == u'*') {
                ++pos_;
                // A negative '*' precision stays negative, and pad and printf then treat it as no
                // precision.
                spec.precision = takeInt();
            } else {
                spec.precision = readNumber();
            }
        }
        // The length letters are gathered into one string, such as "hh" or "ll", which integer
        // compares against whole modifiers.
        while (more() && (peek() == u'h' || peek() == u'l' || peek() == u'q' || peek() == u'z' ||
                          peek() == u't' || peek() == u'j' || peek() == u'L')) {
            spec.length += static_cast<char>(peek());
            ++pos_;
        }
        if (!more())
            formatFault(format_, "incomplete conversion at the end");
        spec.conversion = format_[pos_++];
        switch (spec.conversion) {
        case u'@':
            return object(out, spec, take(position));
        case u's':
            return cstring(out, spec, take(position));
        case u'd':
        case u'i':
            return integer(out, spec, take(position), true);
        case u'u':
        case u'o':
        case u'x':
        case u'X':
            return integer(out, spec, take(position), false);
        case u'c':
        case u'C':
            return character(out, spec, take(position));
        case u'f':
        case u'F':
        case u'e':
        case u'E':
        case u'g':
        case u'G':
        case u'a':
        case u'A':
            return real(out, spec, take(position));
        case u'p':
            return pointer(out, spec, take(position));
        default:
            formatFault(format_, std::string("unknown conversion '") +
                                     unicode::encodeUtf8(std::u16string(1, spec.conversion)) + "'");
        }
    }

    // Used for text conversions. The precision cuts the text to that many UTF-16 units, and the
    // width pads it with spaces, on the right when '-' is given: "%-6.3@" of "abcdef" gives "abc
    // ". The '0' flag has no effect here.
    static void pad(std::u16string& out, const Spec& spec, std::u16string text) {
        if (spec.precision >= 0 && text.size() > static_cast<std::size_t>(spec.precision))
            text.resize(static_cast<std::size_t>(spec.precision));
        std::size_t width = spec.width > 0 ? static_cast<std::size_t>(spec.width) : 0;
        bool left = spec.flags.find('-') != std::string::npos;
        if (!left && text.size() < width)
            out.append(width - text.size(), u' ');
        out += text;
        if (left && text.size() < width)
            out.append(width - text.size(), u' ');
    }

    void object(std::u16string& out, const Spec& spec, const FormatArgument& a) {
        if (a.kind() != Kind::Object)
            formatFault(format_, "%@ needs an object");
        objc::Object* obj = a.object();
        if (!obj)
            return pad(out, spec, u"(null)");
        // The description comes back through the runtime; a result that is not a string prints
        // "(null)", as nil does.
        objc::Ref<> description = objc::send<objc::Ref<>>(obj, OBJC_SEL("description"));
        const std::u16string* text = stringText(description.get());
        pad(out, spec, text ? *text : std::u16string(u"(null)"));
    }

    void cstring(std::u16string& out, const Spec& spec, const FormatArgument& a) {
        if (a.kind() != Kind::CString)
            formatFault(format_, "%s needs a C string");
        auto text = a.text();
        pad(out, spec, text ? unicode::decodeUtf8Lenient(*text) : std::u16string(u"(null)"));
    }

    // Runs the C library's formatting of one numeric conversion.
    template <class T>
    static void printf(std::u16string& out, const Spec& spec, const char* lengthModifier, char conversion,
                       T value) {
        // Rebuilds the C format from the Spec. snprintf with a null buffer returns the length the
        // output needs; a buffer of n + 1 bytes then takes the text and its terminator, and resize
        // drops the terminator. Each byte becomes one UTF-16 unit.
        std::string f = "%" + spec.flags;
        if (spec.width >= 0)
            f += std::to_string(spec.width);
        if (spec.precision >= 0)
            f += "." + std::to_string(spec.precision);
        f += lengthModifier;
        f += conversion;
        int n = std::snprintf(nullptr, 0, f.c_str(), value);
        std::string buffer(static_cast<std::size_t>(n) + 1, '\0');
        std::snprintf(buffer.data(), buffer.size(), f.c_str(), value);
        buffer.resize(static_cast<std::size_t>(n));
        for (char ch : buffer)
            out += static_cast<char16_t>(static_cast<unsigned char>(ch));
    }

    void integer(std::u16string& out, const Spec& spec, const FormatArgument& a, bool isSigned) {
        if (a.kind() != Kind::Signed && a.kind() != Kind::Unsigned)
            formatFault(format_,
                        "%" + std::string(1, static_cast<char>(spec.conversion)) + " needs an integer");
        // The value is narrowed by a cast to the size the length modifier names and always printed
        // as long long, so the C library gets a matching type. So %hhd of 300 gives 44, and %u of
        // -1 gives 4294967295.
        char conversion = static_cast<char>(spec.conversion);
        const std::string& l = spec.length;
        // No length, or any string not listed, including "h" and "hh", counts as not wide; wide
        // values are printed at their full 64 bits.
        bool wide = l == "l" || l == "ll" || l == "q" || l == "z" || l == "t" || l == "j" || l == "L";
        if (isSigned) {
            long long v = a.asSigned();
            if (l == "hh")
                v = static_cast<signed char>(v);
            else if (l == "h")
                v = static_cast<short>(v);
            else if (!wide)
                v = static_cast<int>(v);
            printf(out, spec, "ll", conversion, v);
        } else {
            unsigned long long v = a.asUnsigned();
            if (l == "hh")
                v = static_cast<unsigned char>(v);
            else if (l == "h")
                v = static_cast<unsigned short>(v);
            else if (!wide)
                v = static_cast<unsigned>(v);
            printf(out, spec, "ll", conversion, v);
        }
    }

    void character(std::u16string& out, const Spec& spec, const FormatArgument& a) {
        if (a.kind() != Kind::Signed && a.kind() != Kind::Unsigned)
            formatFault(format_, "%c needs an integer");
        // %c keeps only the low byte, read as Latin-1, so 0x141 prints 'A'; %C keeps the low 16
        // bits as one UTF-16 unit.
        char16_t c = spec.conversion == u'c'
                         ? static_cast<char16_t>(static_cast<unsigned char>(a.asUnsigned()))
                         : static_cast<char16_t>(a.asUnsigned());
        Spec noPrecision = spec;
        // Precision is cleared so pad cannot cut the character away, as "%.0c" otherwise would.
        noPrecision.precision = -1;
        pad(out, noPrecision, std::u16string(1, c));
    }

    // Integers are converted to double, so %f of 3 prints "3.000000".
    void real(std::u16string& out, const Spec& spec, const FormatArgument& a) {
        double v;
        switch (a.kind()) {
        case Kind::Real:
            v = a.real();
            break;
        case Kind::Signed:
            v = static_cast<double>(a.asSigned());
            break;
        case Kind::Unsigned:
            v = static_cast<double>(a.asUnsigned());
            break;
        default:
            formatFault(format_, "a floating-point conversion needs a number");
        }
        // The value is always a double here, so no length modifier is passed.
        printf(out, spec, "", static_cast<char>(spec.conversion), v);
    }

    void pointer(std::u16string& out, const Spec& spec, const FormatArgument& a) {
        const void* p;
        switch (a.kind()) {
        case Kind::Object:
            p = a.object();
            break;
        case Kind::Pointer:
            p = a.pointer();
            break;
        default:
            formatFault(format_, "%p needs a pointer");
        }
        Spec s = spec;
        // Precision is dropped for %p, and the address text is whatever the C library prints for
        // %p.
        s.precision = -1;
        printf(out, s, "", 'p', p);
    }

    std::u16string_view format_;
    std::span<const FormatArgument> args_;
    std::size_t pos_ = 0;
    std::size_t next_ = 0;
};

} // namespace

// Each call builds a new Formatter, so the sequential counter starts at the first argument again.
std::u16string formatText(std::u16string_view format, std::span<const FormatArgument> args) {
    return Formatter(format, args).run();
}

} // namespace ns
