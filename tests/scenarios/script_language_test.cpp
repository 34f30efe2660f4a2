// The scenario language: splitting lines into words, matching commands, and the errors a
// script writer sees for lines the simulator cannot take.
#include "command_table.h"
#include "nearest_word.h"
#include "script.h"
#include "script_error.h"

#include <gtest/gtest.h>

namespace brimoltsim {
namespace {

// A raw line and the words splitWords is expected to make of it.
struct SplitCase {
    const char* line;
    std::vector<std::string> words;
};

TEST(ScriptWords, SplitsQuotesEscapesAndComments) {
    const SplitCase cases[] = {
        {"", {}},
        {"   # only a comment", {}},
        {"launch net.whatsapp.WhatsApp", {"launch", "net.whatsapp.WhatsApp"}},
        {"  tap\t\"New Wallpapers\"  ", {"tap", "New Wallpapers"}},
        {R"(type "say \"hi\"\\ \n\tnow")", {"type", "say \"hi\"\\ \n\tnow"}},
        {"expect badge net.whatsapp.WhatsApp \"\"", {"expect", "badge", "net.whatsapp.WhatsApp", ""}},
        {"tap \"# not a comment\" # a comment", {"tap", "# not a comment"}},
        {"echo a#b", {"echo", "a#b"}},
        {"boot\r", {"boot"}},
        {R"(write-file /a "\r\n\x00\xff\x41")",
         {"write-file", "/a",
          std::string("\r\n\0\xff"
                      "A",
                      5)}},
    };
    for (const SplitCase& c : cases)
        EXPECT_EQ(splitWords("t", 1, c.line), c.words) << c.line;
}

TEST(ScriptWords, RefusesBrokenQuotes) {
    // Each line throws ScriptError: an unclosed quote, the unknown escape \q, text joined to a
    // quote before or after it, a trailing backslash, and \x with one hex digit, a non-hex digit
    // or none.
    for (const char* line : {"tap \"Settings", "tap \"a\\q\"", "tap \"a\"b", "tap a\"b\"", "tap \"a\\",
                             "tap \"\\x4\"", "tap \"\\xg0\"", "tap \"\\x\""}) {
        EXPECT_THROW(splitWords("t", 1, line), ScriptError) << line;
    }
}

TEST(ScriptWords, QuotingReadsBackAsTheSameWord) {
    // quoteWord has to give text that splitWords reads back byte for byte: empty words, spaces, #,
    // quotes, backslashes, control bytes, a NUL (hence the explicit length 8), invalid UTF-8 and
    // DEL.
    for (const std::string& word : std::vector<std::string>{
             "plain", "two words", "", "#hash", "q\"uote", "back\\slash", "line\nbreak", "cr\rlf",
             std::string("nul\0byte", 8), "\xff\xfe broken", "caf\xc3\xa9", "\x7f"}) {
        EXPECT_EQ(splitWords("t", 1, "echo " + quoteWord(word)), (std::vector<std::string>{"echo", word}))
            << word;
    }
}

TEST(ScriptParsing, KeepsLineNumbersOfCommandLines) {
    auto lines = parseScript("s.sim", "# heading\n\nboot\r\n  # note\nlaunch x\n");
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].number, 3);
    EXPECT_EQ(lines[0].text, "boot");
    EXPECT_EQ(lines[1].number, 5);
    EXPECT_EQ(lines[1].words, (std::vector<std::string>{"launch", "x"}));
}

// A name is suggested only when it is close enough; "frobnicate" gets none, and two-word names are
// matched as whole strings, so "expect syslgo" still finds "expect syslog".
TEST(NearestWord, SuggestsOnlyCloseCandidates) {
    const std::vector<std::string> names{"launch", "quit", "tap", "expect screen", "expect syslog"};
    EXPECT_EQ(nearestWord("lanch", names), "launch");
    EXPECT_EQ(nearestWord("expect scren", names), "expect screen");
    EXPECT_EQ(nearestWord("expect syslgo", names), "expect syslog");
    EXPECT_EQ(nearestWord("frobnicate", names), std::nullopt);
    EXPECT_EQ(nearestWord("tip", names), "tap");
    // kitten to sitting takes two substitutions and one insertion, so 3.
    EXPECT_EQ(editDistance("kitten", "sitting"), 3u);
}

