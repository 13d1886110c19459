#pragma once
#include <cstdint>

namespace hopsa::bench {

// Every heap allocation in this program, from any thread: calls of the global
// operator new and of the C allocator (malloc, calloc, realloc, aligned_alloc,
// memalign, posix_memalign, valloc), which the benchmark binary interposes.
uint64_t AllocationCount();

}  // namespace hopsa::bench
