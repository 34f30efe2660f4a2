/*
 * Ends every process of the host's name through a shell killall.
 */
#include "common/kill_host.h"

#include <cstdlib>

namespace brimolt {

void killHost() {
    (void)std::system("killall WhatsApp");
}

} // namespace brimolt
