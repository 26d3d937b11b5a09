#pragma once
// What Wine played, as captured by tools/wine-run into $CV_AUDIO_CAPTURE,
// and the recorded words it is compared with.
#include <initializer_list>
#include <string>
#include <vector>

using Bytes = std::vector<unsigned char>;

// The capture file's Windows path; empty outside tools/wine-run.
std::string CapturePath();
void ClearCapture();
// Waits until the capture has not grown for two seconds, and returns it.
Bytes CaptureWhenQuiet();

// The 16-bit sample data of the WAV files beside this program, one after
// the other ("\\male\\ten.wav").
Bytes Words(std::initializer_list<const char*> relativePaths);

// captured is exactly the words, give or take silence: when the machine is
// busy, Wine's mixer may fill an underrun with silent samples, but every
// other sample must arrive as recorded, in order.
bool PlayedExactly(const Bytes& captured, const Bytes& words);
// The same for the end of captured only.
bool EndsWith(const Bytes& captured, const Bytes& tail);
