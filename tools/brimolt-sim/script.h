#pragma once
// Scenario scripts: the text form of what a person does with the simulated device.
//
// One command per line. Words are separated by blanks; a word in double quotes may hold
// blanks, and inside quotes \" is a quote, \\ a backslash, \n a line feed, \r a carriage
// return, \t a tab and \xHH the byte of the two hexadecimal digits HH (any byte, so a file's
// text can be damaged on purpose).
// A `#` that begins a word outside quotes starts a comment that runs to the end of the line.
// Empty lines and comment lines are skipped.
#include <string>
#include <string_view>
#include <vector>

namespace brimoltsim {

struct ScriptLine {
    std::string source;             // where it comes from: a file name, "demo", "shell"
    int number = 0;                 // 1-based line number in the source
    std::string text;               // the line as written, without its line break
    std::vector<std::string> words; // quotes removed, escapes resolved
};

// Splits one line into words. Throws ScriptError for an unterminated quote or an unknown
// escape. Answers no words for an empty or comment line.
std::vector<std::string> splitWords(const std::string& source, int number, std::string_view text);

// The command lines of a whole script (comment and empty lines left out). Throws ScriptError
// at the first line that cannot be split.
std::vector<ScriptLine> parseScript(const std::string& source, std::string_view text);

// A word as it would be written in a script: bare when it can be, otherwise quoted.
std::string quoteWord(std::string_view word);

} // namespace brimoltsim
