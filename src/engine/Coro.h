#pragma once
// Picks the standard coroutine header where it exists and falls back to the
// experimental one (the browser toolchain's libc++ only has the latter).
#if __has_include(<coroutine>) && !defined(HOPSA_FORCE_EXPERIMENTAL_COROUTINE)
#include <coroutine>
namespace hopsa::coro {
using std::coroutine_handle;
using std::suspend_always;
using std::suspend_never;
}  // namespace hopsa::coro
#else
#include <experimental/coroutine>
namespace hopsa::coro {
using std::experimental::coroutine_handle;
using std::experimental::suspend_always;
using std::experimental::suspend_never;
}  // namespace hopsa::coro
#endif
