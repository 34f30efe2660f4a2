// Commands for the device's music library and its mail and message accounts: adding songs the
// picker then lists (sample songs encoded with FFmpeg, or audio files of the host), setting up
// a mail account (so the Mail activity is offered), an iMessage account and a phone's MMS (what
// Messages can send), and listing what the composers sent.
#include "command_table.h"
#include "script_error.h"
#include "session.h"

#include "mediaplayer/music_library.h"
#include "mediaplayer/song_file.h"
#include "messageui/outgoing_messages.h"

#include <algorithm>
#include <charconv>
#include <cstdio>

namespace brimoltsim {
namespace {

// The second word of add-song that switches it from a sample song to a host file.
constexpr const char* kFileOption = "--file";

// a[2] is the length in seconds. It defaults to 2 when absent or when the third word is
// "protected", as in "add-song t mp3 protected". The whole word must parse: "1.5" gives 1.5, but
// "1.5s", "0" and "601" fail.
double secondsOf(const Arguments& a) {
    if (a.size() < 3 || a[2] == "protected")
        return 2;
    double seconds = 0;
    auto [end, ec] = std::from_chars(a[2].data(), a[2].data() + a[2].size(), seconds);
    if (ec != std::errc() || end != a[2].data() + a[2].size() || seconds <= 0 || seconds > 600)
        throw StepFailure("\"" + a[2] + "\" is no length in seconds (above 0, at most 600)");
    return seconds;
}

// Validates add-song's words before it runs. The --file form needs exactly one path after the
// option. The sample form needs a known kind, a valid length and, as a fourth word, nothing but
// "protected".
void checkAddSong(const Arguments& a) {
    if (a[1] == kFileOption) {
        if (a.size() != 3)
            throw StepFailure("--file takes one host path, and nothing follows it");
        return;
    }
    const auto& kinds = mediaplayer::kSongKinds;
    if (std::find_if(std::begin(kinds), std::end(kinds), [&](const char* k) { return a[1] == k; }) ==
        std::end(kinds))
        throw StepFailure("\"" + a[1] +
                          "\" is no song kind: mp3, m4a, wav, aif or aac (or --file <host path>)");
    // Called only for its throw; the length is read again when the step runs.
    secondsOf(a);
    if (a.size() == 4 && a[3] != "protected")
        throw StepFailure("\"" + a[3] + "\": only \"protected\" may follow the length");
}

// Two decimals and a unit, for example 2 becomes "2.00 s".
std::string secondsText(double seconds) {
    char text[32];
    std::snprintf(text, sizeof text, "%.2f s", seconds);
    return text;
}

// add-song <title> <kind> [<seconds>] [protected]: a sample song of the kind, encoded anew.
// add-song <title> --file <host path>: a file the user has, of the kind its container names.
void runAddSong(Session& s, const Arguments& a) {
    mediaplayer::NewSong song;
    if (a[1] == kFileOption) {
        std::string refusal;
        // When no song comes back, songFromFile's refusal text becomes the step's failure message.
        auto fromFile = mediaplayer::songFromFile(a[2], refusal);
        if (!fromFile)
            throw StepFailure(refusal);
        song = std::move(*fromFile);
    } else {
        song.fileExtension = a[1];
        song.duration = secondsOf(a);
        song.bytes = mediaplayer::sampleSongBytes(a[1], song.duration);
        // Checking the last word catches both "mp3 protected" and "mp3 3 protected".
        song.isProtected = a.back() == "protected";
    }
    // Title and artist are set after either branch, so they also replace whatever songFromFile
    // filled in.
    song.title = a[0];
    song.artist = "Brimolt Band";
    auto added = mediaplayer::addSong(s.device(), song);
    // The title, kind and duration come from the song the library answered, but the byte count
    // comes from the bytes handed to it. Protected songs print no asset URL.
    s.out().result("\"" + added.title + "\" (" + added.fileExtension + ", " +
                   std::to_string(song.bytes.size()) + " bytes, " + secondsText(added.duration) + ") as " +
                   (added.isProtected ? "a protected song" : mediaplayer::assetURLText(added)));
}

void runMailAccount(Session& s, const Arguments& a) {
    messageui::addMailAccount(s.device(), a[0]);
    s.out().result("mail account " + a[0]);
}

void runMessagesAccount(Session& s, const Arguments& a) {
    messageui::addMessagesAccount(s.device(), a[0]);
    s.out().result("iMessage account " + a[0]);
}

void checkOnOff(const Arguments& a) {
    if (a[0] != "on" && a[0] != "off")
        throw StepFailure("\"" + a[0] + "\" is neither on nor off");
}

// Anything but "on" turns MMS off; checkOnOff has already limited the word to on or off.
void runMMS(Session& s, const Arguments& a) {
    messageui::setMMSEnabled(s.device(), a[0] == "on");
    s.out().result(std::string("MMS ") + a[0]);
}

// With nothing sent it prints one line. Otherwise it prints each mail, then each of its
// attachments indented by two spaces.
void runSentMail(Session& s, const Arguments&) {
    auto mails = messageui::sentMail(s.device());
    if (mails.empty())
        return s.out().result("no mail sent");
    for (const auto& mail : mails) {
        s.out().result("mail \"" + mail.subject + "\"" + (mail.isHTML ? " (HTML)" : "") + ": " + mail.body);
        for (const auto& file : mail.attachments)
            s.out().result("  " + file.fileName + " (" + file.type + ", " +
                           std::to_string(file.bytes.size()) + " bytes)");
    }
}

void runSentMessages(Session& s, const Arguments&) {
    auto messages = messageui::sentMessages(s.device());
    if (messages.empty())
        return s.out().result("no message sent");
    for (const auto& message : messages) {
        s.out().result("message: " + message.body);
        for (const auto& file : message.attachments)
            s.out().result("  " + file.fileName + " (" + file.type + ", " +
                           std::to_string(file.bytes.size()) + " bytes)");
    }
}

} // namespace

// Each entry's check, where given, validates the words, and run does the work against the
// session's device. add-song accepts 2 to 4 words to cover both of its forms.
void addMusicCommands(CommandTable& t) {
    t.add({
        .name = "add-song",
        .usage = "<title> mp3|m4a|wav|aif|aac [<seconds>] [protected] | <title> --file <host path>",
        .summary =
            "adds a song to the device's music library: a chord encoded anew, or an audio file of the host",
        .minArgs = 2,
        .maxArgs = 4,
        .check = checkAddSong,
        .run = runAddSong,
    });
    t.add({
        .name = "mail-account",
        .usage = "<address>",
        .summary = "sets up a mail account, so that mail can be sent",
        .minArgs = 1,
        .maxArgs = 1,
        .run = runMailAccount,
    });
    t.add({
        .name = "messages-account",
        .usage = "<address>",
        .summary =
            "signs an iMessage address in: messages, attachments included, can be sent (a pad needs one)",
        .minArgs = 1,
        .maxArgs = 1,
        .run = runMessagesAccount,
    });
    t.add({
        .name = "mms",
        .usage = "on|off",
        .summary = "turns a phone's MMS on (as it starts) or off: without it only iMessage sends attachments",
        .minArgs = 1,
        .maxArgs = 1,
        .check = checkOnOff,
        .run = runMMS,
    });
    t.add({
        .name = "sent-mail",
        .summary = "prints the mail the device sent, with its attachments",
        .run = runSentMail,
    });
    t.add({
        .name = "sent-messages",
        .summary = "prints the messages the device sent, with their attachments",
        .run = runSentMessages,
    });
}

} // namespace brimoltsim
