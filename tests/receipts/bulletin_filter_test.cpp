// hushmark in SpringBoard: the repeat filter of the messenger's bulletins, its record file
// and the badge it clears.
#include "hushmark_device.h"

#include "foundation/ns.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace receipts_test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::SizeIs;

constexpr const char* kBanner = springboard::kBannerController;
constexpr const char* kLockScreen = springboard::kLockScreenListController;

// A publisher bulletin identifier as the messenger makes them: 46 characters.
std::string bulletinID(const std::string& messageId) {
    // The 26-character prefix plus a 20-character message id gives the messenger's 46 characters.
    return "net.whatsapp.WhatsApp-3EB0" + messageId;
}
std::string keyOf(const std::string& id) {
    // Only called with identifiers of at least 21 characters. For a 46-character identifier,
    // substr(25) leaves the prefix's last character followed by the 20 of the message id.
    return id.substr(id.size() - 21);
}

// SpringBoard with hushmark loaded and readMark on; net.whatsapp.WhatsApp installed (its icon
// is on the home screen) with a badge.
class BulletinFilter : public ::testing::Test {
  protected:
    // readMark is written before the respring, so the newly started hushmark loads with the switch
    // on. The badge is set afterwards on the running SpringBoard.
    void SetUp() override {
        d.setReadMark(true);
        d.installCopy(kCopy0, "2.11.14");
        sb = d.respring();
        ASSERT_TRUE(springboard::setIconBadge(d.device(), kCopy0, "3"));
    }
    std::optional<std::string> badge(const char* bundleId) {
        return springboard::iconBadge(d.device(), bundleId);
    }

    HushmarkDevice d;
    sim::Process* sb = nullptr;
};

TEST_F(BulletinFilter, ReadMarkOffShowsEverythingAndTouchesNothing) {
    // Writing the file alone leaves the loaded switch on. The post makes hushmark read it again.
    d.setReadMark(false);
    d.postChange();
    const std::string id = bulletinID("00000000000000000001");
    d.deliverBulletin(kCopy0, id);
    d.deliverBulletin(kCopy0, id);
    EXPECT_THAT(d.shown(kBanner), ElementsAre(id, id));
    EXPECT_THAT(d.shown(kLockScreen), ElementsAre(id, id));
    // With the switch off, no file is created, nothing is logged, and the badge stays at 3.
    EXPECT_FALSE(d.exists(kRecordFile));
    EXPECT_THAT(d.filterLog(), IsEmpty());
    EXPECT_EQ(badge(kCopy0), "3");
}

TEST_F(BulletinFilter, OtherSectionsPassWithoutALookUp) {
    const std::string id = "com.apple.MobileSMS-000000000000000000000001";
    // A lower-case name, the suffix 6, a trailing space and other apps are not looked up. All
    // eight deliveries pass, and nothing is recorded or logged.
    for (const char* section : {"com.apple.MobileSMS", "net.whatsapp.whatsapp", "net.whatsapp.WhatsApp6",
                                "net.whatsapp.WhatsApp "}) {
        d.deliverBulletin(section, id);
        d.deliverBulletin(section, id);
    }
    EXPECT_THAT(d.shown(kBanner), SizeIs(8));
    EXPECT_THAT(d.shown(kLockScreen), SizeIs(8));
    EXPECT_FALSE(d.exists(kRecordFile));
    EXPECT_THAT(d.filterLog(), IsEmpty());
}

