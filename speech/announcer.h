#pragma once
// The quarter-hour announcer's rules: when to start a worker, and which
// recorded words a worker plays.
#include <cstdint>

struct AnnouncerState {
    int32_t AnnouncerStarted = 0;  // 1 once a worker ran for LastMinuteSeen
    int32_t LastMinuteSeen = 0;    // the minute the previous tick read
};

// One tick of the one-second timer with the speak mode and the minute shown.
// Returns true when a worker is to start now: once per change of minute, and
// at the first tick with speaking on.
bool AnnouncerStep(AnnouncerState& state, int32_t speakTime, int32_t minute) noexcept;

// Relative names of the words, beside the executable ("\male\ten.wav"), or
// nullptr when nothing is to be played: a speak mode other than 1 (male) or
// 2 (female), an hour outside 0 to 12, a minute that is no quarter.
const char* TimeIsSound(int32_t speakTime) noexcept;
const char* HourSound(int32_t speakTime, int32_t hour) noexcept;
const char* QuarterSound(int32_t speakTime, int32_t minute) noexcept;
bool IsQuarter(int32_t minute) noexcept;
