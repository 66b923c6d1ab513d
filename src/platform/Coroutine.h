#pragma once

// The coroutine library types, under one name for both of our compilers.
//
// g++ 12 ships them in <coroutine> (namespace std). Emscripten 3.1.6's libc++ 13 has only
// <experimental/coroutine> (namespace std::experimental), which clang 14 still accepts for
// co_await/co_yield/co_return. Code never names either namespace: it includes this header and
// writes platform::coro::coroutine_handle<>, platform::coro::suspend_always and so on.
//
// platform::coro is a namespace of using-declarations rather than an alias of all of std, so
// that only the coroutine vocabulary is reachable through it.

#if __has_include(<coroutine>)
#include <coroutine>
#define STREETLIFE_CORO_NS ::std
#elif __has_include(<experimental/coroutine>)
#include <experimental/coroutine>
#define STREETLIFE_CORO_NS ::std::experimental
#else
#error "No coroutine support library: need <coroutine> or <experimental/coroutine>"
#endif

namespace platform::coro {

using STREETLIFE_CORO_NS::coroutine_handle;
using STREETLIFE_CORO_NS::coroutine_traits;
using STREETLIFE_CORO_NS::noop_coroutine;
using STREETLIFE_CORO_NS::noop_coroutine_handle;
using STREETLIFE_CORO_NS::noop_coroutine_promise;
using STREETLIFE_CORO_NS::suspend_always;
using STREETLIFE_CORO_NS::suspend_never;

}  // namespace platform::coro

#undef STREETLIFE_CORO_NS