// The message a line's resolution fails with ("" when it resolves).
std::string resolutionError(const std::string& text) {
    // Parses the text as a one-line script and resolves its first command line; a text with no
    // command line makes lines.at(0) throw std::out_of_range instead.
    auto lines = parseScript("s.sim", text);
    try {
        scenarioCommands().resolve(lines.at(0));
    } catch (const ScriptError& error) {
        // A failure also has to carry the line number 1 and the line's own text, since the report
        // is built from both.
        EXPECT_EQ(error.line(), 1);
        EXPECT_EQ(error.text(), text);
        return error.what();
    }
    return "";
}

// An empty fragment means the line must resolve; otherwise the message only has to contain the
// fragment, which leaves the rest of the message (such as the usage) free.
TEST(CommandResolution, NamesTheProblemAndTheUsage) {
    struct Case {
        const char* line;
        const char* error; // a part of the message; "" when the line is fine
    } const cases[] = {
        {"launch net.whatsapp.WhatsApp", ""},
        {"expect screen contains \"Chats\"", ""},
        {"expect file /a/b contains \"x\"", ""},
        {"expect file /a/b missing", ""},
        {"set-pref com.dorvanel.hushmark readMark bool YES", ""},
        {"lanch x", "unknown command \"lanch\" (did you mean \"launch\"?)"},
        {"expect scren contains x", "unknown command \"expect scren\" (did you mean \"expect screen\"?)"},
        {"frobnicate", "unknown command \"frobnicate\" (\"help\" lists the commands)"},
        {"launch", "\"launch\" takes 1 argument, not 0; usage: launch <bundle id>"},
        {"boot now", "\"boot\" takes 0 arguments, not 1"},
        {"profile iphone9", "no profile \"iphone9\""},
        {"advance soon", "\"soon\" is no number of seconds"},
        {"advance -1", "\"-1\" is no number of seconds"},
        {"set-pref d k bool maybe", "\"maybe\" is no bool"},
        {"set-pref d k float 1", "unknown type \"float\""},
        {"set-pref d k int 1.5", "\"1.5\" is no int"},
        {"expect screen shows x", "\"shows\" is neither contains nor lacks"},
        {"expect file /a exists x", "\"exists\" takes nothing after it"},
        {"expect file /a holds x", "\"holds\" is none of exists, missing, contains, lacks"},
        {"expect process WhatsApp sleeping", "\"sleeping\" is none of running, ended, crashed"},
        {"expect receipts some", "\"some\" is no count"},
        {"expect receipts 1 seen", "\"seen\" is no kind of receipt"},
        {"install messenger a 2.11.8 b", "unexpected \"b\" after the version"},
        {"install messenger a 2.11.8 without", "\"without\" names at least one member"},
        {"switch \"Hold back receipts\" on", ""},
        {"expect switch Colours off", ""},
        {"switch Colours maybe", "\"maybe\" is neither on nor off"},
        {"expect switch Colours", "\"expect switch\" takes 2 arguments, not 1"},
        {"add-song \"Blue Sky\" mp3", ""},
        {"add-song x m4a 3 protected", ""},
        {"add-song x ogg", "\"ogg\" is no song kind"},
        {"add-song x mp3 0", "\"0\" is no length in seconds"},
        {"add-song x mp3 3 loud", "only \"protected\" may follow the length"},
        {"mail-account", "\"mail-account\" takes 1 argument, not 0"},
        {"write-file /a \"text\"", ""},
        {"write-file /a --from fixtures/a.plist", ""},
        {"write-file /a --to b", "after the path comes the text, or --from and a host file"},
        {"write-file /a", "\"write-file\" takes 2 to 3 arguments, not 1"},
        {"remove-file /var/mobile/Documents", ""},
        {"set-mode /a 0555", ""},
        {"set-mode /a 1777 root", ""},
        {"set-mode /a 0755 mobile", ""},
        {"set-mode /a 0855", "\"0855\" is no octal mode"},
        {"set-mode /a 17777", "\"17777\" is no octal mode"},
        {"set-mode /a rwx", "\"rwx\" is no octal mode"},
        {"set-mode /a 0755 admin", "\"admin\" is neither root nor mobile"},
        {"expect file /a equals \"x\\x00\"", ""},
        {"expect file /a plist readMark false", ""},
        {"expect file /a plist readMark", "\"plist\" takes a key path and a value after it"},
        {"expect file /a equals", "\"equals\" takes one text after it"},
        {"expect views UIButton 3", ""},
        {"expect views UIButton many", "\"many\" is no count"},
        {"notifications", ""},
        {"notifications all", "\"notifications\" takes 0 arguments, not 1"},
        {"expect notification WallpaperDidChangeNotification posted", ""},
        {"expect notification x sent", "\"sent\" is neither posted nor not-posted"},
        {"show-methods WhatsApp ChatViewController", ""},
        {"install messenger a version none executable Chat", ""},
        {"install messenger a 2.11.8 executable Chat without WAChatCell", ""},
        {"install messenger a version 2.11.8", "\"version\" is followed by none"},
        {"install messenger a 2.11.8 version none", "the version is given twice"},
        {"install messenger a executable", "\"executable\" names the executable"},
        {"install messenger a executable ../x", "\"../x\" is no plain executable name"},
        {"deliver-bulletin s nil t m", ""},
        {"deliver-bulletin s id t m to SBBulletinBannerController SBLockScreenNotificationListController",
         ""},
        {"deliver-bulletin s id t m to", "\"to\" names at least one observer"},
        {"deliver-bulletin s id t m for X", "after the message comes to and the observers"},
    };
    // Message fragments are matched with find, so a fragment may sit anywhere in the message.
    for (const Case& c : cases) {
        const std::string error = resolutionError(c.line);
        if (std::string(c.error).empty())
            EXPECT_EQ(error, "") << c.line;
        else
            EXPECT_NE(error.find(c.error), std::string::npos) << c.line << " -> " << error;
    }
}

