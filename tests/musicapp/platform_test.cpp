// The platform pieces the music app stands on, driven directly inside the running app's process:
// type identifiers, the passthrough export session, the music-library exporter's refusals, the
// picker's multiple selection, the action sheet and the Open-In menu's hand-over.
#include "audio_reading.h"
#include "music_device.h"

#include "avfoundation/av_asset_export_session.h"
#include "foundation/ns.h"
#include "mobilecoreservices/uniform_type.h"
#include "runtime/block.h"
#include "runtime/class_builder.h"

#include <functional>
#include <ostream>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace brimolt::musicapp::testing {
namespace {

using objc::id;
using objc::NSInteger;
using objc::Ref;
using objc::send;
using ::testing::ElementsAre;

// Looks up the class by name, then sends alloc and init to it, so a class that was built at run
// time can be instantiated the same way as a built-in one.
Ref<> make(const char* cls) {
    return send<Ref<>>(send<Ref<>>(objc::objc_getClass(cls), OBJC_SEL("alloc")), OBJC_SEL("init"));
}

// Each case maps a lower- or upper-case extension to one fixed identifier, so "mp3" and "MP3" must
// both give "public.mp3".
TEST(UniformTypes, ExtensionsMapToTheirTypesWithoutRegardToCase) {
    using mobilecoreservices::conformsTo;
    using mobilecoreservices::kFilenameExtensionTagClass;
    using mobilecoreservices::preferredIdentifierForTag;
    struct Case {
        const char* extension;
        const char* type;
    } const cases[] = {{"mp3", "public.mp3"},
                       {"MP3", "public.mp3"},
                       {"m4a", "com.apple.m4a-audio"},
                       {"wav", "com.microsoft.waveform-audio"},
                       {"aif", "public.aiff-audio"},
                       {"aiff", "public.aiff-audio"},
                       {"mov", "com.apple.quicktime-movie"},
                       {"png", "public.png"},
                       {"jpg", "public.jpeg"}};
    // The extension is streamed into the failure message, so a failing row names itself.
    for (const Case& c : cases)
        EXPECT_EQ(preferredIdentifierForTag(kFilenameExtensionTagClass, c.extension), c.type) << c.extension;

    // An extension with no known type still gets an identifier, which the test expects to start
    // with "dyn.a".
    std::string unknown = preferredIdentifierForTag(kFilenameExtensionTagClass, "xyz");
    EXPECT_TRUE(unknown.starts_with("dyn.a")) << unknown;
    // Two unknown extensions that differ by one letter must give different identifiers, so the
    // identifier depends on the extension's text.
    EXPECT_NE(unknown, preferredIdentifierForTag(kFilenameExtensionTagClass, "xyw"));
    // An empty extension and an unknown tag class both give the empty string rather than a dynamic
    // identifier.
    EXPECT_EQ(preferredIdentifierForTag(kFilenameExtensionTagClass, ""), "");
    EXPECT_EQ(preferredIdentifierForTag("public.unknown-class", "mp3"), "");

    // Conformance runs one way only: "public.mp3" conforms to "public.audio", but "public.audio"
    // does not conform to "public.mp3".
    EXPECT_TRUE(conformsTo("public.mp3", "public.audio"));
    EXPECT_TRUE(conformsTo("com.apple.m4a-audio", "public.audio"));
    EXPECT_TRUE(conformsTo("public.aiff-audio", "public.data"));
    EXPECT_FALSE(conformsTo("public.png", "public.audio"));
    EXPECT_FALSE(conformsTo("public.audio", "public.mp3"));
    // An unknown extension's dynamic type is treated only as data: it conforms to "public.data"
    // but not to "public.audio".
    EXPECT_FALSE(conformsTo(unknown, "public.audio"));
    EXPECT_TRUE(conformsTo(unknown, "public.data"));
}

// An export session of the passthrough preset, run in the app's process.
struct ExportCase {
    // Printed by PrintTo and used as the instantiated test's name, so each name must be unique and
    // a valid test name.
    const char* name;
    // The kind given to addSong when the source song is created.
    const char* songKind;
    const char* outputType;
    const char* outputName; // in the music folder
    bool outputExists;      // a file is already there
    bool cancel;            // cancelled right after starting
    // The session status expected once the completion handler has run.
    NSInteger status;
    NSInteger errorCode;    // 0: no error
    const char* brand = ""; // of the file written, for an MPEG-4 or QuickTime file
    friend void PrintTo(const ExportCase& c, std::ostream* os) { *os << c.name; }
};

// Each instantiation runs EndsWithTheStatusOfItsCase once with one ExportCase.
class ExportSession : public ::testing::TestWithParam<ExportCase> {};

TEST_P(ExportSession, EndsWithTheStatusOfItsCase) {
    const ExportCase& c = GetParam();
    MusicDevice d;
    // The song is added before launch so that it is in the library when the app's process starts.
    auto song = d.addSong("Any", c.songKind);
    std::string output = std::string(kMusicFolder) + c.outputName;
    if (c.outputExists)
        d.device().writeFile(output, "old");
    sim::Process& p = d.launch();
    Ref<> session;
    int handlerCalls = 0;
    // All Objective-C sends run inside the app's process through runIn; session is kept outside
    // the closure so the second runIn can query the same object.
    runIn(p, [&] {
        Ref<> asset = send<Ref<>>(objc::objc_getClass("AVURLAsset"), OBJC_SEL("URLAssetWithURL:options:"),
                                  ns::url(mediaplayer::assetURLText(song)).get(), nullptr);
        session = send<Ref<>>(send<Ref<>>(objc::objc_getClass("AVAssetExportSession"), OBJC_SEL("alloc")),
                              OBJC_SEL("initWithAsset:presetName:"), asset.get(),
                              ns::str(avfoundation::AVAssetExportPresetPassthrough).get());
        ASSERT_TRUE(session);
        send<void>(session, OBJC_SEL("setOutputURL:"), ns::fileURL(output).get());
        send<void>(session, OBJC_SEL("setOutputFileType:"), ns::str(c.outputType).get());
        // The handler only counts its calls, so the test can tell both whether the export has
        // finished and whether the handler ran more than once.
        send<void>(session, OBJC_SEL("exportAsynchronouslyWithCompletionHandler:"),
                   objc::block_make([&handlerCalls] { ++handlerCalls; }).get());
        // Cancelling right after starting, inside the same runIn, means the export is stopped
        // before any device time has passed.
        if (c.cancel)
            send<void>(session, OBJC_SEL("cancelExport"));
    });
    // The clock is advanced in two steps, 0.4 then 0.2 seconds, so the test can see that the
    // export is not finished before half a second and is finished after it.
    d.device().advance(0.4);
    // A cancelled export may call its handler before 0.4 seconds, so the early check applies only
    // to cases that are not cancelled.
    if (!c.cancel) {
        EXPECT_EQ(handlerCalls, 0) << "the export takes half a second of the device's clock";
    }
    d.device().advance(0.2);
    // After 0.6 seconds every case, whether it completed, failed or was cancelled, must have
    // called the handler exactly once.
    EXPECT_EQ(handlerCalls, 1);
    runIn(p, [&] {
        EXPECT_EQ(send<NSInteger>(session, OBJC_SEL("status")), c.status);
        Ref<> error = send<Ref<>>(session, OBJC_SEL("error"));
        // A nil error is compared as code 0, which matches the cases that expect no error.
        EXPECT_EQ(error ? send<NSInteger>(error, OBJC_SEL("code")) : 0, c.errorCode);
    });
    std::string written = d.device().readFile(output);
    // A completed export is read back as audio and checked against the library file. Passthrough
    // must keep the packets byte for byte and set the brand from the case, for example "qt  " for
    // a movie.
    if (c.status == avfoundation::AVAssetExportSessionStatusCompleted) {
        auto source = readAudio(d.libraryPath(song));
        auto exported = readAudio(d.device().hostPath(output));
        ASSERT_TRUE(source && exported);
        EXPECT_EQ(exported->majorBrand, c.brand);
        EXPECT_EQ(exported->errors, 0);
        EXPECT_EQ(exported->packets, source->packets) << "the packets stay as they are";
        // For a movie, the packets joined end to end must appear right after an "mdat" tag
        // somewhere in the written bytes.
        if (std::string(c.outputType) == avfoundation::AVFileTypeQuickTimeMovie) {
            EXPECT_NE(written.find("mdat" + joined(source->packets)), std::string::npos)
                << "the movie's media data is the packets, one after another";
        }
    } else {
        // A failed or cancelled export must leave the output as it was: "old" where a file was
        // already there, otherwise the empty string that readFile gives for nothing written.
        EXPECT_EQ(written, c.outputExists ? "old" : "");
    }
}

using namespace avfoundation;
// The last lambda names each instantiation after its case's name, for example
// Cases/ExportSession.Mp3IntoMovie/... becomes .../Mp3IntoMovie. WAV and AIFF rows leave brand
// empty because neither is an MPEG-4 or QuickTime file.
INSTANTIATE_TEST_SUITE_P(
    Cases, ExportSession,
    ::testing::Values(ExportCase{"Mp3IntoMovie", "mp3", AVFileTypeQuickTimeMovie, "x.mov", false, false,
                                 AVAssetExportSessionStatusCompleted, 0, "qt  "},
                      ExportCase{"M4aIntoAppleMpeg4", "m4a", AVFileTypeAppleM4A, "x.m4a", false, false,
                                 AVAssetExportSessionStatusCompleted, 0, "M4A "},
                      ExportCase{"M4aIntoMovie", "m4a", AVFileTypeQuickTimeMovie, "x.mov", false, false,
                                 AVAssetExportSessionStatusCompleted, 0, "qt  "},
                      ExportCase{"WavIntoWave", "wav", AVFileTypeWAVE, "x.wav", false, false,
                                 AVAssetExportSessionStatusCompleted, 0},
                      ExportCase{"AifIntoAiff", "aif", AVFileTypeAIFF, "x.aif", false, false,
                                 AVAssetExportSessionStatusCompleted, 0},
                      ExportCase{"Mp3CannotGoIntoM4a", "mp3", AVFileTypeAppleM4A, "x.m4a", false, false,
                                 AVAssetExportSessionStatusFailed, AVErrorOperationNotSupportedForAsset},
                      ExportCase{"AacCannotGoIntoWave", "m4a", AVFileTypeWAVE, "x.wav", false, false,
                                 AVAssetExportSessionStatusFailed, AVErrorOperationNotSupportedForAsset},
                      ExportCase{"FileAlreadyThere", "aif", AVFileTypeAIFF, "x.aif", true, false,
                                 AVAssetExportSessionStatusFailed, AVErrorFileAlreadyExists},
                      ExportCase{"FolderMissing", "m4a", AVFileTypeAppleM4A, "gone/x.m4a", false, false,
                                 AVAssetExportSessionStatusFailed, AVErrorUnknown},
                      ExportCase{"Cancelled", "m4a", AVFileTypeAppleM4A, "x.m4a", false, true,
                                 AVAssetExportSessionStatusCancelled, 0}),
    [](const auto& info) { return std::string(info.param.name); });

// The passthrough preset offers the file types whose container carries the song's audio.
TEST(ExportSession, OffersTheTypesWhoseContainerCarriesTheSongsAudio) {
    // Each song is added with its kind as both the title and the kind. songs is filled in the same
    // order as cases, so index i pairs each session with its expected list.
    MusicDevice d;
    struct Case {
        const char* kind;
        std::vector<std::string> types;
    } const cases[] = {{"mp3", {AVFileTypeQuickTimeMovie}},
                       {"m4a", {AVFileTypeQuickTimeMovie, AVFileTypeAppleM4A}},
                       {"aac", {AVFileTypeQuickTimeMovie, AVFileTypeAppleM4A}},
                       {"wav", {AVFileTypeQuickTimeMovie, AVFileTypeWAVE, AVFileTypeAIFF}},
                       {"aif", {AVFileTypeQuickTimeMovie, AVFileTypeAIFF}}};
    std::vector<mediaplayer::LibrarySong> songs;
    for (const Case& c : cases)
        songs.push_back(d.addSong(c.kind, c.kind, 1));
    sim::Process& p = d.launch();
    runIn(p, [&] {
        for (std::size_t i = 0; i < songs.size(); ++i) {
            Ref<> asset = send<Ref<>>(objc::objc_getClass("AVURLAsset"), OBJC_SEL("URLAssetWithURL:options:"),
                                      ns::url(mediaplayer::assetURLText(songs[i])).get(), nullptr);
            Ref<> session =
                send<Ref<>>(send<Ref<>>(objc::objc_getClass("AVAssetExportSession"), OBJC_SEL("alloc")),
                            OBJC_SEL("initWithAsset:presetName:"), asset.get(),
                            ns::str(AVAssetExportPresetPassthrough).get());
            std::vector<std::string> types;
            for (const Ref<>& type : ns::items(send<Ref<>>(session, OBJC_SEL("supportedFileTypes"))))
                types.push_back(ns::toStd(type));
            // The lists are compared as ordered vectors, so the session must report the types in
            // exactly the order listed, with the movie type first.
            EXPECT_EQ(types, cases[i].types) << cases[i].kind;
        }
    });
}

// A file a user has becomes a song of the kind its container names, whatever its name; a file
// that is no song the library holds is refused with a reason that names it.
TEST(SongFromFile, TakesTheKindFromTheContainerAndRefusesWhatIsNoSong) {
    // bytes builds the file's contents; when it is null no file is written, which gives the "no
    // such file" case.
    struct Case {
        const char* name;
        const char* fileName;
        std::function<std::string()> bytes;
        const char* kind;    // nullptr: refused
        const char* refusal; // part of the reason
    };
    // The mp3 encoder name is looked up at run time, so the lambda that needs it captures it by
    // reference while the other lambdas capture nothing.
    const std::string mp3 = mediaplayer::mp3EncoderName();
    const Case cases[] = {
        {"AppleMpeg4", "tune.m4a", [] { return mediaplayer::encodeChord("ipod", "aac", 2.5); }, "m4a", ""},
        {"Mp3NamedOtherwise", "tune.dat", [&] { return mediaplayer::encodeChord("mp3", mp3, 2.5); }, "mp3",
         ""},
        {"AiffNamedWav", "tune.wav", [] { return mediaplayer::encodeChord("aiff", "pcm_s16be", 2.5); }, "aif",
         ""},
        {"Flac", "tune.flac", [] { return mediaplayer::encodeChord("flac", "flac", 1); }, nullptr,
         "container the music library does not hold (flac)"},
        {"Text", "notes.mp3", [] { return std::string("Not a song at all, only some words.\n"); }, nullptr,
         "is not an audio file"},
        {"Picture", "cover.m4a", [] { return test_support::pngBytes(16, 16); }, nullptr,
         "is not an audio file"},
        {"Missing", "gone.mp3", nullptr, nullptr, "no such file"},
    };
    MusicDevice d;
    // One device serves every case; each case writes its own file name under Downloads, so the
    // cases do not overwrite each other.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string devicePath = std::string("/var/mobile/Downloads/") + c.fileName;
        if (c.bytes)
            d.device().writeFile(devicePath, c.bytes());
        // songFromFile gets the path on the host that backs the device path, not the device path
        // itself.
        std::filesystem::path file = d.device().hostPath(devicePath);
        std::string refusal;
        auto song = mediaplayer::songFromFile(file, refusal);
        // For a refused file, the reason must contain both the full host path and the case's
        // fragment, for example "(flac)" for a FLAC file.
        if (!c.kind) {
            EXPECT_FALSE(song);
            EXPECT_THAT(refusal, ::testing::HasSubstr(file.string()));
            EXPECT_THAT(refusal, ::testing::HasSubstr(c.refusal));
            continue;
        }
        // The kind comes from the container, so "tune.dat" holding MP3 data becomes "mp3" and
        // "tune.wav" holding AIFF data becomes "aif".
        ASSERT_TRUE(song) << refusal;
        EXPECT_EQ(song->fileExtension, c.kind);
        EXPECT_EQ(song->bytes, d.device().readFile(devicePath));
        // The duration is read from the audio stream and must lie within 0.06 seconds of the 2.5
        // seconds encoded.
        EXPECT_NEAR(song->duration, 2.5, 0.06) << "the length of its audio stream";
    }
}

