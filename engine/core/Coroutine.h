#pragma once
// The coroutine names the engine uses, from <coroutine> where the standard library has it and from
// <experimental/coroutine> where it has only that (libc++ 13, which emscripten 3.1 ships). Code
// names them as eng::co::coroutine_handle and so on, never std:: directly.
#if __has_include(<coroutine>)
#include <coroutine>
namespace eng::co {
using std::coroutine_handle;
using std::noop_coroutine;
using std::suspend_always;
using std::suspend_never;
}  // namespace eng::co
#elif __has_include(<experimental/coroutine>)
#include <experimental/coroutine>
// Clang 14 finds the promise traits in std::experimental but warns each time it does.
#pragma clang diagnostic ignored "-Wdeprecated-experimental-coroutine"
namespace eng::co {
using std::experimental::coroutine_handle;
using std::experimental::noop_coroutine;
using std::experimental::suspend_always;
using std::experimental::suspend_never;
}  // namespace eng::co
#else
#error "this compiler's standard library has no coroutine header"
#endif
