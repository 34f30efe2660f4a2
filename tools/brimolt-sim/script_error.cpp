/*
 * Formats the error as source, line and message, with the line's text below it when that text is
 * known.
 */
#include "script_error.h"

namespace brimoltsim {

std::string ScriptError::report() const {
    std::string text = source_ + ":" + std::to_string(line_) + ": " + what();
    if (!text_.empty())
        text += "\n    " + std::to_string(line_) + " | " + text_;
    return text;
}

} // namespace brimoltsim