TEST(MusicLibraryExporter, KnowsFourExtensionsOfMusicLibraryURLsExactly) {
    MusicDevice d;
    sim::Process& p = d.launch();
    // A null extension means extensionForAssetURL: must return nil for that URL.
    struct Case {
        const char* url;
        const char* extension; // nullptr: refused
    } const cases[] = {
        {"ipod-library://item/item.mp3?id=1", "mp3"},   {"ipod-library://item/item.aif?id=1", "aif"},
        {"ipod-library://item/item.m4a?id=1", "m4a"},   {"ipod-library://item/item.wav?id=1", "wav"},
        {"ipod-library://item/item.M4A?id=1", nullptr}, {"ipod-library://item/item.aac?id=1", nullptr},
        {"IPOD-LIBRARY://item/item.mp3?id=1", nullptr}, {"file:///var/mobile/Media/a.mp3", nullptr}};
    // extensionForAssetURL: is sent to the class itself, not to an instance.
    runIn(p, [&] {
        // The matching is exact: an upper-case extension, an upper-case scheme, the "aac"
        // extension and a file URL are all refused. Only the four lower-case extensions under the
        // library scheme pass.
        objc::Class exporter = objc::objc_getClass("MusicLibraryExporter");
        for (const Case& c : cases) {
            Ref<> ext = send<Ref<>>(exporter, OBJC_SEL("extensionForAssetURL:"), ns::url(c.url).get());
            if (c.extension)
                EXPECT_EQ(ns::toStd(ext), c.extension) << c.url;
            else
                EXPECT_FALSE(ext) << c.url;
        }
    });
}