TEST(CommandResolution, SplitsNameFromArguments) {
    auto lines =
        parseScript("s.sim", "install messenger net.whatsapp.WhatsApp1 2.11.8 without \"WAChatCell\"");
    const ResolvedLine resolved = scenarioCommands().resolve(lines.at(0));
    // The name can take two words, and only the words after it are arguments.
    EXPECT_EQ(resolved.command->name, "install messenger");
    EXPECT_EQ(resolved.arguments,
              (std::vector<std::string>{"net.whatsapp.WhatsApp1", "2.11.8", "without", "WAChatCell"}));
}

TEST(CommandHelp, EveryNewCommandShowsAnExampleThatResolves) {
    // For each listed command the table must hold a non-empty example, helpText must show it after
    // "e.g." and two spaces, and the example must itself resolve without an error.
    for (const char* name :
         {"write-file", "remove-file", "set-mode", "expect file", "expect views", "notifications",
          "expect notification", "show-methods", "install messenger", "deliver-bulletin"}) {
        const Command* command = scenarioCommands().find(name);
        ASSERT_NE(command, nullptr) << name;
        ASSERT_FALSE(command->example.empty()) << name;
        EXPECT_NE(helpText(*command).find("e.g.  " + command->example), std::string::npos) << name;
        EXPECT_EQ(resolutionError(command->example), "") << command->example;
    }
}

TEST(ScriptErrorReport, ShowsSourceLineAndText) {
    const ScriptError error("demo", 12, "lanch x", "unknown command");
    // The report puts source:line: message on the first line, then four spaces, the number, " | "
    // and the text.
    EXPECT_EQ(error.report(), "demo:12: unknown command\n    12 | lanch x");
}

} // namespace
} // namespace brimoltsim
