#pragma once
// An error in a scenario script, located at the line that caused it: a line that cannot be
// read, an unknown command, wrong arguments, or a step that failed when it ran (a view not
// found, an expectation not met, a missing file).
#include <stdexcept>
#include <string>

namespace brimoltsim {

class ScriptError : public std::runtime_error {
  public:
    ScriptError(std::string source, int line, std::string text, const std::string& message)
        : std::runtime_error(message), source_(std::move(source)), line_(line), text_(std::move(text)) {}

    const std::string& source() const { return source_; }
    int line() const { return line_; }
    const std::string& text() const { return text_; } // the line as written

    // "<source>:<line>: <message>" and, below it, the line itself.
    std::string report() const;

  private:
    std::string source_;
    int line_;
    std::string text_;
};

// A step failed; the runner adds the line it came from.
class StepFailure : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

} // namespace brimoltsim
