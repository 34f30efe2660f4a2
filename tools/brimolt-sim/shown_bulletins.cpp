/*
 * Lists each SpringBoard observer with the bulletins it has shown, starting from the profile's
 * default observer order and appending whichever of the three controllers it lacks.
 */
#include "shown_bulletins.h"

#include "device/device.h"

#include <algorithm>

namespace brimoltsim {

std::vector<ObserverBulletins> shownBulletinsByObserver(sim::Device& device) {
    std::vector<std::string> observers = springboard::defaultObserverOrder(device.profile());
    for (const char* name : {springboard::kBannerController, springboard::kLockScreenListController,
                             springboard::kObserverViewController}) {
        // Appending only absent names keeps each observer once, with the profile's order left in
        // front.
        if (std::find(observers.begin(), observers.end(), name) == observers.end())
            observers.push_back(name);
    }
    std::vector<ObserverBulletins> shown;
    for (const std::string& observer : observers)
        shown.push_back({observer, springboard::shownBulletins(device, observer)});
    return shown;
}

} // namespace brimoltsim
