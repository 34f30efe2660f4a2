// NSNotification, NSNotificationCenter and NSOperationQueue.
//
// A centre delivers a posted notification to its observers in the order they registered,
// synchronously on the posting thread, except block observers registered with a queue: the
// main queue runs their block on the process's main queue, another queue in the background.
// Selector observers are neither retained nor zeroed, as on the systems served: a
// registration lasts until removeObserver:, whatever happens to its observer, and a post that
// reaches an observer that was freed ends the process ("message sent to deallocated
// instance"). A block observer is held through the token returned at registration, which the
// centre keeps until removeObserver: is called with it. An observer removed while a
// notification is being delivered gets no more of it.
#include "device/device.h"
#include "foundation/foundation_state.h"
#include "foundation/foundation_support.h"
#include "foundation/string_object.h"
#include "foundation/unicode.h"
#include "foundation/work_queues.h"
#include "runtime/block.h"
#include "runtime/class_builder.h"

#include <memory>
#include <mutex>
#include <optional>
#include <vector>

namespace ns {

using namespace objc;

namespace {

// The name is stored as a copy; object and userInfo are held as given.
struct NotificationObject : Object {
    Ref<> name, object, userInfo;
};

// Set only on the mainQueue instance. Every other queue runs its blocks in the background.
struct OperationQueueObject : Object {
    bool isMain = false;
};

// One registration. It is shared so that post can deliver to it after releasing the centre's lock.
struct Observation {
    Object* observer = nullptr; // selector observers: not retained, not zeroed when freed
    SEL selector = nullptr;
    Ref<> block; // block observers
    Ref<> queue;
    Ref<> token;
    std::optional<std::u16string> name; // nothing: any name
    const Object* sender = nullptr;     // nullptr: any sender (compared by identity only)
    // Set by remove while the centre's lock is held, but read by deliver without the lock, hence
    // atomic.
    std::atomic<bool> removed{false};
};

struct NotificationCenterObject : Object {
    std::mutex mutex;
    std::vector<std::shared_ptr<Observation>> observations;