// Refused imports start nothing: no block is ever called and no file is touched.
TEST(MusicLibraryExporter, RefusesWithoutStartingAnExport) {
    MusicDevice d;
    auto song = d.addSong("Known", "m4a");
    // The fourth argument marks this song as protected, which the import below must refuse.
    auto locked = d.addSong("Locked", "m4a", 2, true);
    std::string taken = std::string(kMusicFolder) + "Taken.m4a";
    d.device().writeFile(taken, "old");
    sim::Process& p = d.launch();
    int calls = 0;
    runIn(p, [&] {
        // One block is shared by all five attempts, so a single counter shows whether any refused
        // import ever called back.
        Ref<> block = objc::block_make([&calls](id) { ++calls; });
        // Each attempt makes a new exporter, so no refusal can depend on state left by an earlier
        // attempt.
        auto import = [&](Ref<> asset, Ref<> destination) {
            Ref<> exporter = make("MusicLibraryExporter");
            return send<objc::BOOL>(exporter, OBJC_SEL("importAsset:toURL:completionBlock:"), asset.get(),
                                    destination.get(), block.get());
        };
        Ref<> songURL = ns::url(mediaplayer::assetURLText(song));
        Ref<> fresh = ns::fileURL(std::string(kMusicFolder) + "Fresh.m4a");
        // The refusals are a nil asset, a nil destination, a destination that already exists, a
        // protected song and an id with no song. Each must return NO at once.
        EXPECT_FALSE(import(nullptr, fresh));
        EXPECT_FALSE(import(songURL, nullptr));
        EXPECT_FALSE(import(songURL, ns::fileURL(taken)));
        EXPECT_FALSE(
            import(ns::url("ipod-library://item/item.m4a?id=" + std::to_string(locked.persistentID)), fresh))
            << "a protected song cannot be opened";
        EXPECT_FALSE(import(ns::url("ipod-library://item/item.m4a?id=999999"), fresh));
    });
    // A full second of device time is allowed to pass, so any export started by mistake would have
    // had time to call back or write a file.
    d.device().advance(1);
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(d.device().readFile(taken), "old");
    EXPECT_FALSE(d.device().exists(std::string(kMusicFolder) + "Fresh.m4a"));
}

