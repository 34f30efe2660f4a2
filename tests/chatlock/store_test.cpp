// The chat-lock store, run inside a messenger process so that its files land in that copy's
// Documents folder, and the PIN's stored form.
#include "chatlock_device.h"

#include "chatlock/chat_lock_store.h"
#include "chatlock/pin_hash.h"
#include "chatlock/pin_retry_rule.h"
#include "common/salted_secret.h"
#include "foundation/ns.h"

#include <gmock/gmock.h>
#include <sodium.h>

#include <cstring>

namespace brimolt::chatlock::testing {
namespace {

// A plain four-digit form matches only the same digits. Other plain text, five digits and the
// empty string match nothing. A salted form matches its PIN only, and never the salted text typed
// as it is.
TEST(PinHash, StoredFormsMatchOnlyTheirPin) {
    std::string hashed = *saltSecret("2468");
    struct Case {
        std::string stored, typed;
        bool matches;
    } cases[] = {
        {"1234", "1234", true},    {"1234", "1235", false}, {"0000", "0000", true},
        {"12345", "12345", false}, {"12a4", "12a4", false}, {"", "", false},
        {hashed, "2468", true},    {hashed, "2469", false}, {hashed, hashed, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(pinMatchesStored(c.stored, c.typed), c.matches) << c.stored << " / " << c.typed;
}

// The salted form of a PIN made with the given cost.
std::string hashedWithCost(const char* pin, unsigned long long passes, std::size_t memoryBytes) {
    // Sized for the largest string the library writes, including its terminating NUL.
    char out[crypto_pwhash_argon2id_STRBYTES];
    // sodium_init answers 0, or 1 when already set up, and -1 on failure. Hashing needs it to have
    // succeeded.
    EXPECT_EQ(sodium_init() >= 0, true);
    // passes is the operations limit, and memoryBytes is the memory limit in bytes.
    EXPECT_EQ(crypto_pwhash_argon2id_str(out, pin, std::strlen(pin), passes, memoryBytes), 0);
    return out;
}

// Replaces the first occurrence of `from`. Its absence is reported as a test failure.
std::string withParameter(std::string stored, const std::string& from, const std::string& to) {
    std::size_t at = stored.find(from);
    EXPECT_NE(at, std::string::npos) << stored;
    return stored.replace(at, from.size(), to);
}

// The lock's own cost is m=65536 KiB (64 MiB), t=2, p=1. A form is usable only when it asks no
// more than that: 1 pass at 8 MiB is usable, 3 passes at 64 MiB or 1 pass at 128 MiB are not. The
// edited forms also change the hash, but they must be refused on their cost alone.
TEST(PinHash, AStoredFormAskingMoreWorkThanTheLocksOwnIsNoPin) {
    constexpr std::size_t kMiB = 1024 * 1024;
    const std::string own = *saltSecret("2468");
    ASSERT_NE(own.find("$m=65536,t=2,p=1$"), std::string::npos) << own;
    struct Case {
        const char* what;
        std::string stored;
        bool usable;
    } cases[] = {
        {"the lock's own", own, true},
        {"cheaper", hashedWithCost("2468", 1, 8 * kMiB), true},
        {"one pass more", hashedWithCost("2468", 3, 64 * kMiB), false},
        {"twice the memory", hashedWithCost("2468", 1, 128 * kMiB), false},
        // Costs no check could afford: refused before any hashing.
        {"sixty passes", withParameter(own, "t=2,", "t=60,"), false},
        {"two lanes", withParameter(own, "p=1$", "p=2$"), false},
        {"four GiB", withParameter(own, "m=65536,", "m=4194304,"), false},
        {"passes past 32 bits", withParameter(own, "t=2,", "t=4294967296,"), false},
        {"no passes", withParameter(own, "t=2,", "t=,"), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(isUsableStoredPin(c.stored), c.usable) << c.stored;
        // Matching and usability agree on each form.
        EXPECT_EQ(pinMatchesStored(c.stored, "2468"), c.usable) << c.stored;
        // A wrong PIN never matches, whatever the cost.
        EXPECT_FALSE(pinMatchesStored(c.stored, "2469"));
    }
}

TEST(PinHash, EachHashingTakesANewSaltAndIsNeverFourDigits) {
    std::string first = *saltSecret("0000"), second = *saltSecret("0000");
    // The same PIN hashed twice must differ, because each hashing takes its own salt.
    EXPECT_NE(first, second);
    // A salted form must never look like the plain four-digit form, or it would be compared as
    // typed digits.
    EXPECT_FALSE(isFourDigits(first));
    EXPECT_TRUE(pinMatchesStored(first, "0000"));
    EXPECT_TRUE(pinMatchesStored(second, "0000"));
}

// Two copies are installed so a test can show that one copy's files are not the other's. Each test
// launches the copies it needs.
class StoreTest : public ::testing::Test {
  protected:
    StoreTest() {
        dev.installMessenger(kCopy0);
        dev.installMessenger(kCopy1);
    }
    bool lockedIn(sim::Process& p, const char* name) {
        bool locked = false;
        // Runs in the process because the store finds its files through the running copy.
        runIn(p, [&] { locked = store::isChatLocked(ns::str(name)); });
        return locked;
    }
    ChatLockDevice dev;
};

TEST_F(StoreTest, NamesAreComparedWholeAndWithCase) {
    // "Bob " ends with a space, so only "Bob " with that space matches.
    dev.writeLockedChats({"Alice", "Bob "});
    sim::Process& p = dev.launch();
    struct Case {
        const char* name;
        bool locked;
    } cases[] = {{"Alice", true}, {"alice", false}, {"Alice ", false},
                 {"Bob", false},  {"Bob ", true},   {"", false}};
    for (const Case& c : cases)
        EXPECT_EQ(lockedIn(p, c.name), c.locked) << '"' << c.name << '"';
}

// The file changes under the same running process, so each check reads the file again. The last
// case shows that an integer entry does not stop "Alice" beside it from matching.
TEST_F(StoreTest, AListThatIsNoArrayLocksNothing) {
    sim::Process& p = dev.launch();
    EXPECT_FALSE(lockedIn(p, "Alice")) << "no list file";
    dev.writeFile(dev.listFile(), "<plist><dict><key>Alice</key><string>Alice</string></dict></plist>");
    EXPECT_FALSE(lockedIn(p, "Alice"));
    dev.writeFile(dev.listFile(), "not a property list");
    EXPECT_FALSE(lockedIn(p, "Alice"));
    dev.writeFile(dev.listFile(), "<plist><array><integer>7</integer><string>Alice</string></array></plist>");
    EXPECT_TRUE(lockedIn(p, "Alice")) << "a stray entry does not hide the names beside it";
}

TEST_F(StoreTest, EachCopyHasItsOwnFiles) {
    // Only the second copy gets a list.
    dev.writeLockedChats({"Alice"}, kCopy1);
    sim::Process& first = dev.launch(kCopy0);
    sim::Process& second = dev.launch(kCopy1);
    EXPECT_FALSE(lockedIn(first, "Alice"));
    EXPECT_TRUE(lockedIn(second, "Alice"));
    // Storing the PIN in the first copy writes only that copy's PIN file.
    runIn(first, [] { store::storePin(ns::str("1111")); });
    EXPECT_TRUE(dev.storedPin(kCopy0).has_value());
    EXPECT_FALSE(dev.exists(dev.pinFile(kCopy1)));
}

TEST_F(StoreTest, StoringThePinKeepsTheFilesOtherKeysAndNeverTheDigits) {
    dev.writeFile(dev.pinFile(), "<plist><dict><key>lockChatBRTPass</key><string>1234</string>"
                                 "<key>note</key><string>kept</string></dict></plist>");
    sim::Process& p = dev.launch();
    bool oldAccepted = false, newAccepted = false, oldAfter = true;
    runIn(p, [&] {
        oldAccepted = store::storedPinMatches(ns::str("1234"));
        store::storePin(ns::str("9876"));
        newAccepted = store::storedPinMatches(ns::str("9876"));
        oldAfter = store::storedPinMatches(ns::str("1234"));
    });
    EXPECT_TRUE(oldAccepted);
    EXPECT_TRUE(newAccepted);
    EXPECT_FALSE(oldAfter);
    std::string file = dev.device().readFile(dev.pinFile());
    EXPECT_THAT(file, ::testing::HasSubstr("<string>kept</string>"));
    // The new PIN is stored salted, so its digits do not appear in the file.
    EXPECT_THAT(file, ::testing::Not(::testing::HasSubstr("9876")));
}

// All cases share one process and write their file before the check. The "no file" case must come
// first, since each later case leaves its file behind.
TEST_F(StoreTest, APinFileWithoutAUsableValueHoldsNoPin) {
    sim::Process& p = dev.launch();
    const std::string salted = *saltSecret("1234");
    auto file = [](const std::string& value) {
        return "<plist><dict><key>note</key><string>kept</string><key>lockChatBRTPass</key>" + value +
               "</dict></plist>";
    };
    struct Case {
        const char* what;
        std::optional<std::string> file; // nullopt: no file
        bool stored;
    } cases[] = {
        {"no file", std::nullopt, false},
        {"not a dictionary", "<plist><array><string>1234</string></array></plist>", false},
        {"no key", "<plist><dict><key>other</key><string>1234</string></dict></plist>", false},
        {"a number", file("<integer>1234</integer>"), false},
        {"five digits", file("<string>12345</string>"), false},
        {"neither digits nor a salted form", file("<string>$argon2id$garbage</string>"), false},
        {"a salted form asking too much",
         file("<string>" + withParameter(salted, "t=2,", "t=60,") + "</string>"), false},
        {"four digits as typed", file("<string>1234</string>"), true},
        {"the salted form", file("<string>" + salted + "</string>"), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.file)
            dev.writeFile(dev.pinFile(), *c.file);
        // Starts opposite to the expected value, so a check that never ran fails.
        bool stored = !c.stored, matches = !c.stored;
        runIn(p, [&] {
            stored = store::pinStored();
            matches = store::storedPinMatches(ns::str("1234"));
        });
        EXPECT_EQ(stored, c.stored);
        EXPECT_EQ(matches, c.stored);
    }
    // A file that is no dictionary is replaced by one holding only the PIN.
    dev.writeFile(dev.pinFile(), "<plist><array/></plist>");
    runIn(p, [] { store::storePin(ns::str("4321")); });
    ASSERT_TRUE(dev.storedPin().has_value());
    EXPECT_TRUE(pinMatchesStored(*dev.storedPin(), "4321"));
}

// Each showing allows kTriesPerShowing wrong PINs; each wrong PIN lowers the count by one.
TEST(PinRetryRule, TheWrongPinCountStopsAtZero) {
    PinRetryRule rule;
    rule.startShowing();
    for (std::uint32_t i = 0; i < PinRetryRule::kTriesPerShowing; ++i) {
        EXPECT_TRUE(rule.userCanRetry());
        rule.wrongPin();
    }
    EXPECT_FALSE(rule.userCanRetry());
    // A wrong PIN judged once no try is left (two prompts sharing the count) leaves it at zero,
    // where a count that wrapped round would allow tries without end.
    rule.wrongPin();
    // The count stays at zero instead of wrapping round to its largest value.
    EXPECT_EQ(rule.chatLockRetryCounter, 0u);
    EXPECT_FALSE(rule.userCanRetry());
}

} // namespace
} // namespace brimolt::chatlock::testing
