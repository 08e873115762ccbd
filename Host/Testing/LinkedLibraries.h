#pragma once
// The libraries that the running program names as needed (the DT_NEEDED entries of its own
// dynamic section, not those of its libraries nor those opened later), in their order.

#include <string>
#include <vector>

namespace Host::Testing {

std::vector<std::string> LinkedLibraries();

}  // namespace Host::Testing
