#pragma once
// Host::TaskScope: the tasks that belong to one owner (a component), ended together with it.
//
// A task joins the scope that is current when it is created. The scene host makes a component's
// scope current around each of its host events (OnCreate, OnSceneStart, OnFrame, event handlers
// bound in scene data, ...); a task that resumes makes its own scope current again, so tasks
// that it starts join the same scope. Outside of every scope a task belongs to the loop's root
// and keeps the loop's rule (cancelled and freed when the loop shuts down).
//
// End() cancels the scope's tasks while their owner is still alive: see the rule at the top of
// Host/Frame/Task.h. Main thread only.

#include <cstddef>
#include <memory>

namespace Host {

class TaskScope;

namespace detail {
class PromiseBase;
// The scope current on this thread; null at the root.
inline thread_local TaskScope* currentScope = nullptr;
// Unfinished task frames, linked through their promises (see PromiseBase).
struct TaskList {
    PromiseBase* head = nullptr;
};
}  // namespace detail

class TaskScope : public std::enable_shared_from_this<TaskScope> {
public:
    TaskScope() = default;
    // Ends the scope (see End) if it has not ended yet.
    ~TaskScope();
    TaskScope(const TaskScope&) = delete;
    TaskScope& operator=(const TaskScope&) = delete;

    // The scope in which a task created now starts; null at the root.
    static TaskScope* Current() noexcept { return detail::currentScope; }

    // Makes `scope` current until the guard goes (null: the root).
    class Enter {
    public:
        explicit Enter(TaskScope* scope) noexcept : previous_(detail::currentScope) {
            detail::currentScope = scope;
        }
        ~Enter() { detail::currentScope = previous_; }
        Enter(const Enter&) = delete;
        Enter& operator=(const Enter&) = delete;

    private:
        TaskScope* previous_;
    };

    // Cancels every task of the scope: a suspended one resumes now with OperationCanceledError
    // thrown by the await it waits in, one that runs now gets it at its next await, and every
    // later await of these tasks, and of tasks started in the scope from now on, throws it too.
    // The tasks move to the root, so that a task that catches the cancellation and goes on is
    // still freed at loop shutdown.
    void End();
    bool HasEnded() const noexcept { return ended_; }
    // Tasks of the scope that have not ended (counts them).
    std::size_t TaskCount() const noexcept;

private:
    friend class detail::PromiseBase;
    friend class Scheduler;

    detail::TaskList tasks_;
    bool ended_ = false;
};

// The scope that was current when it was made, held weakly: for objects that start tasks later on
// behalf of their owner (heartbeats, queue handlers), wherever they are called from. A scope not
// owned by a std::shared_ptr (a component's is) counts as ended.
class OwnerScope {
public:
    OwnerScope() : rooted_(TaskScope::Current() == nullptr) {
        if (!rooted_) scope_ = TaskScope::Current()->weak_from_this();
    }

    // True when the owner is gone or its scope has ended: start nothing more for it.
    bool HasEnded() const {
        if (rooted_) return false;
        const auto scope = scope_.lock();
        return !scope || scope->HasEnded();
    }
    // Calls `start` with the owner's scope current (the root for an owner of no scope).
    template <class F>
    void Run(F&& start) const {
        const auto scope = scope_.lock();
        TaskScope::Enter enter(scope.get());
        start();
    }

private:
    bool rooted_;
    std::weak_ptr<TaskScope> scope_;
};

}  // namespace Host
