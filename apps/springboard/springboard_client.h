#pragma once
// Talking to SpringBoard from outside it: from a messenger process, from tests and from the
// simulator. Every call runs inside SpringBoard's process (a nested run), makes the objects
// it passes in SpringBoard's runtime and goes through SpringBoard's classes, so libraries
// loaded into SpringBoard see the calls as they would on the device. Calls answer
// false / nothing when SpringBoard is not running (or crashed during the call).
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace sim {
class Device;
struct DeviceProfile;
} // namespace sim

namespace springboard {

// What a bulletin request carries.
struct Bulletin {
    std::string section;             // the posting app's bundle identifier
    std::string publisherBulletinID; // the poster's identifier of this bulletin
    std::string title;
    std::string message;
    bool withoutPublisherBulletinID = false; // the identifier is nil, not merely empty
    friend bool operator==(const Bulletin&, const Bulletin&) = default;
};

// The bulletin observers: the notification centre's list, the banner, and (iOS 7 only) the
// lock screen's list.
inline constexpr const char* kObserverViewController = "SBBulletinObserverViewController";
inline constexpr const char* kBannerController = "SBBulletinBannerController";
inline constexpr const char* kLockScreenListController = "SBLockScreenNotificationListController";

// The order in which a new bulletin reaches the observers: the banner, then on iOS 7 the
// lock screen's list.
std::vector<std::string> defaultObserverOrder(const sim::DeviceProfile& profile);

// Delivers one bulletin request to the named observers in the given order (each with
// observer:addBulletin:forFeed:); names of observers this SpringBoard lacks are skipped.
bool deliverBulletin(sim::Device& device, const Bulletin& bulletin,
                     const std::vector<std::string>& observerOrder);
// ... in the default order.
bool deliverBulletin(sim::Device& device, const Bulletin& bulletin);

// Whether this SpringBoard has the observer (iOS 6 has no lock-screen list).
bool hasBulletinObserver(sim::Device& device, std::string_view observerClass);

// What an observer has shown, oldest first (empty when it does not exist).
std::vector<Bulletin> shownBulletins(sim::Device& device, std::string_view observerClass);

// The badge of an app's home-screen icon: nothing when the app has no icon (not installed),
// "" when the icon has no badge.
std::optional<std::string> iconBadge(sim::Device& device, std::string_view bundleIdentifier);
// Sets the badge ("" clears it); false when there is no icon.
bool setIconBadge(sim::Device& device, std::string_view bundleIdentifier, std::string_view badge);
// Adds one to a numeric badge (an empty badge counts as 0); false when there is no icon.
bool bumpIconBadge(sim::Device& device, std::string_view bundleIdentifier);

} // namespace springboard