// With several items allowed, taps mark songs and "Done" picks the marked ones in the library's
// order.
TEST(MediaPicker, PicksTheMarkedSongsInLibraryOrder) {
    MusicDevice d;
    d.addSong("One", "mp3");
    d.addSong("Two", "mp3");
    d.addSong("Three", "mp3");
    sim::Process& p = d.launch();
    std::vector<std::string> picked;
    runIn(p, [&] {
        // The recorder class is built in one runIn and instantiated in the next, so the class
        // exists before make looks it up.
        objc::Runtime& rt = objc::Runtime::require();
        objc::ClassBuilder b(rt, "PickRecorder", "NSObject");
        auto* out = &picked;
        // The delegate method reads each picked item's "title" property and appends it, in the
        // collection's order, to picked outside the process.
        b.method("mediaPicker:didPickMediaItems:", [out](id, objc::SEL, id, id collection) {
            for (const Ref<>& item : ns::items(send<Ref<>>(collection, OBJC_SEL("items"))))
                out->push_back(
                    ns::toStd(send<Ref<>>(item, OBJC_SEL("valueForProperty:"), ns::str("title").get())));
        });
        b.build();
    });
    Ref<> recorder;
    runIn(p, [&] {
        recorder = make("PickRecorder");
        Ref<> picker =
            send<Ref<>>(send<Ref<>>(objc::objc_getClass("MPMediaPickerController"), OBJC_SEL("alloc")),
                        OBJC_SEL("initWithMediaTypes:"), objc::NSUInteger{1});
        send<void>(picker, OBJC_SEL("setDelegate:"), recorder.get());
        send<void>(picker, OBJC_SEL("setAllowsPickingMultipleItems:"), true);
        Ref<> app = send<Ref<>>(objc::objc_getClass("UIApplication"), OBJC_SEL("sharedApplication"));
        // The picker is presented from the view controller that the top controller is already
        // presenting, not from the navigation controller itself.
        Ref<> current = send<Ref<>>(send<Ref<>>(app, OBJC_SEL("delegate")), OBJC_SEL("navigationController"));
        Ref<> shown = send<Ref<>>(send<Ref<>>(current, OBJC_SEL("topViewController")),
                                  OBJC_SEL("presentedViewController"));
        send<void>(shown, OBJC_SEL("presentViewController:animated:completion:"), picker.get(), false,
                   nullptr);
    });
    // Settling first lets the presentation finish before the driver looks for the rows to tap.
    d.settle();
    auto driver = d.driver();
    // The taps go Three, One, Two, Two; the second tap on Two unmarks it. The result must then be
    // One, Three, which is library order and not tap order.
    driver.tap("Three");
    driver.tap("One");
    driver.tap("Two");
    driver.tap("Two"); // unmarked again
    driver.tap("Done");
    EXPECT_THAT(picked, ElementsAre("One", "Three"));
}

