/*
 * Checks subjects, observables and bags by recording what the handlers receive and comparing the
 * whole record, so a wrong order, a missing call and an extra call all fail.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Host/Core/Errors.h"
#include "Host/Rx/Disposable.h"
#include "Host/Rx/Subject.h"
#include "Host/Testing/LogCapture.h"

namespace Host::Rx {
namespace {

TEST(SubjectTest, DeliversInSubscriptionOrderUntilDisposed) {
    Subject<int> subject;
    std::vector<std::string> trace;
    auto a = subject.Subscribe([&](int v) { trace.push_back("a" + std::to_string(v)); });
    auto b = subject.Subscribe([&](int v) { trace.push_back("b" + std::to_string(v)); });
    subject.OnNext(1);
    a->Dispose();
    // The subscription is already inactive, so this second call returns early and b keeps its
    // place.
    a->Dispose();
    subject.OnNext(2);
    EXPECT_EQ(trace, (std::vector<std::string>{"a1", "b1", "b2"}));
}

TEST(SubjectTest, ChangesDuringADeliveryFollowTheRules) {
    Subject<int> subject;
    std::vector<std::string> trace;
    DisposablePtr late, victim;
    auto first = subject.Subscribe([&](int v) {
        trace.push_back("first" + std::to_string(v));
        if (v == 1) {
            // OnNext took its count of 2 before the loop, so this third entry is not reached for 1
            // and first receives 2.
            late = subject.Subscribe([&](int w) { trace.push_back("late" + std::to_string(w)); });
            // The victim is next in this same delivery. Its entry is set to null rather than
            // erased, which keeps the loop's indexes right and makes it skip the victim.
            victim->Dispose();
        }
    });
    victim = subject.Subscribe([&](int v) { trace.push_back("victim" + std::to_string(v)); });
    subject.OnNext(1);
    subject.OnNext(2);
    EXPECT_EQ(trace, (std::vector<std::string>{"first1", "first2", "late2"}));
}

TEST(SubjectTest, AThrowingHandlerIsReportedAndDeliveryGoesOn) {
    Testing::LogCapture log;
    Subject<int> subject;
    int seen = 0;
    auto a = subject.Subscribe([](int) { throw Host::InvalidOperationError("handler broke"); });
    auto b = subject.Subscribe([&](int v) { seen = v; });
    subject.OnNext(5);
    EXPECT_EQ(seen, 5);
    EXPECT_EQ(log.Count(LogType::Exception), 1u);
    EXPECT_TRUE(log.Contains("handler broke"));

    std::vector<std::string> routed;
    auto previous = SetUnhandledErrorHandler(
        [&](std::exception_ptr e) { routed.push_back(DescribeException(e)); });
    subject.OnNext(6);
    // The handler refers to the local vector but sits in a process-wide slot, so the previous one
    // must be back before this test returns.
    SetUnhandledErrorHandler(previous);
    EXPECT_EQ(routed, (std::vector<std::string>{"InvalidOperationError: handler broke"}));
}

TEST(SubjectTest, NestedDeliveriesAndDestructionFromAHandler) {
    auto subject = std::make_unique<Subject<int>>();
    std::vector<int> seen;
    auto a = subject->Subscribe([&](int v) {
        seen.push_back(v);
        // The nested delivery runs to its end inside the delivery of 1; the delivering counter
        // goes 1, 2, 1, 0.
        if (v == 1) subject->OnNext(2);
        // The destructor sees a delivery under way and makes the subscriber list hold itself
        // through keepAlive; OnNext frees it once the counter is back at 0.
        if (v == 3) subject.reset();
    });
    subject->OnNext(1);
    EXPECT_EQ(seen, (std::vector<int>{1, 2}));
    subject->OnNext(3);
    EXPECT_EQ(subject, nullptr);
    // The list was freed when the delivery of 3 ended, so the subscription's weak pointer no
    // longer locks and there is nothing to remove.
    a->Dispose();  // the subject is gone; disposing is still safe
}

TEST(SubjectTest, DestroyedInANestedDeliveryTheOuterOneFinishesOnTheSameList) {
    auto subject = std::make_unique<Subject<int>>();
    std::vector<std::string> seen;
    DisposablePtr b;
    auto a = subject->Subscribe([&](int v) {
        seen.push_back("a" + std::to_string(v));
        if (v == 1) subject->OnNext(2);
        if (v == 2) subject.reset();
    });
    b = subject->Subscribe([&](int v) {
        seen.push_back("b" + std::to_string(v));
        b->Dispose();
    });
    // Handler a gets 1 and starts the delivery of 2, in which it destroys the subject. The nested
    // loop still reaches b, which records b2 and empties its own entry. The outer loop then finds
    // null there, so b1 never appears.
    subject->OnNext(1);
    EXPECT_EQ(subject, nullptr);
    EXPECT_EQ(seen, (std::vector<std::string>{"a1", "a2", "b2"}));
    a->Dispose();
}

TEST(ObservableTest, AsObservableCreateAndFromEvent) {
    Subject<int> subject;
    std::vector<int> seen;
    auto view = subject.AsObservable();
    auto s = view.Subscribe([&](int v) { seen.push_back(v); });
    subject.OnNext(1);
    s->Dispose();
    subject.OnNext(2);

    auto created = Observable<int>::Create([](const Observer<int>& o) {
        o.OnNext(10);
        o.OnNext(11);
        return Disposable::Empty();
    });
    // Both values arrive before Subscribe returns, so the returned disposable can be dropped.
    created.Subscribe([&](int v) { seen.push_back(v); });

    Event<const int&> event;
    auto fromEvent = Observable<int>::FromEvent([&](const auto& h) { event.Add(h); },
                                                [&](const auto& h) { event.Remove(h); });
    auto sub = fromEvent.Subscribe([&](int v) { seen.push_back(v); });
    EXPECT_EQ(event.Count(), 1u);
    event.Raise(20);
    // Remove receives the same handler that was added, which is how the event's count falls back
    // to 0.
    sub->Dispose();
    EXPECT_EQ(event.Count(), 0u);
    event.Raise(21);
    EXPECT_EQ(seen, (std::vector<int>{1, 10, 11, 20}));
}

TEST(CompositeDisposableTest, DisposesAllAndDisposesLateAdditionsAtOnce) {
    std::vector<int> disposed;
    CompositeDisposable bag;
    bag.Add(Disposable::Create([&] { disposed.push_back(1); }));
    AddTo(Disposable::Create([&] { disposed.push_back(2); }), bag);
    EXPECT_EQ(bag.Count(), 2u);
    bag.Dispose();
    EXPECT_TRUE(bag.IsDisposed());
    EXPECT_EQ(bag.Count(), 0u);
    // The bag is already disposed, so 3 is recorded here and not stored; the Dispose that follows
    // returns early and repeats nothing.
    bag.Add(Disposable::Create([&] { disposed.push_back(3); }));
    bag.Dispose();
    EXPECT_EQ(disposed, (std::vector<int>{1, 2, 3}));
}

}  // namespace
}  // namespace Host::Rx
