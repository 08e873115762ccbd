/*
 * Pins down three runtime helpers: singletons built on first read, a store that hands out one
 * value per type, and subjects that call their registered observers. The singleton tests steer and
 * count construction through two file-level atomics, which they set before the first read. The
 * store is reached through static calls, so an entry would outlive its test; the tests here take
 * out what they put in. The observer tests build a local subject, register stack objects by
 * address and compare the names gathered by the callback.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "Commons/Runtime/Intents/Intent.h"
#include "Commons/Runtime/Observers.h"
#include "Commons/Runtime/Singleton.h"

namespace Brenn::Commons {
namespace {

// Atomic because the constructor runs on whichever thread reads first.
std::atomic<int> sConstructed{0};
std::atomic<int> sFailuresLeft{0};

// The constructor is private, so the befriended base is what builds the instance.
class Counter : public Singleton<Counter> {
    friend class Singleton<Counter>;
    Counter() { ++sConstructed; }
};

class Flaky : public Singleton<Flaky> {
    friend class Singleton<Flaky>;
    // The post-decrement tests the old value: set to 1, the first construction sees 1 and throws,
    // the second sees 0 and succeeds.
    Flaky() {
        if (sFailuresLeft-- > 0) throw Host::InvalidOperationError("not yet");
    }
};

// Resetting the counter does not drop an existing instance, so Counter must not be read before
// this test.
TEST(SingletonTest, ConcurrentFirstReadsMakeOneInstance) {
    sConstructed = 0;
    std::vector<std::thread> threads;
    std::vector<Counter*> seen(8);
    // The vector has its full size before the threads start, so they write to separate elements
    // without a reallocation; i is copied because the loop goes on changing it.
    for (int i = 0; i < 8; ++i) threads.emplace_back([&, i] { seen[i] = &Counter::Instance(); });
    // Joining first makes the threads' writes visible to the checks below.
    for (auto& t : threads) t.join();
    for (auto* p : seen) EXPECT_EQ(p, seen[0]);
    EXPECT_EQ(sConstructed, 1);
}

// A throwing constructor must leave no half-made instance behind; the later reads then share the
// one that succeeded.
TEST(SingletonTest, AFailingConstructorIsRetriedOnTheNextRead) {
    sFailuresLeft = 1;
    EXPECT_THROW(Flaky::Instance(), Host::InvalidOperationError);
    Flaky* first = &Flaky::Instance();
    EXPECT_EQ(first, &Flaky::Instance());
}

struct Base {
    virtual ~Base() = default;
};
struct Derived : Base {};

TEST(IntentTest, ValuesAreTakenOncePerType) {
    using Intents::Intent;
    Intent::Set<int>(5);
    EXPECT_EQ(Intent::Get<int>(), 5);
    EXPECT_THROW(Intent::Get<int>(), Host::KeyNotFoundError);
    EXPECT_EQ(Intent::GetOrDefault<int>(), 0);

    Intent::Set<std::string>("first");
    // A second Set replaces the first value rather than queueing behind it, and GetOrDefault takes
    // the value just as Get does.
    Intent::Set<std::string>("second");
    EXPECT_EQ(Intent::GetOrDefault<std::string>(), "second");
    EXPECT_EQ(Intent::GetOrDefault<std::string>(), "");
}

TEST(IntentTest, ValuesAreFiledUnderTheTypeArgument) {
    using Intents::Intent;
    // The pointer's static type is Base although the object is a Derived; the lookup by
    // shared_ptr<Derived> must miss, because the dynamic type plays no part.
    std::shared_ptr<Base> value = std::make_shared<Derived>();
    Intent::Set<std::shared_ptr<Base>>(value);
    EXPECT_EQ(Intent::GetOrDefault<std::shared_ptr<Derived>>(), nullptr);
    EXPECT_EQ(Intent::Get<std::shared_ptr<Base>>(), value);
}

// Null is the exception to taking once: reads leave it in place until a real value overwrites it.
TEST(IntentTest, ANoneEntryStaysAndReadsAsNone) {
    using Intents::Intent;
    Intent::Set<std::shared_ptr<Base>>(nullptr);
    EXPECT_EQ(Intent::Get<std::shared_ptr<Base>>(), nullptr);
    EXPECT_EQ(Intent::Get<std::shared_ptr<Base>>(), nullptr);
    EXPECT_EQ(Intent::GetOrDefault<std::shared_ptr<Base>>(), nullptr);
    auto value = std::make_shared<Base>();
    Intent::Set<std::shared_ptr<Base>>(value);  // a real value replaces it and can be taken
    EXPECT_EQ(Intent::Get<std::shared_ptr<Base>>(), value);
    EXPECT_THROW(Intent::Get<std::shared_ptr<Base>>(), Host::KeyNotFoundError);
}

TEST(IntentTest, AnEmptyOptionalIsANoneEntry) {
    using Intents::Intent;
    using Maybe = std::optional<int>;
    using MaybeBase = std::optional<std::shared_ptr<Base>>;
    Intent::Set<Maybe>(std::nullopt);
    Intent::Set<MaybeBase>(std::nullopt);
    EXPECT_EQ(Intent::Get<Maybe>(), std::nullopt);
    EXPECT_EQ(Intent::Get<Maybe>(), std::nullopt);  // still there
    EXPECT_EQ(Intent::GetOrDefault<MaybeBase>(), std::nullopt);
    EXPECT_EQ(Intent::Get<MaybeBase>(), std::nullopt);

    Intent::Set<Maybe>(0);  // a held 0 is a value: taken once
    EXPECT_EQ(Intent::Get<Maybe>(), Maybe(0));
    EXPECT_THROW(Intent::Get<Maybe>(), Host::KeyNotFoundError);
    // The outer optional is what counts: it holds a null pointer here, so it is a value, unlike
    // std::nullopt, and is taken once.
    Intent::Set<MaybeBase>(std::shared_ptr<Base>());
    EXPECT_EQ(Intent::GetOrDefault<MaybeBase>(), MaybeBase(nullptr));
    EXPECT_THROW(Intent::Get<MaybeBase>(), Host::KeyNotFoundError);
}

// Updater returns the address of the member, so the observer must outlive the passes that use it.
struct NamedObserver : IObserver<std::string*> {
    explicit NamedObserver(std::string name) : name(std::move(name)) {}
    std::string* Updater() override { return &name; }
    std::string name;
};

TEST(SubjectDelegateTest, NotificationWalksASnapshot) {
    SubjectDelegate<std::string*> subject;
    NamedObserver a("a"), b("b"), c("c");
    subject.NotifyObserver([](std::string*) { FAIL() << "no observers yet"; });
    subject.AddObserver(&a);
    subject.AddObserver(&b);
    subject.AddObserver(&c);
    // A second registration of the same observer is kept and gets its own call.
    subject.AddObserver(&a);
    std::vector<std::string> seen;
    subject.NotifyObserver([&](std::string* name) {
        seen.push_back(*name);
        // Removing b in the middle of the pass must not make the walk skip c.
        if (*name == "b") subject.RemoveObserver(&b);
    });
    EXPECT_EQ(seen, (std::vector<std::string>{"a", "b", "c", "a"}));
    seen.clear();
    // One removal drops the first entry for a: the list a, c, a becomes c, a.
    subject.RemoveObserver(&a);
    subject.NotifyObserver([&](std::string* name) { seen.push_back(*name); });
    EXPECT_EQ(seen, (std::vector<std::string>{"c", "a"}));
}

TEST(SubjectDelegateTest, AFailureEndsThePass) {
    SubjectDelegate<std::string*> subject;
    NamedObserver a("a"), b("b");
    subject.AddObserver(&a);
    subject.AddObserver(&b);
    std::vector<std::string> seen;
    // The callback's exception leaves NotifyObserver unchanged, and b is not called.
    EXPECT_THROW(subject.NotifyObserver([&](std::string* name) {
        seen.push_back(*name);
        throw Host::InvalidOperationError("stop");
    }),
                 Host::InvalidOperationError);
    EXPECT_EQ(seen, (std::vector<std::string>{"a"}));
    EXPECT_THROW(subject.NotifyObserver(nullptr), Host::ArgumentNullError);
}

TEST(SubjectDelegateTest, ANullObserverIsRefusedWhenAdded) {
    SubjectDelegate<std::string*> subject;
    NamedObserver a("a");
    subject.AddObserver(&a);
    try {
        subject.AddObserver(nullptr);
        FAIL() << "expected ArgumentNullError";
    } catch (const Host::ArgumentNullError& error) {
        EXPECT_EQ(error.ParamName(), "observer");
    }
    // Removing null is accepted quietly, unlike adding it, and a stays registered.
    subject.RemoveObserver(nullptr);
    std::vector<std::string> seen;
    subject.NotifyObserver([&](std::string* name) { seen.push_back(*name); });
    EXPECT_EQ(seen, (std::vector<std::string>{"a"}));
}

}  // namespace
}  // namespace Brenn::Commons
