#include "Commons/Runtime/TaskEx.h"

#include <cmath>

#include "Host/Frame/Awaitables.h"
#include "Host/Math/Random.h"

namespace Brenn::Commons::TaskEx {

int SequentialStrumPattern::GetDelay(int count, int index) const {
    (void)count;
    return index * _intervalMills;
}

int DiagonalQuadStrumPattern::GetDelay(int count, int index) const {
    const int side = static_cast<int>(std::sqrt(static_cast<float>(count)));
    if (side == 0) return index * _intervalMills;
    return (index / side + index % side) * _intervalMills;
}

namespace StrumPatterns {

std::shared_ptr<IStrumPattern> Random(int intervalMills) {
    std::shared_ptr<IStrumPattern> patterns[] = {
        std::make_shared<SequentialStrumPattern>(intervalMills),
        std::make_shared<DiagonalQuadStrumPattern>(intervalMills),
    };
    return patterns[Host::Random::Range(0, 2)];
}

std::shared_ptr<SequentialStrumPattern> RandomLinear(int intervalMills) {
    return std::make_shared<SequentialStrumPattern>(intervalMills);
}

std::shared_ptr<DiagonalQuadStrumPattern> RandomQuad(int intervalMills) {
    return std::make_shared<DiagonalQuadStrumPattern>(intervalMills);
}

}  // namespace StrumPatterns

namespace {

Host::Task<> StartAfter(int delayMills, std::function<Host::Task<>()> block) {
    co_await Host::Delay(delayMills);
    co_await block();
}

}  // namespace

Host::Task<> WhenStrummed(std::vector<std::function<Host::Task<>()>> taskBlocks,
                          std::shared_ptr<IStrumPattern> pattern) {
    if (!pattern) pattern = std::make_shared<DiagonalQuadStrumPattern>(100);
    const int count = static_cast<int>(taskBlocks.size());
    std::vector<Host::Task<>> started;
    started.reserve(taskBlocks.size());
    for (int index = 0; index < count; ++index) {
        started.push_back(
            StartAfter(pattern->GetDelay(count, index), std::move(taskBlocks[index])));
    }
    auto all = Host::WhenAll(std::move(started));
    co_await all;
}

}  // namespace Brenn::Commons::TaskEx
