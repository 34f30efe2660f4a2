#pragma once
// The bulletins SpringBoard's observers have shown, observer by observer, in the order a new
// bulletin reaches them (the banner, on iOS 7 the lock screen's list) and then the
// notification centre's list.
#include "springboard_client.h"

#include <string>
#include <vector>

namespace sim {
class Device;
}

namespace brimoltsim {

struct ObserverBulletins {
    std::string observer; // class name
    std::vector<springboard::Bulletin> bulletins;
};

std::vector<ObserverBulletins> shownBulletinsByObserver(sim::Device& device);

} // namespace brimoltsim
