#pragma once
// The screen of a MessageUI composer: a bar with "Cancel", the title and "Send", then a line per
// filled-in field ("To: ...", "Subject: ..."), the body, and a line per attachment with its
// file name. Buttons send their action to the composer.
#include "runtime/runtime.h"

#include <string>
#include <vector>

namespace messageui {

struct ComposeScreenContent {
    std::string title;
    std::vector<std::string> fieldLines;
    std::string body;
    std::vector<std::string> attachmentNames;
};

// Replaces the composer's view content (the composer's view is loaded first).
void showComposeScreen(objc::id composer, const ComposeScreenContent& content, objc::SEL cancelAction,
                       objc::SEL sendAction);

} // namespace messageui