TEST_F(BulletinFilter, RecordsNewKeysAndDropsRepeatsInAnyLetterCase) {
    // The key is the last 21 characters: the letters AbCdEfGhIjKlMnOpQrStU.
    const std::string first = "000000000AbCdEfGhIjKlMnOpQrStU"; // 30 characters
    ASSERT_EQ(first.size(), 30u);
    d.deliverBulletin(kCopy0, first, {kBanner});
    EXPECT_THAT(d.shown(kBanner), ElementsAre(first));
    // Created holding the key alone; nothing logged.
    EXPECT_EQ(d.readFile(kRecordFile), keyOf(first));
    EXPECT_THAT(d.filterLog(), IsEmpty());

    const std::string second = bulletinID("00000000000000000002");
    d.deliverBulletin("net.whatsapp.WhatsApp4", second, {kBanner});
    EXPECT_THAT(d.shown(kBanner), ElementsAre(first, second));
    EXPECT_THAT(d.filterLog(), ElementsAre("**************Found: No"));
    // Once the file exists, each new key is looked up, logged as not found, and appended as
    // "\r\n", key, "\r\n".
    EXPECT_EQ(d.readFile(kRecordFile), keyOf(first) + "\r\n" + keyOf(second) + "\r\n");

    // The first key in other letter case, from another copy: a repeat.
    std::string lower = "xyz" + keyOf(first);
    for (char& c : lower)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    // The lower-cased copy's last 21 characters match the first key apart from case. It is found
    // and dropped, the first copy's badge is cleared, and the file stays unchanged.
    d.deliverBulletin("net.whatsapp.WhatsApp1", lower, {kBanner});
    EXPECT_THAT(d.shown(kBanner), ElementsAre(first, second));
    EXPECT_THAT(d.filterLog(), ElementsAre("**************Found: No", "**************Found: Yes"));
    EXPECT_EQ(badge(kCopy0), "");
    EXPECT_EQ(d.readFile(kRecordFile), keyOf(first) + "\r\n" + keyOf(second) + "\r\n");

    // A third key: framed by line breaks, two between it and the one before.
    const std::string third = bulletinID("00000000000000000003");
    d.deliverBulletin(kCopy0, third, {kBanner});
    EXPECT_EQ(d.readFile(kRecordFile),
              keyOf(first) + "\r\n" + keyOf(second) + "\r\n" + "\r\n" + keyOf(third) + "\r\n");
    EXPECT_TRUE(sb->isRunning());
}

TEST_F(BulletinFilter, TheBannerShowsANewBulletinAndTheLockScreenDropsIt) {
    const std::string id = bulletinID("00000000000000000004");
    // The banner sees the bulletin first and records its key without a lookup. The lock screen's
    // lookup then finds that key, logs Yes, drops the bulletin and clears the badge.
    d.deliverBulletin(kCopy0, id, {kBanner, kLockScreen});
    EXPECT_THAT(d.shown(kBanner), ElementsAre(id));
    EXPECT_THAT(d.shown(kLockScreen), IsEmpty());
    EXPECT_THAT(d.filterLog(), ElementsAre("**************Found: Yes"));
    EXPECT_EQ(badge(kCopy0), "");
    EXPECT_EQ(d.readFile(kRecordFile), keyOf(id));
}

TEST_F(BulletinFilter, TheBadgeClearedIsAlwaysThatOfTheFirstCopy) {
    d.installCopy("net.whatsapp.WhatsApp3", "2.11.14");
    // The rescan lets SpringBoard give the new copy an icon whose badge can be set.
    d.device().rescanApplications();
    ASSERT_TRUE(springboard::setIconBadge(d.device(), "net.whatsapp.WhatsApp3", "2"));
    const std::string id = bulletinID("00000000000000000005");
    d.deliverBulletin("net.whatsapp.WhatsApp3", id, {kBanner});
    d.deliverBulletin("net.whatsapp.WhatsApp3", id, {kBanner});
    EXPECT_THAT(d.shown(kBanner), ElementsAre(id));
    // A repeat from copy 3 clears the badge of kCopy0, while copy 3's own badge stays at 2.
    EXPECT_EQ(badge(kCopy0), "");
    EXPECT_EQ(badge("net.whatsapp.WhatsApp3"), "2");
}

