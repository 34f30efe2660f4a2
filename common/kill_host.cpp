#include "common/kill_host.h"

#include "device/shell.h"

namespace brimolt {

void killHost() {
    (void)sim::system("killall WhatsApp");
}

} // namespace brimolt
