// The chat-lock store, run inside a messenger process so that its files land in that copy's
// Documents folder, and the PIN's stored form.
#include "chatlock_device.h"

#include "chatlock/chat_lock_store.h"
#include "chatlock/pin_hash.h"
#include "foundation/ns.h"

#include <gmock/gmock.h>

namespace brimolt::chatlock::testing {
namespace {

TEST(PinHash, StoredFormsMatchOnlyTheirPin) {
    std::string hashed = *hashPin("2468");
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

TEST(PinHash, EachHashingTakesANewSaltAndIsNeverFourDigits) {
    std::string first = *hashPin("0000"), second = *hashPin("0000");
    EXPECT_NE(first, second);
    EXPECT_FALSE(isFourDigits(first));
    EXPECT_TRUE(pinMatchesStored(first, "0000"));
    EXPECT_TRUE(pinMatchesStored(second, "0000"));
}

class StoreTest : public ::testing::Test {
  protected:
    StoreTest() {
        dev.installMessenger(kCopy0);
        dev.installMessenger(kCopy1);
    }
    bool lockedIn(sim::Process& p, const char* name) {
        bool locked = false;
        runIn(p, [&] { locked = store::isChatLocked(ns::str(name)); });
        return locked;
    }
    ChatLockDevice dev;
};

TEST_F(StoreTest, NamesAreComparedWholeAndWithCase) {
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
    dev.writeLockedChats({"Alice"}, kCopy1);
    sim::Process& first = dev.launch(kCopy0);
    sim::Process& second = dev.launch(kCopy1);
    EXPECT_FALSE(lockedIn(first, "Alice"));
    EXPECT_TRUE(lockedIn(second, "Alice"));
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
    EXPECT_THAT(file, ::testing::Not(::testing::HasSubstr("9876")));
}

TEST_F(StoreTest, APinFileWithoutAUsableValueMatchesNothing) {
    sim::Process& p = dev.launch();
    struct Case {
        const char* what;
        const char* file; // nullptr: no file
        bool readable;
    } cases[] = {
        {"no file", nullptr, false},
        {"not a dictionary", "<plist><array><string>1234</string></array></plist>", false},
        {"no key", "<plist><dict><key>other</key><string>1234</string></dict></plist>", true},
        {"a number", "<plist><dict><key>lockChatBRTPass</key><integer>1234</integer></dict></plist>", true},
    };
    for (const Case& c : cases) {
        if (c.file)
            dev.writeFile(dev.pinFile(), c.file);
        bool readable = true, matches = true;
        runIn(p, [&] {
            readable = store::pinFileReadable();
            matches = store::storedPinMatches(ns::str("1234"));
        });
        EXPECT_EQ(readable, c.readable) << c.what;
        EXPECT_FALSE(matches) << c.what;
    }
    // A file that is no dictionary is replaced by one holding only the PIN.
    dev.writeFile(dev.pinFile(), "<plist><array/></plist>");
    runIn(p, [] { store::storePin(ns::str("4321")); });
    ASSERT_TRUE(dev.storedPin().has_value());
    EXPECT_TRUE(pinMatchesStored(*dev.storedPin(), "4321"));
}

} // namespace
} // namespace brimolt::chatlock::testing
