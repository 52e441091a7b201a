#pragma once

// A callable handed down a call, neither copied nor kept: what a function
// that calls back takes where a std::function's allocation and copy would
// cost on a hot path. The callable must outlive the call, as a lambda
// written in the call's arguments does.

#include <memory>
#include <type_traits>
#include <utility>

template <typename Signature>
class CallbackRef;

template <typename R, typename... Args>
class CallbackRef<R(Args...)>
{
public:
    template <typename F, typename = std::enable_if_t<!std::is_same_v<std::decay_t<F>, CallbackRef>>>
    CallbackRef(F &&f)  // NOLINT(google-explicit-constructor): passed as a lambda
        : object_(const_cast<void *>(static_cast<const void *>(std::addressof(f)))),
          call_([](void *object, Args... args) -> R {
              return (*static_cast<std::remove_reference_t<F> *>(object))(std::forward<Args>(args)...);
          })
    {
    }

    R operator()(Args... args) const { return call_(object_, std::forward<Args>(args)...); }

private:
    void *object_;
    R (*call_)(void *, Args...);
};
