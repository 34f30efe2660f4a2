// The launch password's stored form: the salted hash the Settings pane writes, and a password
// stored as typed by earlier versions of the pane.
#include "common/salted_secret.h"
#include "theme/stored_password.h"

#include <gtest/gtest.h>
#include <sodium.h>

#include <cstring>

namespace brimolt::theme {
namespace {

std::string salted(std::string_view password) {
    std::optional<std::string> stored = saltSecret(password);
    if (!stored)
        ADD_FAILURE() << "no salted form of \"" << password << "\"";
    return stored.value_or("");
}

TEST(StoredPassword, TheSaltedFormAcceptsExactlyItsPassword) {
    const std::string stored = salted("Tr0ub4dor&3");
    EXPECT_TRUE(isSaltedSecret(stored));
    EXPECT_EQ(stored.find("Tr0ub4dor&3"), std::string::npos) << "the password shows in its stored form";
    EXPECT_TRUE(storedPasswordMatches(stored, "Tr0ub4dor&3"));
    for (const char* other : {"tr0ub4dor&3", "Tr0ub4dor&", "Tr0ub4dor&33", "", stored.c_str()}) {
        SCOPED_TRACE(other);
        EXPECT_FALSE(storedPasswordMatches(stored, other));
    }
}

TEST(StoredPassword, EachSaltingOfOnePasswordDiffersAndEachAcceptsIt) {
    const std::string first = salted("1234");
    const std::string second = salted("1234");
    EXPECT_NE(first, second);
    EXPECT_TRUE(storedPasswordMatches(first, "1234"));
    EXPECT_TRUE(storedPasswordMatches(second, "1234"));
}

TEST(StoredPassword, AnEmptyPasswordMatchesOnlyAnEmptyOneInEitherForm) {
    const std::string emptySalted = salted("");
    EXPECT_TRUE(storedPasswordMatches(emptySalted, ""));
    EXPECT_FALSE(storedPasswordMatches(emptySalted, " "));
    EXPECT_TRUE(storedPasswordMatches("", ""));
    EXPECT_FALSE(storedPasswordMatches("", "a"));
    EXPECT_FALSE(storedPasswordMatches("a", ""));
}

TEST(StoredPassword, AnythingButAWellFormedSaltedStringIsAPasswordAsTyped) {
    const std::string wellFormed = salted("pass");
    // The same string without its salt field.
    const std::size_t digestField = wellFormed.rfind('$');
    const std::string withoutSalt =
        wellFormed.substr(0, wellFormed.rfind('$', digestField - 1)) + wellFormed.substr(digestField);
    struct Case {
        std::string stored;
        std::string accepted; // the one text it accepts
    } cases[] = {
        {"Secret", "Secret"},
        {"1234", "1234"},
        {"pässwörd", "pässwörd"},
        {"$argon2id$", "$argon2id$"},
        {"$argon2id$v=19$m=65536,t=2,p=1$garbage", "$argon2id$v=19$m=65536,t=2,p=1$garbage"},
        {withoutSalt, withoutSalt},
        {wellFormed + std::string(1, '\0') + "x", wellFormed + std::string(1, '\0') + "x"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        EXPECT_FALSE(isSaltedSecret(c.stored));
        EXPECT_TRUE(storedPasswordMatches(c.stored, c.accepted));
        EXPECT_FALSE(storedPasswordMatches(c.stored, "pass"));
    }
    // Letter case counts for a password as typed too.
    EXPECT_FALSE(storedPasswordMatches("Secret", "secret"));
    EXPECT_FALSE(storedPasswordMatches("Secret", "Secret "));
}

// The salted form with the given cost, made as the pane makes its own.
std::string saltedWithCost(const char* password, unsigned long long passes, std::size_t memoryBytes) {
    char out[crypto_pwhash_argon2id_STRBYTES];
    EXPECT_GE(sodium_init(), 0);
    EXPECT_EQ(crypto_pwhash_argon2id_str(out, password, std::strlen(password), passes, memoryBytes), 0);
    return out;
}

std::string withParameter(std::string stored, const std::string& from, const std::string& to) {
    std::size_t at = stored.find(from);
    EXPECT_NE(at, std::string::npos) << stored;
    return stored.replace(at, from.size(), to);
}

// The cost of a check is read from the colour file: a salted value asking more than the pane
// writes matches nothing, not even its own password, and is not taken for a password as typed.
TEST(StoredPassword, ASaltedFormAskingMoreWorkThanThePanesMatchesNothing) {
    constexpr std::size_t kMiB = 1024 * 1024;
    const std::string own = salted("2718");
    ASSERT_NE(own.find("$m=65536,t=2,p=1$"), std::string::npos) << own;
    struct Case {
        const char* what;
        std::string stored;
        bool accepted;
    } cases[] = {
        {"the pane's own", own, true},
        {"cheaper", saltedWithCost("2718", 1, 8 * kMiB), true},
        {"one pass more", saltedWithCost("2718", 3, 64 * kMiB), false},
        {"twice the memory", saltedWithCost("2718", 1, 128 * kMiB), false},
        {"sixty passes", withParameter(own, "t=2,", "t=60,"), false},
        {"four GiB", withParameter(own, "m=65536,", "m=4194304,"), false},
        {"two lanes", withParameter(own, "p=1$", "p=2$"), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(storedPasswordMatches(c.stored, "2718"), c.accepted) << c.stored;
        EXPECT_FALSE(storedPasswordMatches(c.stored, c.stored)) << "taken for a password as typed";
    }
}

} // namespace
} // namespace brimolt::theme
