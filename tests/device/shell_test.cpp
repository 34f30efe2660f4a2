// system(): killall ends simulated processes by executable name; nothing else runs.
#include "device_test_support.h"

#include "device/shell.h"

#include <gmock/gmock.h>

#include <cstdlib>
#include <map>

namespace {

using sim::Process;
using ::testing::HasSubstr;

// Two apps share one executable name under different bundle identifiers. A third app and
// springboard complete the set, each keyed by a short name.
class ShellTest : public sim::testing::DeviceTest {
  protected:
    ShellTest() {
        procs["WA0"] = launchBare("net.whatsapp.WhatsApp", "WhatsApp");
        procs["WA1"] = launchBare("net.whatsapp.WhatsApp1", "WhatsApp");
        procs["Music"] = launchBare("com.example.BRTMusicApp", "BRTMusicApp");
        procs["SB"] = device().springboard();
    }
    std::map<std::string, Process*> procs;
};

// Each case builds its own Device, so kills from one case do not carry into the next. When the
// caller is among the ended processes it unwinds, so result keeps its starting -1 and continued
// stays false. A result of 1 means no name matched or the options were rejected, and 127 means an
// unknown command.
TEST(ShellCommandTest, KillallEndsEveryProcessOfThatNameAndOnlyThose) {
    struct Case {
        const char* caller;
        const char* command;
        int result;                     // what the caller gets back (when it survives)
        std::vector<std::string> ended; // processes that end
    } cases[] = {
        {"SB", "killall WhatsApp", 0, {"WA0", "WA1"}},
        {"WA0", "killall WhatsApp", -1, {"WA0", "WA1"}}, // the caller ends too and unwinds
        {"Music", "killall -9 BRTMusicApp", -1, {"Music"}},
        {"SB", "/usr/bin/killall -KILL WhatsApp", 0, {"WA0", "WA1"}},
        {"SB", "killall WhatsApp BRTMusicApp", 0, {"WA0", "WA1", "Music"}},
        {"SB", "killall whatsapp", 1, {}}, // names compare exactly
        {"SB", "killall Nobody", 1, {}},
        {"SB", "killall", 1, {}},
        {"SB", "killall -BOGUS WhatsApp", 1, {}},
        {"SB", "ls -la /", 127, {}},
        {"SB", "rm -rf /", 127, {}},
        {"SB", "", 127, {}},
    };
    for (const auto& c : cases) {
        sim::testing::TemporaryFolder folder;
        sim::Device d(sim::defaultProfile(), folder.path() / "root");
        std::map<std::string, Process*> p;
        // Two of these share an executable name, so one killall of that name must end both.
        for (auto [key, id, exe] : {std::tuple{"WA0", "net.whatsapp.WhatsApp", "WhatsApp"},
                                    std::tuple{"WA1", "net.whatsapp.WhatsApp1", "WhatsApp"},
                                    std::tuple{"Music", "com.example.BRTMusicApp", "BRTMusicApp"}}) {
            d.installApp({}, id, "1", exe);
            p[key] = d.launch(id);
        }
        p["SB"] = d.springboard();
        int result = -1;
        bool continued = false;
        p[c.caller]->run([&] {
            result = sim::system(c.command);
            continued = true;
        });
        // The caller should continue exactly when it is not in the ended list.
        bool callerEnds = std::find(c.ended.begin(), c.ended.end(), c.caller) != c.ended.end();
        EXPECT_EQ(continued, !callerEnds) << c.command;
        EXPECT_EQ(result, c.result) << c.command;
        for (const auto& [key, proc] : p) {
            bool shouldEnd = std::find(c.ended.begin(), c.ended.end(), key) != c.ended.end();
            EXPECT_EQ(proc->isRunning(), !shouldEnd) << c.command << " / " << key;
        }
    }
}

// A killed process leaves one syslog line, attributed to launchd with pid 1 and naming signal 9.
// An unknown command with no calling process returns 127 and logs a not-found line in the shell's
// style.
TEST_F(ShellTest, TheEndOfAKilledProcessIsLogged) {
    EXPECT_EQ(device().system(procs["SB"], "killall -9 BRTMusicApp"), 0);
    EXPECT_EQ(procs["Music"]->state(), sim::ProcessState::Ended);
    auto lines =
        device().syslogMatching("com.example.BRTMusicApp[" + std::to_string(procs["Music"]->pid()) + "]");
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_THAT(lines[0], HasSubstr("launchd[1]: "));
    EXPECT_THAT(lines[0], HasSubstr("Exited: Killed: 9"));
    EXPECT_EQ(device().system(nullptr, "launchctl reboot"), 127);
    EXPECT_EQ(device().syslogMatching("sh: launchctl: command not found").size(), 1u);
}

TEST_F(ShellTest, TheCLibrarysSystemReachesTheDeviceShellFromAProcess) {
    int result = -1;
    // Inside a process the C library's system() reaches the device shell, so killall works there.
    procs["SB"]->run([&] { result = ::system("killall WhatsApp"); });
    EXPECT_EQ(result, 0);
    EXPECT_FALSE(procs["WA0"]->isRunning());
    EXPECT_FALSE(procs["WA1"]->isRunning());
    // A redirect to a host file is not a known command. It returns 127, and no file appears on the
    // host.
    procs["SB"]->run([&] { result = ::system("echo planted > /tmp/brimolt-must-not-exist"); });
    EXPECT_EQ(result, 127);
    EXPECT_FALSE(std::filesystem::exists("/tmp/brimolt-must-not-exist"));
}

// With no current process nothing runs. A command returns 127, a null command returns 1, and no
// process is touched.
TEST_F(ShellTest, WithoutADeviceNothingRuns) {
    EXPECT_EQ(sim::system("killall WhatsApp"), 127);
    EXPECT_EQ(sim::system(nullptr), 1);
    EXPECT_TRUE(procs["WA0"]->isRunning());
}

// A kill leaves no per-process state behind. The relaunch yields a new Process with a higher pid,
// and its int state is back at 0.
TEST_F(ShellTest, AKilledAppStartsAfreshOnItsNextLaunch) {
    Process* old = procs["WA0"];
    old->state<int>() = 7;
    device().system(nullptr, "killall WhatsApp");
    Process* fresh = device().launch("net.whatsapp.WhatsApp");
    ASSERT_NE(fresh, nullptr);
    EXPECT_NE(fresh, old);
    EXPECT_GT(fresh->pid(), old->pid());
    EXPECT_EQ(fresh->state<int>(), 0);
}

} // namespace
