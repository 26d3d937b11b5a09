/*
 * Decides at each timer tick whether the announcer should start, and turns a speak mode, an hour
 * and a quarter minute into the relative names of recorded words. AnnouncerStep keeps its state
 * between ticks, and the sound lookups pick a voice table through Voice and then index it.
 */
#include "announcer.h"

bool AnnouncerStep(AnnouncerState& state, int32_t speakTime, int32_t minute) noexcept {
    if (speakTime == 0) return false;
    if (state.AnnouncerStarted == 0) {
        state.AnnouncerStarted = 1;
        state.LastMinuteSeen = minute;
        return true;
    }
    // A new minute clears the flag, so the next tick starts again. For example, with a start in
    // minute 14, the first tick of minute 15 returns false and the second returns true.
    if (minute != state.LastMinuteSeen) state.AnnouncerStarted = 0;
    state.LastMinuteSeen = minute;
    return false;
}

namespace {

// Both voice tables keep the same order: 0 is "time is", 1 to 12 are the hours, 13 is o'clock, and
// 14 to 16 are the quarters.
const char* const kMale[] = {
    "\\male\\timeis.wav", "\\male\\one.wav",   "\\male\\two.wav",     "\\male\\three.wav",   "\\male\\four.wav",
    "\\male\\five.wav",   "\\male\\six.wav",   "\\male\\seven.wav",   "\\male\\eight.wav",   "\\male\\nine.wav",
    "\\male\\ten.wav",    "\\male\\eleven.wav", "\\male\\twelve.wav", "\\male\\oclock.wav",  "\\male\\fifteen.wav",
    "\\male\\thirty.wav", "\\male\\fortyfive.wav",
};
const char* const kFemale[] = {
    "\\female\\timeis.wav",  "\\female\\one.wav",     "\\female\\two.wav",     "\\female\\three.wav",
    "\\female\\four.wav",    "\\female\\five.wav",    "\\female\\six.wav",     "\\female\\seven.wav",
    "\\female\\eight.wav",   "\\female\\nine.wav",    "\\female\\ten.wav",     "\\female\\eleven.wav",
    "\\female\\twelve.wav",  "\\female\\oclock.wav",  "\\female\\fifteen.wav", "\\female\\thirty.wav",
    "\\female\\fortyfive.wav",
};
constexpr int kTimeIs = 0;
constexpr int kTwelve = 12;
constexpr int kOclock = 13;

const char* const* Voice(int32_t speakTime) noexcept {
    if (speakTime == 1) return kMale;
    if (speakTime == 2) return kFemale;
    return nullptr;
}

}  // namespace

bool IsQuarter(int32_t minute) noexcept { return minute == 0 || minute == 15 || minute == 30 || minute == 45; }

const char* TimeIsSound(int32_t speakTime) noexcept {
    const char* const* voice = Voice(speakTime);
    return voice != nullptr ? voice[kTimeIs] : nullptr;
}

const char* HourSound(int32_t speakTime, int32_t hour) noexcept {
    const char* const* voice = Voice(speakTime);
    if (voice == nullptr || hour < 0 || hour > 12) return nullptr;
    // Hour 0 is spoken as twelve.
    return voice[hour == 0 ? kTwelve : hour];
}

const char* QuarterSound(int32_t speakTime, int32_t minute) noexcept {
    const char* const* voice = Voice(speakTime);
    if (voice == nullptr || !IsQuarter(minute)) return nullptr;
    // Minute 30 gives 13 + 2 = 15, which is "thirty"; minute 0 gives o'clock.
    return voice[kOclock + minute / 15];
}
