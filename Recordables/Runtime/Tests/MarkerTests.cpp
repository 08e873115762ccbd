/*
 * Checks that each marker class has one shared instance, also when several threads ask for it at
 * once, and that a Disperser passes its calls on to its handle. Observers receive markers as
 * TransitionPtr, so comparing pointers is enough to recognise one, as long as the class never has
 * a second instance.
 */
#include <gtest/gtest.h>

#include <memory>
#include <thread>
#include <vector>

#include "Host/Core/Errors.h"
#include "Recordables/Runtime/Disperser.h"
#include "Recordables/Runtime/RedoTransition.h"
#include "Recordables/Runtime/ResetTransition.h"
#include "Recordables/Runtime/SingletonTransition.h"
#include "Recordables/Runtime/UndoTransition.h"

namespace Brenn::Recordables {
namespace {

class FirstMarker final : public SingletonTransition<FirstMarker> {};
class SecondMarker final : public SingletonTransition<SecondMarker> {};
// Used by the thread test alone, so no other test here asks for its instance before the threads
// do.
class RacedMarker final : public SingletonTransition<RacedMarker> {};

TEST(SingletonTransition, OneInstancePerMarkerClass) {
    EXPECT_EQ(FirstMarker::Instance(), FirstMarker::Instance());
    EXPECT_EQ(SecondMarker::Instance(), SecondMarker::Instance());
    // Instance returns a pointer to the marker's own class, so both sides are brought to the
    // common TransitionPtr before comparing.
    EXPECT_NE(static_cast<TransitionPtr>(FirstMarker::Instance()),
              static_cast<TransitionPtr>(SecondMarker::Instance()));
    TransitionPtr asTransition = FirstMarker::Instance();
    EXPECT_NE(std::dynamic_pointer_cast<FirstMarker>(asTransition), nullptr);
    EXPECT_EQ(std::dynamic_pointer_cast<SecondMarker>(asTransition), nullptr);
}

TEST(SingletonTransition, ConcurrentFirstCallsMakeOneInstance) {
    // Each thread writes only its own element and the vector keeps its size, so no lock is needed;
    // the elements are read after all threads have been joined.
    std::vector<const RacedMarker*> seen(8);
    std::vector<std::thread> threads;
    for (std::size_t i = 0; i < seen.size(); ++i) {
        threads.emplace_back([&seen, i] { seen[i] = RacedMarker::Instance().get(); });
    }
    for (auto& thread : threads) thread.join();
    for (const auto* instance : seen) EXPECT_EQ(instance, seen[0]);
    EXPECT_NE(seen[0], nullptr);
}

TEST(HistoryMarkers, EachHasOneInstance) {
    EXPECT_EQ(UndoTransition::Instance(), UndoTransition::Instance());
    EXPECT_EQ(RedoTransition::Instance(), RedoTransition::Instance());
    EXPECT_EQ(ResetTransition::Instance(), ResetTransition::Instance());
    EXPECT_NE(static_cast<TransitionPtr>(UndoTransition::Instance()),
              static_cast<TransitionPtr>(RedoTransition::Instance()));
}

TEST(Disperser, DisposesItsHandleOnEveryCall) {
    int disposals = 0;
    struct Counting final : Host::Rx::IDisposable {
        explicit Counting(int& n) : count(n) {}
        void Dispose() override { ++count; }
        int& count;
    };
    auto disperser = Disperser::Of(std::make_shared<Counting>(disposals));
    disperser->Disperse();
    EXPECT_EQ(disposals, 1);
    // The disperser does not remember an earlier call, so the handle is disposed a second time.
    disperser->Disperse();
    EXPECT_EQ(disposals, 2);
    // Construction and call share one expression, so the test leaves open which of them throws for
    // a null handle.
    EXPECT_THROW(Disperser(nullptr).Disperse(), Host::NullReferenceError);
}

}  // namespace
}  // namespace Brenn::Recordables
