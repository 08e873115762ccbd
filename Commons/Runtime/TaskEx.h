#pragma once
// Staggered starts: a list of asynchronous blocks started in a wave, each after the delay that a
// strum pattern gives for its place in the list.

#include <functional>
#include <memory>
#include <vector>

#include "Host/Frame/Task.h"

namespace Brenn::Commons::TaskEx {

// Gives the start delay of each block of a wave.
class IStrumPattern {
public:
    virtual ~IStrumPattern() = default;
    // Milliseconds to wait before the block at `index` (0-based) of `count` blocks starts.
    virtual int GetDelay(int count, int index) const = 0;
};

// One block after another: block `index` starts after `index` intervals.
class SequentialStrumPattern : public IStrumPattern {
public:
    explicit SequentialStrumPattern(int intervalMills) : _intervalMills(intervalMills) {}
    int GetDelay(int count, int index) const override;

private:
    int _intervalMills;
};

// Along the diagonals of a square grid filled row by row (side: the whole square root of the
// count): a block waits (row + column) intervals, so the wave runs from the first corner on.
// Blocks beyond the square go on counting rows; with fewer than one row it is the sequential
// pattern.
class DiagonalQuadStrumPattern : public IStrumPattern {
public:
    explicit DiagonalQuadStrumPattern(int intervalMills) : _intervalMills(intervalMills) {}
    int GetDelay(int count, int index) const override;

private:
    int _intervalMills;
};

namespace StrumPatterns {
// The sequential or the diagonal pattern with `intervalMills`, chosen by the host's random source.
std::shared_ptr<IStrumPattern> Random(int intervalMills = 100);
std::shared_ptr<SequentialStrumPattern> RandomLinear(int intervalMills = 100);
std::shared_ptr<DiagonalQuadStrumPattern> RandomQuad(int intervalMills = 100);
}  // namespace StrumPatterns

// Starts every block at once, each behind its own delay of scaled game time (counted in the frame
// update; a zero delay still waits for the next update), calls it when the delay is over and
// completes when every block's task has completed. A block that throws or whose task fails fails
// the whole task at once while the other blocks run on. Without a pattern: the diagonal pattern
// with 100 ms.
Host::Task<> WhenStrummed(std::vector<std::function<Host::Task<>()>> taskBlocks,
                          std::shared_ptr<IStrumPattern> pattern = nullptr);

}  // namespace Brenn::Commons::TaskEx
