#pragma once
// When to try writing another program's title again after a write to it ran
// out of time. Each try waits for the whole time limit, so a program that has
// stopped answering is tried at most once in a while instead of on every tick.
#include <cstdint>

constexpr uint32_t kHungWindowRestMs = 1000;

class HungWindowRest {
public:
    // Whether a write to window may be tried at now (milliseconds of a
    // wrapping 32-bit tick count).
    bool MayWrite(uintptr_t window, uint32_t now) const noexcept {
        return window != resting_ || now - since_ >= kHungWindowRestMs;
    }
    // The outcome of a write to window at now.
    void Written(uintptr_t window, uint32_t now, bool timedOut) noexcept {
        if (timedOut) {
            resting_ = window;
            since_ = now;
        } else if (window == resting_) {
            resting_ = 0;
        }
    }

private:
    uintptr_t resting_ = 0;
    uint32_t since_ = 0;
};
