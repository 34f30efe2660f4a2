// NSNotificationCenter: selector and block observers, filters, observers that are freed, removal.
#include "foundation_test_support.h"

#include "runtime/block.h"

#include <atomic>
#include <thread>

namespace foundation_test {
namespace {

using ns::str;

// An observer class recording what it receives.
struct ObserverObject : Object {
    // Filled by the methods below, in order of delivery: name/object text for noted:, or the fixed
    // word hideKeyboard.
    std::vector<std::string> received;
};

// Registers TestObserver again in each test's fresh runtime, so every test below can allocate it
// by name.
class NotificationTest : public FoundationTest {
  protected:
    // native<ObserverObject> gives each instance the received vector, which the method lambdas
    // reach through self.
    NotificationTest() {
        ClassBuilder(runtime(), "TestObserver", "NSObject")
            .native<ObserverObject>()
            .method("noted:",
                    [](ObserverObject* self, SEL, id note) {
                        // A notification without an object is recorded as nil, so expectations can
                        // be plain strings.
                        Ref<> object = send<Ref<>>(note, "object");
                        self->received.push_back(ns::toStd(send<Ref<>>(note, "name")) + "/" +
                                                 (object ? ns::toStd(object) : "nil"));
                    })
            .method("hideKeyboard",
                    [](ObserverObject* self, SEL) { self->received.push_back("hideKeyboard"); })
            .build();
    }
    // native_cast exposes the received field of the instance to the test.
    Ref<ObserverObject> makeObserver() {
        return native_cast<ObserverObject>(
            send<Ref<>>(send<Ref<>>(objc_getClass("TestObserver"), "alloc"), "init"));
    }
    // Looked up on each call. A test below checks that defaultCenter answers the same object every
    // time.
    Ref<> centre() { return send<Ref<>>(objc_getClass("NSNotificationCenter"), "defaultCenter"); }
    void post(const char* name, id object) {
        send<void>(centre(), "postNotificationName:object:", str(name).get(), object);
    }
    // Turns a Crash into its message so the exact text can be compared. It returns "no crash" when
    // f returns normally, which never equals an expected message.
    template <class F> static std::string crashOf(F&& f) {
        try {
            f();
        } catch (const Crash& crash) {
            return crash.what();
        }
        return "no crash";
    }
};

// The three observers differ only in filter: any has neither name nor sender, named filters by
// name only, and fromSender by sender only.
TEST_F(NotificationTest, SelectorObserversFilterByNameAndSender) {
    Ref<ObserverObject> any = makeObserver(), named = makeObserver(), fromSender = makeObserver();
    Ref<> sender = str("sender");
    SEL noted = sel_registerName("noted:");
    send<void>(centre(), "addObserver:selector:name:object:", any.get(), noted, static_cast<id>(nullptr),
               static_cast<id>(nullptr));
    send<void>(centre(), "addObserver:selector:name:object:", named.get(), noted,
               str("keyboardWillHide").get(), static_cast<id>(nullptr));
    send<void>(centre(), "addObserver:selector:name:object:", fromSender.get(), noted,
               static_cast<id>(nullptr), sender.get());
    // A selector without an argument is performed without one.
    send<void>(centre(), "addObserver:selector:name:object:", named.get(), sel_registerName("hideKeyboard"),
               str("keyboardWillHide").get(), static_cast<id>(nullptr));

    post("keyboardWillHide", nullptr);
    // Sent by the very object fromSender registered with, so this post matches fromSender's
    // filter.
    post("Other", sender);
    // Another string object with equal text is another sender: senders compare by identity.
    post("Other", str("sender"));

    // any gets all three posts. named gets only the keyboardWillHide post, once for each of its
    // two registrations. fromSender gets only the post whose sender is the identical object.
    EXPECT_EQ(any->received,
              (std::vector<std::string>{"keyboardWillHide/nil", "Other/sender", "Other/sender"}));
    // The order shows that two registrations of one observer for the same post are delivered in
    // the order they were added.
    EXPECT_EQ(named->received, (std::vector<std::string>{"keyboardWillHide/nil", "hideKeyboard"}));
    EXPECT_EQ(fromSender->received, (std::vector<std::string>{"Other/sender"}));

    // Removal by name drops both of named's keyboardWillHide registrations, the hideKeyboard one
    // included, as the size check below shows.
    send<void>(centre(), "removeObserver:name:object:", named.get(), str("keyboardWillHide").get(),
               static_cast<id>(nullptr));
    // removeObserver: with no name or object drops every registration of the observer.
    send<void>(centre(), "removeObserver:", any.get());
    post("keyboardWillHide", nullptr);
    EXPECT_EQ(any->received.size(), 3u);
    EXPECT_EQ(named->received.size(), 2u);
}

// As on the systems served, the centre neither retains a selector observer nor forgets it when
// it is freed: the registration stays until removeObserver:, and a post that reaches it ends
// the process. Posts of other names pass it by.
TEST_F(NotificationTest, AFreedObserverStaysRegisteredAndAPostReachingItCrashes) {
    // gone watches the observer without keeping it alive. freed keeps the bare pointer so that
    // removeObserver: can still be given it after the object is gone.
    Weak<> gone;
    id freed;
    {
        Ref<ObserverObject> observer = makeObserver();
        gone = observer.get();
        freed = observer.get();
        send<void>(centre(), "addObserver:selector:name:object:", observer.get(), sel_registerName("noted:"),
                   str("Ping").get(), static_cast<id>(nullptr));
    }
    EXPECT_EQ(gone.lock(), nullptr) << "the centre did not keep it alive";
    // A live observer on another name shows that posts not aimed at the freed registration are
    // still delivered normally.
    Ref<ObserverObject> alive = makeObserver();
    send<void>(centre(), "addObserver:selector:name:object:", alive.get(), sel_registerName("noted:"),
               str("Pong").get(), static_cast<id>(nullptr));
    post("Pong", nullptr);
    EXPECT_EQ(alive->received, (std::vector<std::string>{"Pong/nil"}));

    for (int post = 0; post < 2; ++post) // not dropped by the first
        EXPECT_EQ(crashOf([&] { this->post("Ping", nullptr); }),
                  "-[TestObserver noted:]: message sent to deallocated instance");

    send<void>(centre(), "removeObserver:", freed); // compared by identity, not sent to
    // After removal the Ping post reaches nobody and no longer crashes. alive is registered only
    // for Pong, so its count stays at 1.
    post("Ping", nullptr);
    EXPECT_EQ(alive->received.size(), 1u);
}

// What the platform expects of an observer: it removes itself before it goes.
TEST_F(NotificationTest, AnObserverThatRemovesItselfInDeallocIsNeverReached) {
    // dealloc unregisters first and only then chains to the superclass through sendSuper, starting
    // at TidyObserver, so the object is gone from the centre before it is torn down.
    ClassBuilder(runtime(), "TidyObserver", "TestObserver")
        .method("dealloc",
                [this](id self, SEL sel) {
                    send<void>(centre(), "removeObserver:", self);
                    sendSuper<void>(objc_getClass("TidyObserver"), self, sel);
                })
        .build();
    {
        Ref<> tidy = send<Ref<>>(objc_getClass("TidyObserver"), "new");
        send<void>(centre(), "addObserver:selector:name:object:", tidy.get(), sel_registerName("noted:"),
                   str("Ping").get(), static_cast<id>(nullptr));
    }
    // The test passes when this post returns without a Crash, so no expectation follows it.
    post("Ping", nullptr);
}

TEST_F(NotificationTest, BlockObserversAndTheirTokens) {
    std::vector<std::string> seen;
    // Captures seen by reference. It records name:value, taking the value from userInfo under key
    // k.
    Ref<> block = block_make([&](id note) {
        seen.push_back(ns::toStd(send<Ref<>>(note, "name")) + ":" +
                       ns::toStd(ns::get(send<Ref<>>(note, "userInfo"), "k")));
    });
    // Reads null only once nothing holds the token, which shows whether the centre keeps it after
    // the local reference ends.
    Weak<> tokenWeak;
    {
        Ref<> token = send<Ref<>>(centre(), "addObserverForName:object:queue:usingBlock:", str("Ping").get(),
                                  static_cast<id>(nullptr), static_cast<id>(nullptr), block.get());
        ASSERT_NE(token, nullptr);
        tokenWeak = token.get();
    }
    Ref<> token = tokenWeak.lock();
    ASSERT_NE(token, nullptr); // the centre keeps the token until it is removed
    // Only this post carries userInfo. The Pong post after it does not match the block's name, so
    // seen gets exactly one entry.
    send<void>(centre(), "postNotificationName:object:userInfo:", str("Ping").get(), static_cast<id>(nullptr),
               ns::dict({{"k", "v"}}).get());
    send<void>(centre(), "postNotificationName:object:", str("Pong").get(), static_cast<id>(nullptr));
    EXPECT_EQ(seen, (std::vector<std::string>{"Ping:v"}));

    // Removal releases the centre's hold. Once the local reference is dropped too, the weak
    // reference reads null, so the token has been freed.
    send<void>(centre(), "removeObserver:", token.get());
    token = nullptr;
    EXPECT_EQ(tokenWeak.lock(), nullptr);
    post("Ping", nullptr);
    EXPECT_EQ(seen.size(), 1u);
}

// remover is registered before late, so during the post it runs first and removes late. late then
// receiving nothing shows that a removal made mid-post takes effect for the rest of that same
// post.
TEST_F(NotificationTest, AnObserverRemovedDuringAPostGetsNoMoreOfIt) {
    Ref<ObserverObject> late = makeObserver();
    Ref<> remover = block_make([&](id) { send<void>(centre(), "removeObserver:", late.get()); });
    Ref<> token = send<Ref<>>(centre(), "addObserverForName:object:queue:usingBlock:", str("Ping").get(),
                              static_cast<id>(nullptr), static_cast<id>(nullptr), remover.get());
    send<void>(centre(), "addObserver:selector:name:object:", late.get(), sel_registerName("noted:"),
               str("Ping").get(), static_cast<id>(nullptr));
    post("Ping", nullptr);
    EXPECT_TRUE(late->received.empty());
    // A centre of one's own is separate from the default one.
    Ref<> own = send<Ref<>>(send<Ref<>>(objc_getClass("NSNotificationCenter"), "alloc"), "init");
    // A centre made with alloc/init is a different object from the default one, while
    // defaultCenter keeps answering one object.
    EXPECT_NE(own.get(), centre().get());
    EXPECT_EQ(centre().get(), centre().get());
}

// Four threads each add a block observer for Tick, then kPosts times add a selector observer for
// Other, post Tick and remove that observer, so registration, removal and delivery overlap.
TEST_F(NotificationTest, ThreadsPostWhileOthersRegisterAndRemove) {
    constexpr int kThreads = 4, kPosts = 200;
    std::atomic<int> counts[kThreads] = {};
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&, t] {
            // Makes the fixture's runtime current on this thread as well, for the sends below.
            RuntimeScope scope(&runtime());
            // counts[t] is atomic because posts from other threads also reach this block and
            // increment it at the same time.
            Ref<> block = block_make([&, t](id) { counts[t].fetch_add(1); });
            Ref<> token =
                send<Ref<>>(centre(), "addObserverForName:object:queue:usingBlock:", str("Tick").get(),
                            static_cast<id>(nullptr), static_cast<id>(nullptr), block.get());
            Ref<ObserverObject> observer = makeObserver();
            for (int i = 0; i < kPosts; ++i) {
                // Registered for Other, never posted, so noted: is not called. Only the add and
                // remove traffic on the centre matters here.
                send<void>(centre(), "addObserver:selector:name:object:", observer.get(),
                           sel_registerName("noted:"), str("Other").get(), static_cast<id>(nullptr));
                // A Tick post from any thread reaches every block still registered, so a thread's
                // count is at least kPosts and may be higher.
                post("Tick", nullptr);
                send<void>(centre(), "removeObserver:", observer.get());
            }
            // Removed only after this thread's last post, so each of its own kPosts posts found
            // the block registered.
            send<void>(centre(), "removeObserver:", token.get());
        });
    }
    for (auto& t : threads)
        t.join();
    // Each thread's observer was registered for all of its own posts.
    for (int t = 0; t < kThreads; ++t)
        EXPECT_GE(counts[t].load(), kPosts);
    // Every registration was removed: a later post reaches nobody.
    int before[kThreads];
    // Taken after every join, when no thread runs, so any change after the post below could come
    // only from a registration left behind.
    for (int t = 0; t < kThreads; ++t)
        before[t] = counts[t].load();
    post("Tick", nullptr);
    for (int t = 0; t < kThreads; ++t)
        EXPECT_EQ(counts[t].load(), before[t]);
}

} // namespace
} // namespace foundation_test