TEST(BulletinFilterWithoutTheFirstCopy, DropsTheRepeatAndChangesNoBadge) {
    HushmarkDevice d;
    d.setReadMark(true);
    d.installCopy("net.whatsapp.WhatsApp3", "2.11.14");
    sim::Process* sb = d.respring();
    // Without kCopy0 installed there is no badge to clear. The repeat is still dropped, and
    // SpringBoard keeps running.
    ASSERT_EQ(springboard::iconBadge(d.device(), kCopy0), std::nullopt);
    ASSERT_TRUE(springboard::setIconBadge(d.device(), "net.whatsapp.WhatsApp3", "2"));
    const std::string id = bulletinID("00000000000000000006");
    d.deliverBulletin("net.whatsapp.WhatsApp3", id, {kBanner});
    d.deliverBulletin("net.whatsapp.WhatsApp3", id, {kBanner});
    EXPECT_THAT(d.shown(kBanner), ElementsAre(id));
    EXPECT_THAT(d.filterLog(), ElementsAre("**************Found: Yes"));
    EXPECT_EQ(springboard::iconBadge(d.device(), "net.whatsapp.WhatsApp3"), "2");
    EXPECT_TRUE(sb->isRunning());
}

TEST_F(BulletinFilter, IdentifiersShorterThanAKeyPassUnrecorded) {
    struct Case {
        const char* what;
        std::string id;
        bool recorded;
    } cases[] = {
        {"empty", "", false},
        {"20 characters", std::string(20, 'a'), false},
        {"21 characters: the whole identifier is the key", "0123456789ABCDEFGHIJK", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        d.remove(kRecordFile);
        std::size_t before = d.shown(kBanner).size();
        d.deliverBulletin(kCopy0, c.id, {kBanner});
        d.deliverBulletin(kCopy0, c.id, {kBanner});
        // A 21-character identifier is recorded and its repeat dropped, so one more is shown.
        // Shorter identifiers are neither recorded nor filtered, so both are shown.
        EXPECT_EQ(d.shown(kBanner).size(), before + (c.recorded ? 1 : 2));
        EXPECT_EQ(d.exists(kRecordFile), c.recorded);
        if (c.recorded) {
            EXPECT_EQ(d.readFile(kRecordFile), c.id);
        }
    }
    EXPECT_TRUE(sb->isRunning());
}

TEST_F(BulletinFilter, ABulletinWithoutIdentifierPasses) {
    // The request gets a section but no identifier and is handed straight to the banner
    // controller. run returns false if SpringBoard crashes.
    bool ran = sb->run([] {
        objc::Ref<> request = objc::send<objc::Ref<>>(
            objc::send<objc::Ref<>>(objc::objc_getClass("BBBulletinRequest"), OBJC_SEL("alloc")),
            OBJC_SEL("init"));
        objc::send<void>(request, OBJC_SEL("setSection:"), ns::str(kCopy0));
        objc::Ref<> banner =
            objc::send<objc::Ref<>>(objc::objc_getClass(kBanner), OBJC_SEL("sharedInstance"));
        objc::Ref<> observer = objc::send<objc::Ref<>>(banner, OBJC_SEL("bulletinObserver"));
        objc::NSUInteger feed = objc::send<objc::NSUInteger>(banner, OBJC_SEL("bulletinFeed"));
        objc::send<void>(banner, OBJC_SEL("observer:addBulletin:forFeed:"), observer.get(), request.get(),
                         feed);
    });
    EXPECT_TRUE(ran) << sb->crashReason();
    EXPECT_THAT(d.shown(kBanner), SizeIs(1));
    EXPECT_FALSE(d.exists(kRecordFile));
    EXPECT_THAT(d.filterLog(), IsEmpty());
}

TEST_F(BulletinFilter, AKeyCutInsideASurrogatePairKeepsTheWholeCharacter) {
    // Ten characters, U+1F600 (two UTF-16 units) and twenty more: the last 21 units would
    // begin with the pair's second half.
    const std::string id = "0123456789\xF0\x9F\x98\x80" + std::string(20, 'a');
    // The key keeps the whole character: the pair plus 20 letters, 22 UTF-16 units instead of 21.
    const std::string key = "\xF0\x9F\x98\x80" + std::string(20, 'a');
    d.deliverBulletin(kCopy0, id, {kBanner});
    EXPECT_EQ(d.readFile(kRecordFile), key);
    // The extra leading "X" leaves the tail unchanged, so the same key is found and the bulletin
    // dropped.
    d.deliverBulletin(kCopy0, "X" + id, {kBanner});
    EXPECT_THAT(d.shown(kBanner), ElementsAre(id));
    EXPECT_THAT(d.filterLog(), ElementsAre("**************Found: Yes"));

    // Behind a recorded key, the next one is still found and appended whole.
    const std::string other = "ZZZZZZZZZZ\xF0\x9F\x98\x80" + std::string(20, 'b');
    d.deliverBulletin(kCopy0, other, {kBanner});
    // The second key is cut the same way and appended whole after the first.
    EXPECT_EQ(d.readFile(kRecordFile), key + "\r\n\xF0\x9F\x98\x80" + std::string(20, 'b') + "\r\n");
    d.deliverBulletin(kCopy0, other, {kBanner});
    EXPECT_THAT(d.shown(kBanner), ElementsAre(id, other));
}

TEST_F(BulletinFilter, ARecordThatIsNotUtf8IsStillSearchedAndOnlyGrows) {
    const std::string recorded = bulletinID("00000000000000000007");
    const std::string afterDamage = bulletinID("00000000000000000008");
    // The record holds two valid keys, bytes that are not UTF-8 between them, and a truncated
    // sequence at the end.
    const std::string damaged =
        keyOf(recorded) + "\r\n\xFF\xFE\x80 broken \xC3\r\n" + keyOf(afterDamage) + "\r\n\xE2\x82";
    d.writeFile(kRecordFile, damaged);

    d.deliverBulletin(kCopy0, recorded, {kBanner});
    d.deliverBulletin(kCopy0, afterDamage, {kBanner});
    // Both keys are still found across the damaged bytes, so both bulletins are dropped and the
    // badge is cleared.
    EXPECT_THAT(d.shown(kBanner), IsEmpty());
    EXPECT_EQ(badge(kCopy0), "");

    const std::string fresh = bulletinID("00000000000000000009");
    d.deliverBulletin(kCopy0, fresh, {kBanner});
    EXPECT_THAT(d.shown(kBanner), ElementsAre(fresh));
    EXPECT_THAT(d.filterLog(), ElementsAre("**************Found: Yes", "**************Found: Yes",
                                           "**************Found: No"));
    // A new key is appended after the damaged bytes, which are kept as they were, so the file only
    // grows.
    EXPECT_EQ(d.readFile(kRecordFile), damaged + "\r\n" + keyOf(fresh) + "\r\n");
    d.deliverBulletin(kCopy0, fresh, {kBanner});
    EXPECT_THAT(d.shown(kBanner), ElementsAre(fresh));
    EXPECT_TRUE(sb->isRunning());
}

} // namespace
} // namespace receipts_test

