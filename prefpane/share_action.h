#pragma once
// The panes' Share button.
#include "common/suite.h"

#include <string>

namespace brimolt::prefpane {

// The text shared: the main bundle's localisation of "I like #Brimolt by <handle> the most
// wanted features for WhatsApp!", the key itself where there is none.
Ref<> shareText();

// Shares the text from a pane: through the tweet composer when the platform has one and it can
// send, else through Twitter's web form where there is no share sheet, else through the share
// sheet with the text as its only item.
void sharePaneText(id pane);

} // namespace brimolt::prefpane
