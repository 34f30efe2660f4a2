#pragma once
// What the receipt probe library (modules/receipt_probe.cpp) records and how a test reads it.
//
// The probe is installed as ReceiptProbe.dylib, which the loader maps before hushmark.dylib
// (file-name order), so it replaces the connection's receipt methods first and hushmark's
// replacements stack on top of it: whatever hushmark passes on reaches the probe, which
// records it and calls the messenger's own method. `+[ReceiptProbe calls]` answers the
// record of the running process, oldest first, one string per call:
//     "<selector> <argument> [<argument>]"
// with each object argument written as "nil" or its address ("0x7f...").
#include "runtime/runtime.h"

#include <array>
#include <cstdio>
#include <string>

namespace receipts_test {

inline constexpr const char* kProbeClass = "ReceiptProbe";
inline constexpr const char* kProbeLibraryName = "ReceiptProbe";

// The connection's receipt methods of both messenger versions; the last one takes two
// arguments (the messages and a completion block), the others one.
inline constexpr std::array<const char*, 7> kReceiptSelectors{
    "sendDeliveryReceiptAck:",
    "sendDeliveryReceiptsForChatMessages:",
    "internalSendDeliveryReceiptsForStanzas:",
    "sendDeliveryReceiptsForMessages:",
    "sendRReceiptsForChatMessages:",
    "sendPlayedReceiptForMessage:",
    "sendDeliveryReceiptsForChatMessages:completion:"};

inline std::string probeArgument(objc::id object) {
    if (!object)
        return "nil";
    char text[32];
    std::snprintf(text, sizeof text, "%p", static_cast<const void*>(object));
    return text;
}

inline std::string probeCall(const std::string& selector, objc::id argument) {
    return selector + " " + probeArgument(argument);
}
inline std::string probeCall(const std::string& selector, objc::id first, objc::id second) {
    return selector + " " + probeArgument(first) + " " + probeArgument(second);
}

} // namespace receipts_test