// Button indexes follow the order buttons were added; a tap tells clicked, will-dismiss and
// did-dismiss, in this order, with the index.
TEST(ActionSheet, TellsItsDelegateInOrder) {
    MusicDevice d;
    sim::Process& p = d.launch();
    std::vector<std::string> calls;
    Ref<> recorder;
    runIn(p, [&] {
        objc::ClassBuilder b(objc::Runtime::require(), "SheetRecorder", "NSObject");
        auto* out = &calls;
        // One method is registered for each of the three delegate selectors, and sel is captured
        // so each entry records which selector was called.
        for (const char* sel :
             {"actionSheet:clickedButtonAtIndex:", "actionSheet:willDismissWithButtonIndex:",
              "actionSheet:didDismissWithButtonIndex:"})
            b.method(sel, [out, sel](id, objc::SEL, id, NSInteger i) {
                // Index 12 falls just past "actionSheet:", so four characters of
                // "actionSheet:clickedButtonAtIndex:" give "clic". The other two selectors give
                // "will" and "didD".
                out->push_back(std::string(sel).substr(12, 4) + " " + std::to_string(i));
            });
        b.build();
        recorder = make("SheetRecorder");
        Ref<> sheet = send<Ref<>>(objc::objc_getClass("UIActionSheet"), OBJC_SEL("alloc"));
        sheet = send<Ref<>>(sheet,
                            OBJC_SEL("initWithTitle:delegate:cancelButtonTitle:destructiveButtonTitle:"
                                     "otherButtonTitles:"),
                            ns::str("Pick").get(), recorder.get(), ns::str("Cancel").get(),
                            ns::str("Erase").get(), ns::str("Keep").get());
        // The destructive "Erase" takes index 0, "Keep" takes 1, "Cancel" takes 2, and the added
        // "Later" gets the next index, 3.
        EXPECT_EQ(send<NSInteger>(sheet, OBJC_SEL("destructiveButtonIndex")), 0);
        EXPECT_EQ(send<NSInteger>(sheet, OBJC_SEL("addButtonWithTitle:"), ns::str("Later").get()), 3);
        EXPECT_EQ(send<NSInteger>(sheet, OBJC_SEL("cancelButtonIndex")), 2);
        Ref<> app = send<Ref<>>(objc::objc_getClass("UIApplication"), OBJC_SEL("sharedApplication"));
        send<void>(sheet, OBJC_SEL("showInView:"), send<Ref<>>(app, OBJC_SEL("keyWindow")).get());
    });
    // Tapping "Keep" must report index 1 to all three methods, in the order clicked, will-dismiss,
    // did-dismiss.
    d.driver().tap("Keep");
    EXPECT_THAT(calls, ElementsAre("clic 1", "will 1", "didD 1"));
    // After the tap the sheet is gone, so none of its titles, "Later" included, is still on
    // screen.
    EXPECT_FALSE(d.driver().exists(uikit::automation::ViewQuery::withText("Later")));
}

