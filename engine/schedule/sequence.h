#pragma once
// Timed sequences written as coroutines: a step starts one, and it waits, changes something,
// waits again… across frames.
//
//   Sequence Scene3::fade_in(std::string name, float w) {
//       co_await wait(w);
//       while (alpha(name) < 1) { set_alpha(name, alpha(name) + 0.01f); co_await wait(0.01f); }
//   }
//
// The body runs at once up to its first wait. A wait of s seconds resumes on the first later
// frame whose time is at least s past the moment of waiting (never in the same frame). The
// engine ends a sequence when its component or object goes away, or its object is disabled.
#if __has_include(<coroutine>)
#include <coroutine>
namespace lm::coro {
using std::coroutine_handle;
using std::suspend_always;
using std::suspend_never;
} // namespace lm::coro
#else
#include <experimental/coroutine>
namespace lm::coro {
using std::experimental::coroutine_handle;
using std::experimental::suspend_always;
using std::experimental::suspend_never;
} // namespace lm::coro
#endif

#include <exception>
#include <utility>

namespace lm {

class Sequence {
  public:
    struct promise_type {
        double wait_seconds = 0;
        std::exception_ptr error;

        Sequence get_return_object() {
            return Sequence(coro::coroutine_handle<promise_type>::from_promise(*this));
        }
        coro::suspend_always initial_suspend() noexcept { return {}; }
        coro::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { error = std::current_exception(); }
    };
    using Handle = coro::coroutine_handle<promise_type>;

    Sequence() = default;
    explicit Sequence(Handle h) : handle_(h) {}
    Sequence(Sequence&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
    Sequence& operator=(Sequence&& o) noexcept {
        if (this != &o) {
            reset();
            handle_ = std::exchange(o.handle_, {});
        }
        return *this;
    }
    ~Sequence() { reset(); }

    Handle release() { return std::exchange(handle_, {}); }

  private:
    void reset() {
        if (handle_) handle_.destroy();
        handle_ = {};
    }
    Handle handle_;
};

struct WaitSeconds {
    double seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Sequence::Handle h) const noexcept { h.promise().wait_seconds = seconds; }
    void await_resume() const noexcept {}
};

// Wait at least `seconds` (and at least one frame).
inline WaitSeconds wait(double seconds) { return {seconds}; }
inline WaitSeconds next_frame() { return {0}; }

} // namespace lm
