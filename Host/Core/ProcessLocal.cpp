/*
 * Registers slots in the order they are made and drains that list from the back.
 */
#include "Host/Core/ProcessLocal.h"

#include <mutex>
#include <vector>

namespace Host {
namespace {

struct MadeList {
    std::mutex mutex;
    std::vector<ProcessLocalBase*> made;
};

// Built on the first call, so a slot used during another file's static initialisation still finds
// a constructed list.
MadeList& Made() {
    static MadeList list;
    return list;
}

}  // namespace

void ProcessLocalBase::Listed() {
    auto& list = Made();
    std::lock_guard lock(list.mutex);
    list.made.push_back(this);
}

void ProcessLocalBase::EndAll() {
    auto& list = Made();
    for (;;) {
        ProcessLocalBase* newest = nullptr;
        {
            std::lock_guard lock(list.mutex);
            if (list.made.empty()) return;
            newest = list.made.back();
            // Taken off before End, so a slot made again meanwhile keeps its new entry.
            list.made.pop_back();
        }
        newest->End();  // outside the lock: a destructor may make or reach other slots
    }
}

}  // namespace Host
