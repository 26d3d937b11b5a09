#pragma once
// Re-formats DateText, RamText and TimeText from the local time and memory status.
void RefreshClockTexts();
