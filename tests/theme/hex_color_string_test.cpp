// Colours read from the colour picker's strings: the first character skipped, the rest read
// as the C library reads a base-16 unsigned long of the processor's width, the low 24 bits
// giving red, green and blue.
#include "theme/hex_color_string.h"

#include "foundation/ns.h"
#include "runtime/class_builder.h"
#include "uikit/ui_color.h"

#include <gtest/gtest.h>

#include <memory>

namespace brimolt::theme {
namespace {

using objc::Ref;

// A runtime with every framework installed, current while the object lives.
class RuntimeOf {
  public:
    explicit RuntimeOf(objc::Arch arch) : rt_(arch) {
        objc::installFrameworks(rt_);
        scope_ = std::make_unique<objc::RuntimeScope>(&rt_);
    }

  private:
    objc::Runtime rt_;
    std::unique_ptr<objc::RuntimeScope> scope_;
};

// The components a colour of these bytes has: each byte / 255 in single precision.
uikit::Rgba bytes(unsigned red, unsigned green, unsigned blue) {
    return {static_cast<float>(red) / 255.0f, static_cast<float>(green) / 255.0f,
            static_cast<float>(blue) / 255.0f, 1.0};
}

TEST(ColorFromHexString, ReadsTheDigitsAfterTheFirstCharacter) {
    struct Case {
        const char* text;
        uikit::Rgba color;
    } cases[] = {
        {"#FF8000", bytes(255, 128, 0)},
        {"#ff8000", bytes(255, 128, 0)},
        {"#000000", bytes(0, 0, 0)},
        {"#FFFFFF", bytes(255, 255, 255)},
        {"#abc", bytes(0, 10, 188)},
        {"#", bytes(0, 0, 0)},
        {"", bytes(0, 0, 0)},
        {"#zz1234", bytes(0, 0, 0)},          // no digits at all
        {"#12G456", bytes(0, 0, 0x12)},       // digits up to the first other character
        {"X123456", bytes(0x12, 0x34, 0x56)}, // the first character is skipped whatever it is
        {"\xC3\xA9"
         "123456",
         bytes(0x12, 0x34, 0x56)},                 // ... whole, when it is not ASCII
        {"# \t0x12ab34", bytes(0x12, 0xAB, 0x34)}, // white space and a 0x prefix
        {"#0xZZ", bytes(0, 0, 0)},                 // "0x" without a digit after it: the number 0
        {"#+102030", bytes(0x10, 0x20, 0x30)},
        {"#-1", bytes(255, 255, 255)}, // negated in unsigned arithmetic
        {"#-FF", bytes(255, 255, 1)},
        {"#12345678", bytes(0x34, 0x56, 0x78)},        // only the low 24 bits count
        {"#1234567890ABCDEF01", bytes(255, 255, 255)}, // too large for any width: the largest value
    };
    for (objc::Arch arch : {objc::Arch::armv7, objc::Arch::arm64}) {
        RuntimeOf runtime(arch);
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string("\"") + c.text + "\" on " +
                         (arch == objc::Arch::arm64 ? "arm64" : "armv7"));
            std::optional<uikit::Rgba> color = uikit::colorComponents(colorFromHexString(ns::str(c.text)));
            ASSERT_TRUE(color);
            EXPECT_EQ(*color, c.color);
        }
    }
}

TEST(ColorFromHexString, NineDigitsOverflowOnlyA32BitUnsignedLong) {
    {
        RuntimeOf runtime(objc::Arch::armv7);
        EXPECT_EQ(uikit::colorComponents(colorFromHexString(ns::str("#123456789"))), bytes(255, 255, 255));
    }
    {
        RuntimeOf runtime(objc::Arch::arm64);
        EXPECT_EQ(uikit::colorComponents(colorFromHexString(ns::str("#123456789"))), bytes(0x45, 0x67, 0x89));
    }
}

TEST(ColorFromHexString, AnythingButAStringIsNoColour) {
    RuntimeOf runtime(objc::Arch::arm64);
    EXPECT_FALSE(colorFromHexString(nullptr));
    EXPECT_FALSE(colorFromHexString(ns::num(0xFF8000)));
    EXPECT_FALSE(colorFromHexString(ns::num(true)));
    EXPECT_FALSE(colorFromHexString(ns::array({"#FF8000"})));
    EXPECT_FALSE(colorFromHexString(ns::dict({{"color", "#FF8000"}})));
}

} // namespace
} // namespace brimolt::theme