    // Removes every observation that match selects and flags each one removed, so any delivery
    // already in flight skips it.
    void remove(const std::function<bool(const Observation&)>& match) {
        std::vector<std::shared_ptr<Observation>> removed;
        {
            std::lock_guard lock(mutex);
            std::vector<std::shared_ptr<Observation>> kept;
            for (auto& o : observations) {
                if (match(*o)) {
                    o->removed = true;
                    removed.push_back(o);
                } else {
                    kept.push_back(o);
                }
            }
            observations.swap(kept);
        }
        // `removed` releases tokens and blocks here, outside the lock.
    }
};

// A nil or non-string name gives nothing. A registration with nothing matches any name, and a post
// with nothing reaches only such registrations.
std::optional<std::u16string> nameOf(id name) {
    if (const std::u16string* s = stringText(name))
        return *s;
    return std::nullopt;
}

// Whether an observation belongs to `observer` (its selector observer or its token). Only
// identities are compared: the centre's lock is held, so no object may be retained or
// released (its dealloc could come back to the centre).
bool belongsTo(const Observation& o, id observer) {
    return (o.token && o.token.get() == observer) || (o.selector && o.observer == observer);
}

// Checks the removed flag again because the observation may have been removed after post took its
// snapshot.
void deliver(const std::shared_ptr<Observation>& o, const Ref<>& note) {
    if (o->removed)
        return;
    if (o->selector) {
        // A selector observer is messaged directly on the posting thread.
        objc_perform(o->observer, o->selector, note, nullptr);
        return;
    }
    // The block and the notification are captured by value, so a queued run keeps both alive even
    // if the registration is removed first.
    Ref<> block = o->block;
    auto run = [block, note] { block_call<void>(block, static_cast<id>(note.get())); };
    auto* queue = native_cast<OperationQueueObject>(o->queue.get());
    if (!queue)
        run();
    else if (queue->isMain)
        runOnMainQueue(run);
    else
        runInBackground(run);
}

void post(NotificationCenterObject* centre, const Ref<>& note) {
    auto* n = static_cast<NotificationObject*>(note.get());
    std::optional<std::u16string> name = nameOf(n->name);
    // Each post is recorded in the device's notification log; an unnamed post is logged as
    // "(null)".
    if (sim::Process* poster = sim::currentProcess())
        poster->device().notifications().record(sim::PostedNotification::Kind::InProcess,
                                                unicode::encodeUtf8(name.value_or(u"(null)")), poster);
    // The matching observations are snapshotted under the lock and delivered outside it, so
    // observers can add or remove registrations during delivery. Registrations added during a post
    // miss that post.
    std::vector<std::shared_ptr<Observation>> targets;
    {
        std::lock_guard lock(centre->mutex);
        for (auto& o : centre->observations) {
            if (o->name && o->name != name)
                continue;
            // A sender filter compares identity only; the sender is never messaged.
            if (o->sender && o->sender != n->object.get())
                continue;
            targets.push_back(o);
        }
    }
    for (auto& o : targets)
        deliver(o, note);
}

Ref<> makeNotification(id name, id object, id userInfo) {
    Ref<NotificationObject> n = detail::instantiate<NotificationObject>("NSNotification");
    // The name is stored as the result of copy, so later changes to a mutable name do not alter
    // the notification.
    n->name = send<Ref<>>(name, OBJC_SEL("copy"));
    n->object = object;
    n->userInfo = userInfo;
    return n;
}

} // namespace

void installNotifications(Runtime& rt) {
    ClassBuilder(rt, "NSNotification", "NSObject")
        .native<NotificationObject>()
        .classMethod("notificationWithName:object:",
                     [](id, SEL, id name, id object) { return makeNotification(name, object, nullptr); })
        .classMethod(
            "notificationWithName:object:userInfo:",
            [](id, SEL, id name, id object, id userInfo) { return makeNotification(name, object, userInfo); })
        .method("name", [](NotificationObject* self, SEL) { return self->name; })
        .method("object", [](NotificationObject* self, SEL) { return self->object; })
        .method("userInfo", [](NotificationObject* self, SEL) { return self->userInfo; })
        .method("description",
                [](NotificationObject* self, SEL) -> Ref<> {
                    // The object's description appears only when an object is set, and "(null)" is
                    // shown if that description is not a string.
                    std::u16string text = u"NSNotification {name = " + nameOf(self->name).value_or(u"(null)");
                    if (self->object) {
                        Ref<> d = send<Ref<>>(self->object, OBJC_SEL("description"));
                        text += u"; object = " + (stringText(d) ? *stringText(d) : std::u16string(u"(null)"));
                    }
                    return makeString(text + u"}");
                })
        .build();

    ClassBuilder(rt, "NSOperationQueue", "NSObject")
        .native<OperationQueueObject>()
        .classMethod("mainQueue",
                     [](id self, SEL) {
                         return sharedInstance(&FoundationState::mainQueue, [&] {
                             Ref<OperationQueueObject> q =
                                 detail::instantiate<OperationQueueObject>(static_cast<Class>(self));
                             q->isMain = true;
                             return Ref<>(q);
                         });
                     })
        .classMethod("currentQueue",
                     [](id self, SEL) -> Ref<> {
                         // Returns the main queue on the main thread and nil on every other
                         // thread.
                         return onMainThread() ? send<Ref<>>(self, OBJC_SEL("mainQueue")) : nullptr;
                     })
        .method("addOperationWithBlock:",
                [](OperationQueueObject* self, SEL sel, id block) {
                    if (!block)
                        detail::raise(self, sel, "block cannot be nil");
                    Ref<> b(block);
                    // Capturing b keeps the block retained until it runs.
                    auto run = [b] { block_call<void>(b); };
                    if (self->isMain)
                        runOnMainQueue(run);
                    else
                        runInBackground(run);
                })
        .build();

    ClassBuilder(rt, "NSNotificationCenter", "NSObject")
        .native<NotificationCenterObject>()
        .classMethod("defaultCenter",
                     [](id self, SEL) {
                         return sharedInstance(&FoundationState::notificationCenter, [&] {
                             // The centre comes from class_createInstance alone; no init message
                             // is sent.
                             return class_createInstance(static_cast<Class>(self));
                         });
                     })
        .method("addObserver:selector:name:object:",
                [](NotificationCenterObject* self, SEL sel, id observer, SEL selector, id name, id object) {
                    if (!observer || !selector)
                        detail::raise(self, sel, "observer and selector cannot be nil");
                    auto o = std::make_shared<Observation>();
                    o->observer = observer;
                    o->selector = selector;
                    o->name = nameOf(name);
                    // The object is kept only as a raw pointer for identity checks and is not
                    // retained.
                    o->sender = object;
                    std::lock_guard lock(self->mutex);
                    self->observations.push_back(std::move(o));
                })
        .method("addObserverForName:object:queue:usingBlock:",
                [](NotificationCenterObject* self, SEL sel, id name, id object, id queue, id block) -> Ref<> {
                    if (!block)
                        detail::raise(self, sel, "block cannot be nil");
                    auto o = std::make_shared<Observation>();
                    o->block = send<Ref<>>(block, OBJC_SEL("copy"));
                    o->queue = queue;
                    o->name = nameOf(name);
                    o->sender = object;
                    // The token is a plain NSObject instance. Its identity is what removeObserver:
                    // matches, and the Observation holds it until removal.
                    o->token = class_createInstance(detail::classNamed("NSObject"));
                    Ref<> token = o->token;
                    std::lock_guard lock(self->mutex);
                    self->observations.push_back(std::move(o));
                    return token;
                })
        .method("removeObserver:",
                [](NotificationCenterObject* self, SEL, id observer) {
                    // A nil observer removes nothing.
                    if (!observer)
                        return;
                    self->remove([&](const Observation& o) { return belongsTo(o, observer); });
                })
        .method("removeObserver:name:object:",
                [](NotificationCenterObject* self, SEL, id observer, id name, id object) {
                    if (!observer)
                        return;
                    std::optional<std::u16string> n = nameOf(name);
                    self->remove([&](const Observation& o) {
                        if (!belongsTo(o, observer))
                            return false;
                        // A nil name matches any registration; a nil object matches any sender.
                        if (n && o.name != n)
                            return false;
                        return !object || o.sender == object;
                    });
                })
        .method("postNotification:",
                [](NotificationCenterObject* self, SEL sel, NotificationObject* note) {
                    // Raises for a nil notification; otherwise the notification is delivered as
                    // given, not copied.
                    if (!note)
                        detail::raise(self, sel, "notification cannot be nil");
                    post(self, Ref<>(note));
                })
        .method("postNotificationName:object:",
                [](NotificationCenterObject* self, SEL, id name, id object) {
                    post(self, makeNotification(name, object, nullptr));
                })
        .method("postNotificationName:object:userInfo:",
                [](NotificationCenterObject* self, SEL, id name, id object, id userInfo) {
                    post(self, makeNotification(name, object, userInfo));
                })
        .build();
}

} // namespace ns
