#pragma once
// Adding the tray icon again after it failed. At a busy logon a program
// started from the Run key can ask for its icon while the shell is not yet
// answering: the add fails or runs out of time, and "TaskbarCreated" never
// comes, since the shell was already there. Without its icon, and with the
// desktop clock off, the clock would have no way in for the whole session.
#include <cstdint>

constexpr uint32_t kTrayRetryPeriodMs = 1000;   // one try a second
constexpr uint32_t kTrayRetryForMs = 120000;    // for two minutes at most

class TrayRetry {
public:
    // The first add failed at now (milliseconds of a wrapping tick count).
    void Failed(uint32_t now) noexcept {
        retrying_ = true;
        since_ = now;
    }
    // On a retry tick at now: whether to try once more; false also means the
    // retries are over (added, the shell announced itself, or time is up).
    bool TryAgain(uint32_t now) noexcept {
        if (retrying_ && now - since_ >= kTrayRetryForMs) retrying_ = false;
        return retrying_;
    }
    // The icon is there: added by a retry, or again after "TaskbarCreated".
    void Added() noexcept { retrying_ = false; }
    bool Retrying() const noexcept { return retrying_; }

private:
    bool retrying_ = false;
    uint32_t since_ = 0;
};
