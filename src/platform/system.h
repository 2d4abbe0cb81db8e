// Facts about the machine the game runs on.
#pragma once

#include <cstdint>

namespace plat {

// Total physical memory in bytes; 0 when the system does not say.
std::uint64_t TotalPhysicalMemory();

}  // namespace plat
