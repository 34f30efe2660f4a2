/*
 * Lets code outside SpringBoard drive SpringBoard's bulletin and icon classes. Each call runs a
 * block inside the device's running SpringBoard process and reaches objects by class name through
 * the runtime. Bulletins are built as BBBulletinRequest objects and handed to each named observer
 * in turn. The shown lists and icon badges are read and written through the same classes. Values
 * gathered in the block are copied into plain C++ results, and a missing SpringBoard or class
 * gives false, an empty list or nullopt.
 */
#include "springboard_client.h"

#include "device/device.h"
#include "foundation/ns.h"

#include <charconv>

namespace springboard {

using namespace objc;

namespace {

// Runs work inside SpringBoard; false when SpringBoard is not running afterwards.
bool inSpringBoard(sim::Device& device, const std::function<void()>& work) {
    sim::Process* sb = device.springboard();
    // work is handed to run only when a SpringBoard process exists and is running; the result is
    // whatever run answers.
    return sb && sb->isRunning() && sb->run(work);
}

Ref<> observerNamed(std::string_view name) {
    Class cls = objc_getClass(std::string(name).c_str());
    // sharedInstance is a class method, so it is looked for on the metaclass (cls->isa); classes
    // without it give nil instead of being sent an unknown selector.
    if (!cls || !class_respondsToSelector(cls->isa, OBJC_SEL("sharedInstance")))
        return nullptr;
    return send<Ref<>>(cls, OBJC_SEL("sharedInstance"));
}

Ref<> applicationIcon(std::string_view bundleIdentifier) {
    Class map = objc_getClass("SBIconViewMap");
    // nil when the icon classes are not installed; the model itself answers nil for identifiers it
    // rejects.
    if (!map)
        return nullptr;
    Ref<> homescreen = send<Ref<>>(map, OBJC_SEL("homescreenMap"));
    Ref<> model = send<Ref<>>(homescreen, OBJC_SEL("iconModel"));
    return send<Ref<>>(model, OBJC_SEL("applicationIconForDisplayIdentifier:"), ns::str(bundleIdentifier));
}

} // namespace

std::vector<std::string> defaultObserverOrder(const sim::DeviceProfile& profile) {
    // The banner observer comes first, and the lock-screen list follows only on iOS 7 or later;
    // the notification-centre observer is not in the default order.
    std::vector<std::string> order{kBannerController};
    if (profile.isIOS7OrLater())
        order.emplace_back(kLockScreenListController);
    return order;
}

bool deliverBulletin(sim::Device& device, const Bulletin& bulletin,
                     const std::vector<std::string>& observerOrder) {
    // Answers inSpringBoard's result, so true means SpringBoard ran the block, even if
    // BBBulletinRequest was missing or no observer existed.
    return inSpringBoard(device, [&] {
        Class requestClass = objc_getClass("BBBulletinRequest");
        if (!requestClass)
            return;
        Ref<> request = send<Ref<>>(send<Ref<>>(requestClass, OBJC_SEL("alloc")), OBJC_SEL("init"));
        send<void>(request, OBJC_SEL("setSection:"), ns::str(bulletin.section));
        // Without an ID the property stays nil, which shownBulletins reports back as
        // withoutPublisherBulletinID.
        if (!bulletin.withoutPublisherBulletinID)
            send<void>(request, OBJC_SEL("setPublisherBulletinID:"), ns::str(bulletin.publisherBulletinID));
        send<void>(request, OBJC_SEL("setTitle:"), ns::str(bulletin.title));
        send<void>(request, OBJC_SEL("setMessage:"), ns::str(bulletin.message));
        // Every observer gets the same request object, in list order; names whose class is absent
        // or lacks sharedInstance are skipped, such as the lock-screen list before iOS 7.
        for (const std::string& name : observerOrder) {
            Ref<> controller = observerNamed(name);
            if (!controller)
                continue;
            Ref<> observer = send<Ref<>>(controller, OBJC_SEL("bulletinObserver"));
            NSUInteger feed = send<NSUInteger>(controller, OBJC_SEL("bulletinFeed"));
            send<void>(controller, OBJC_SEL("observer:addBulletin:forFeed:"), observer, request, feed);
        }
    });
}

bool deliverBulletin(sim::Device& device, const Bulletin& bulletin) {
    return deliverBulletin(device, bulletin, defaultObserverOrder(device.profile()));
}

bool hasBulletinObserver(sim::Device& device, std::string_view observerClass) {
    bool found = false;
    // inSpringBoard's result is ignored; found stays false when SpringBoard is not running or the
    // block did not run.
    inSpringBoard(device, [&] { found = observerNamed(observerClass) != nullptr; });
    return found;
}

std::vector<Bulletin> shownBulletins(sim::Device& device, std::string_view observerClass) {
    std::vector<Bulletin> out;
    inSpringBoard(device, [&] {
        Ref<> controller = observerNamed(observerClass);
        if (!controller)
            return;
        for (const Ref<>& request : ns::items(send<Ref<>>(controller, OBJC_SEL("shownBulletins")))) {
            Ref<> publisherID = send<Ref<>>(request, OBJC_SEL("publisherBulletinID"));
            // The fields follow in the order section, ID, title, message, and the last is true
            // exactly when the request has no publisherBulletinID.
            out.push_back({ns::toStd(send<Ref<>>(request, OBJC_SEL("section"))), ns::toStd(publisherID),
                           ns::toStd(send<Ref<>>(request, OBJC_SEL("title"))),
                           ns::toStd(send<Ref<>>(request, OBJC_SEL("message"))), !publisherID});
        }
    });
    return out;
}

std::optional<std::string> iconBadge(sim::Device& device, std::string_view bundleIdentifier) {
    std::optional<std::string> badge;
    inSpringBoard(device, [&] {
        // nullopt when SpringBoard is not running or no icon exists; an icon that is found gives a
        // value even without a badge.
        if (Ref<> icon = applicationIcon(bundleIdentifier))
            badge = ns::toStd(send<Ref<>>(icon, OBJC_SEL("badge")));
    });
    return badge;
}

bool setIconBadge(sim::Device& device, std::string_view bundleIdentifier, std::string_view badge) {
    bool found = false;
    inSpringBoard(device, [&] {
        if (Ref<> icon = applicationIcon(bundleIdentifier)) {
            send<void>(icon, OBJC_SEL("setBadge:"), ns::str(badge));
            // found is set only when the model answers an icon, so an unknown bundle identifier
            // gives false.
            found = true;
        }
    });
    return found;
}

bool bumpIconBadge(sim::Device& device, std::string_view bundleIdentifier) {
    bool found = false;
    inSpringBoard(device, [&] {
        Ref<> icon = applicationIcon(bundleIdentifier);
        if (!icon)
            return;
        std::string current = ns::toStd(send<Ref<>>(icon, OBJC_SEL("badge")));
        long count = 0;
        // A missing or unreadable badge counts as 0, so the first bump sets "1", and "4" becomes
        // "5".
        std::from_chars(current.data(), current.data() + current.size(), count);
        send<void>(icon, OBJC_SEL("setBadge:"), ns::str(std::to_string(count + 1)));
        found = true;
    });
    return found;
}

} // namespace springboard
