/*
 * Test helpers on AppsDevice. One installs the messenger on the test device with a given bundle
 * identifier, version and omit list. The other reads back, as strings, the receipts that bundle
 * sent.
 */
#include "apps_device.h"

namespace apps_test {

void AppsDevice::install(std::string_view bundleId, std::string_view version, std::vector<std::string> omit) {
    messenger::MessengerInstall install;
    install.bundleIdentifier = std::string(bundleId);
    install.version = std::string(version);
    install.omit = std::move(omit);
    messenger::installMessenger(device(), install);
}

std::vector<std::string> AppsDevice::receipts(std::string_view bundleId) {
    std::vector<std::string> out;
    for (const messenger::SentReceipt& r : messenger::sentReceipts(device(), bundleId))
        out.push_back(std::string(messenger::receiptKindName(r.kind)) + " " + r.messageId + " " + r.selector);
    return out;
}

} // namespace apps_test
