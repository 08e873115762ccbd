#include "Commons/Runtime/RandomEx.h"

#include "Host/Core/Errors.h"

namespace Brenn::Commons::RandomEx {

std::mt19937& sRandom() {
    static std::mt19937 generator{std::random_device{}()};
    return generator;
}

int Next(int maxExclusive) {
    if (maxExclusive < 0) throw Host::ArgumentOutOfRangeError("maxExclusive");
    if (maxExclusive <= 1) return 0;
    std::uniform_int_distribution<int> pick(0, maxExclusive - 1);
    return pick(sRandom());
}

}  // namespace Brenn::Commons::RandomEx