// Two hand-overs of one file name: the second copy in the receiver's inbox gets a free name.
TEST(OpenInMenu, KeepsEarlierCopiesInTheInbox) {
    MusicDevice d;
    // The messenger must be installed before the first launch so that the Open-In menu can offer
    // it.
    d.installMessenger();
    std::string file = std::string(kMusicFolder) + "Song.mp3";
    // Each round overwrites the same source file with new contents, then launches the app, hands
    // the file over and terminates the app, so both copies arrive under the name "Song.mp3".
    for (const char* bytes : {"first", "second"}) {
        d.device().writeFile(file, bytes);
        sim::Process& p = d.launch();
        Ref<> controller;
        runIn(p, [&] {
            controller = send<Ref<>>(objc::objc_getClass("UIDocumentInteractionController"),
                                     OBJC_SEL("interactionControllerWithURL:"), ns::fileURL(file).get());
            // The controller's type comes from the file's extension, so "Song.mp3" must be
            // "public.mp3".
            EXPECT_EQ(ns::toStd(send<Ref<>>(controller, OBJC_SEL("UTI"))), "public.mp3");
            Ref<> app = send<Ref<>>(objc::objc_getClass("UIApplication"), OBJC_SEL("sharedApplication"));
            EXPECT_TRUE(send<objc::BOOL>(controller, OBJC_SEL("presentOpenInMenuFromRect:inView:animated:"),
                                         objc::CGRect{}, send<Ref<>>(app, OBJC_SEL("keyWindow")).get(),
                                         true));
        });
        d.driver().tap("WhatsApp");
        // The controller is released inside the process, on its own run loop, before that process
        // is terminated.
        p.run([&] { controller = nullptr; });
        d.device().terminate(&p);
        d.settle();
    }
    // The first copy keeps its name and the second gets "-1" before the extension, so the first
    // copy is not overwritten.
    std::string inbox = d.device().findApp(kMessenger)->homePath + "/Documents/Inbox/";
    EXPECT_EQ(d.device().readFile(inbox + "Song.mp3"), "first");
    EXPECT_EQ(d.device().readFile(inbox + "Song-1.mp3"), "second");
}

} // namespace
} // namespace brimolt::musicapp::testing