namespace receipts_test {
namespace {

// Every device: 32- and 64-bit processors, and iOS 6, whose SpringBoard has no lock-screen list.
TEST(BulletinFilterOnEveryDevice, ShowsANewBulletinOnceAndDropsItsRepeat) {
    // Each profile gets its own device and its own newly started SpringBoard. The same single
    // delivery and repeat must give one banner, an empty lock-screen list, one recorded key and a
    // cleared badge.
    for (const sim::DeviceProfile& profile : sim::allProfiles()) {
        SCOPED_TRACE(profile.key);
        HushmarkDevice d(profile);
        d.setReadMark(true);
        d.installCopy(kCopy0, "2.11.8");
        sim::Process* sb = d.respring();
        ASSERT_TRUE(springboard::setIconBadge(d.device(), kCopy0, "1"));
        const std::string id = bulletinID("00000000000000000011");
        d.deliverBulletin(kCopy0, id);
        d.deliverBulletin(kCopy0, id);
        EXPECT_THAT(d.shown(kBanner), ElementsAre(id));
        EXPECT_THAT(d.shown(kLockScreen), IsEmpty());
        EXPECT_EQ(d.readFile(kRecordFile), keyOf(id));
        EXPECT_EQ(springboard::iconBadge(d.device(), kCopy0), "");
        EXPECT_TRUE(sb->isRunning()) << sb->crashReason();
    }
}

} // namespace
} // namespace receipts_test
