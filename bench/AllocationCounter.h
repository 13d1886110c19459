#pragma once
#include <cstdint>

namespace hopsa::bench {

// Every call of the global operator new in this program, from any thread.
// The benchmark binary replaces operator new to count them.
uint64_t AllocationCount();

}  // namespace hopsa::bench
