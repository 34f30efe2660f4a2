#pragma once
// What the simulator prints: the commands it runs, their results indented below them, and
// captions. Any mention of the device's root folder on the host is cut out, so that host
// paths print as device paths and the output stays the same from run to run.
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

namespace brimoltsim {

class Transcript {
  public:
    explicit Transcript(std::ostream& out) : out_(out) {}

    // Host folders whose names are cut from everything printed (the device root).
    void hidePrefix(std::string prefix);

    void command(std::string_view text); // "> text"
    void caption(std::string_view text); // the text, after a blank line
    void result(std::string_view text);  // each line indented by two blanks
    void plain(std::string_view text);   // as it is

    // The text with the hidden prefixes removed.
    std::string clean(std::string_view text) const;

    void setEchoCommands(bool echo) { echoCommands_ = echo; }

  private:
    void write(std::string_view text);

    std::ostream& out_;
    std::vector<std::string> hidden_;
    bool echoCommands_ = true;
    bool anything_ = false;
};

} // namespace brimoltsim
