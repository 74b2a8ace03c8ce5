// A value the user-interface thread writes and a timer thread reads while
// it runs. It is a std::atomic of the value's own width, and copies like a
// plain value so the records that hold it stay copyable.
#pragma once

#include <atomic>

template <typename T> class SharedValue : public std::atomic<T> {
public:
    static_assert(std::atomic<T>::is_always_lock_free, "a shared value must be a single machine word");

    SharedValue(T value = T{}) noexcept : std::atomic<T>(value) {}
    SharedValue(const SharedValue &other) noexcept : std::atomic<T>(other.load()) {}
    SharedValue &operator=(const SharedValue &other) noexcept {
        this->store(other.load());
        return *this;
    }
    using std::atomic<T>::operator=;
};
