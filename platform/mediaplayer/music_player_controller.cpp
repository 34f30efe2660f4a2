// MPMusicPlayerController: the system music player (+iPodMusicPlayer), whose queue and
// now-playing item are the device's and outlive the app that set them, and an app's own player
// (+applicationMusicPlayer), whose state lives in the object. Nothing is heard: playing only
// changes the playback state.
#include "mediaplayer/music_player_controller.h"
#include "mediaplayer/media_item.h"

#include "device/device.h"
#include "foundation/ns.h"
#include "runtime/class_builder.h"

namespace mediaplayer {

using objc::id;
using objc::NSInteger;
using objc::Ref;
using objc::SEL;

namespace {

struct MPMusicPlayerControllerObject : objc::Object {
    bool system = false;
    SystemPlayerState own; // the application player's state
};

SystemPlayerState stateOf(MPMusicPlayerControllerObject* self) {
    if (!self->system)
        return self->own;
    sim::Device* device = sim::currentDevice();
    return device ? systemPlayerState(*device) : SystemPlayerState{};
}

void store(MPMusicPlayerControllerObject* self, const SystemPlayerState& state) {
    if (!self->system) {
        self->own = state;
        return;
    }
    if (sim::Device* device = sim::currentDevice())
        setSystemPlayerState(*device, state);
}

Ref<> player(id cls, bool system) {
    Ref<> p = objc::send<Ref<>>(objc::send<Ref<>>(cls, OBJC_SEL("alloc")), OBJC_SEL("init"));
    if (auto* typed = objc::native_cast<MPMusicPlayerControllerObject>(p.get()))
        typed->system = system;
    return p;
}

void setPlaybackState(MPMusicPlayerControllerObject* self, int playbackState) {
    SystemPlayerState state = stateOf(self);
    if (playbackState == MPMusicPlaybackStatePlaying && !state.nowPlaying && !state.queue.empty())
        state.nowPlaying = state.queue.front();
    state.playbackState = state.nowPlaying ? playbackState : MPMusicPlaybackStateStopped;
    store(self, state);
}

} // namespace

void installMusicPlayerControllerClass(objc::Runtime& rt) {
    objc::ClassBuilder b(rt, "MPMusicPlayerController", "NSObject");
    b.native<MPMusicPlayerControllerObject>();
    b.classMethod("iPodMusicPlayer", [](id cls, SEL) { return player(cls, true); });
    b.classMethod("applicationMusicPlayer", [](id cls, SEL) { return player(cls, false); });
    // The queue becomes the collection's items; the first of them is the item to play next.
    b.method("setQueueWithItemCollection:", [](MPMusicPlayerControllerObject* self, SEL, id collection) {
        SystemPlayerState state;
        if (auto* c = asMediaItemCollection(collection))
            for (const Ref<>& item : c->items)
                state.queue.push_back(asMediaItem(item.get())->song.persistentID);
        store(self, state);
    });
    // An item of the queue plays from there; an item that is not in the queue replaces it.
    b.method("setNowPlayingItem:", [](MPMusicPlayerControllerObject* self, SEL, id item) {
        SystemPlayerState state = stateOf(self);
        auto* typed = asMediaItem(item);
        if (!typed) {
            state.nowPlaying.reset();
            state.playbackState = MPMusicPlaybackStateStopped;
        } else {
            std::uint64_t id = typed->song.persistentID;
            if (std::find(state.queue.begin(), state.queue.end(), id) == state.queue.end())
                state.queue = {id};
            state.nowPlaying = id;
        }
        store(self, state);
    });
    b.method("nowPlayingItem", [](MPMusicPlayerControllerObject* self, SEL) -> Ref<> {
        SystemPlayerState state = stateOf(self);
        sim::Device* device = sim::currentDevice();
        if (!state.nowPlaying || !device)
            return nullptr;
        auto song = songWithID(*device, *state.nowPlaying);
        return song ? makeMediaItem(*song) : nullptr;
    });
    b.method("playbackState", [](MPMusicPlayerControllerObject* self, SEL) -> NSInteger {
        return stateOf(self).playbackState;
    });
    b.method("play", [](MPMusicPlayerControllerObject* self, SEL) {
        setPlaybackState(self, MPMusicPlaybackStatePlaying);
    });
    b.method("pause", [](MPMusicPlayerControllerObject* self, SEL) {
        setPlaybackState(self, MPMusicPlaybackStatePaused);
    });
    b.method("stop", [](MPMusicPlayerControllerObject* self, SEL) {
        setPlaybackState(self, MPMusicPlaybackStateStopped);
    });
    b.build();
}

} // namespace mediaplayer
