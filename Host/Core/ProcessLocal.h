#pragma once
// ProcessLocal<T>: one object of process-wide state (a singleton's instance, a back stack, a
// store of values), made on first use and kept until the process ends.
//
//   State& state = [] -> State& { static ProcessLocal<State> slot; return slot.Get(); }();
//
// It stands where a function-local `static T` would, and differs from one in a single way: every
// ProcessLocal made so far is on one list, so a test harness can end them all between tests
// (newest first) and each next use makes its object afresh, as in a new process. That is
// Host::Testing::GlobalState's job; nothing in the game ends them.
//
// Get() is not synchronised: state that several threads reach guards its Get() with a lock of
// its own (as the singletons do). Taking a place on the list is synchronised.

#include <memory>

namespace Host {

namespace Testing {
class GlobalState;
}

class ProcessLocalBase {
public:
    ProcessLocalBase(const ProcessLocalBase&) = delete;
    ProcessLocalBase& operator=(const ProcessLocalBase&) = delete;

protected:
    ProcessLocalBase() = default;
    ~ProcessLocalBase() = default;
    // Puts this on the list of made objects (once per making).
    void Listed();

private:
    friend class Testing::GlobalState;
    // Destroys the object; the next Get() makes a new one.
    virtual void End() = 0;
    // Ends every listed object, newest first, objects made while ending included.
    static void EndAll();
};

template <class T>
class ProcessLocal final : public ProcessLocalBase {
public:
    ProcessLocal() = default;

    // The object, value-initialised on the first call (or the first since it was ended).
    T& Get() {
        if (!object_) {
            object_ = std::make_unique<T>();
            Listed();
        }
        return *object_;
    }

private:
    void End() override {
        // Moved out first, so that a destructor that reaches this slot again finds it empty.
        const auto ending = std::move(object_);
    }

    std::unique_ptr<T> object_;
};

}  // namespace Host
