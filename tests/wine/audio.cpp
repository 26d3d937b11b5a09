/*
 * Reads back the audio Wine captured and compares it with the sample data of recorded WAV files.
 * Words joins the data chunks that WordData finds. CaptureWhenQuiet polls the capture file until
 * its size stops changing. PlayedExactly and EndsWith compare both sides after Audible drops every
 * all-zero 16-bit sample, so silence inserted anywhere does not count.
 */
#include "audio.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>

#include "support.h"

std::string CapturePath() {
    const char* path = std::getenv("CV_AUDIO_CAPTURE");
    return path != nullptr ? HostPath(path) : std::string();
}

void ClearCapture() {
    CloseHandle(CreateFileA(CapturePath().c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                            CREATE_ALWAYS, 0, nullptr));
}

Bytes CaptureWhenQuiet() {
    // No file can have this size, so the first reading never counts as quiet.
    size_t last = static_cast<size_t>(-1);
    // Eight unchanged readings 250 ms apart make two seconds, and any growth resets the count to
    // zero.
    for (int quiet = 0; quiet < 8;) {
        Sleep(250);
        const size_t now = ReadWholeFile(CapturePath()).size();
        quiet = now == last ? quiet + 1 : 0;
        last = now;
    }
    return ReadWholeFile(CapturePath());
}

namespace {

Bytes WordData(const std::string& relative) {
    const Bytes wav = ReadWholeFile(ProgramFolder() + relative);
    // Chunks start after the 12-byte RIFF header, each with a 4-byte id and a 4-byte little-endian
    // size.
    for (size_t at = 12; at + 8 <= wav.size();) {
        const uint32_t size = wav[at + 4] | wav[at + 5] << 8 | wav[at + 6] << 16 | static_cast<uint32_t>(wav[at + 7]) << 24;
        // A data chunk whose size runs past the file is cut to the bytes actually present.
        if (std::string(wav.begin() + at, wav.begin() + at + 4) == "data")
            return Bytes(wav.begin() + at + 8, wav.begin() + at + 8 + std::min<size_t>(size, wav.size() - at - 8));
        // Odd sizes are padded to even, so a 7-byte chunk advances 16 bytes.
        at += 8 + size + (size & 1);
    }
    ADD_FAILURE() << "no data chunk in " << relative;
    return {};
}

Bytes Audible(const Bytes& pcm) {
    Bytes out;
    // A trailing odd byte is not a whole sample and is skipped.
    for (size_t i = 0; i + 1 < pcm.size(); i += 2)
        if (pcm[i] != 0 || pcm[i + 1] != 0) out.insert(out.end(), {pcm[i], pcm[i + 1]});
    return out;
}

}  // namespace

Bytes Words(std::initializer_list<const char*> relativePaths) {
    Bytes all;
    for (const char* word : relativePaths) {
        const Bytes data = WordData(word);
        all.insert(all.end(), data.begin(), data.end());
    }
    return all;
}

bool PlayedExactly(const Bytes& captured, const Bytes& words) {
    return captured.size() >= words.size() && Audible(captured) == Audible(words);
}

bool EndsWith(const Bytes& captured, const Bytes& tail) {
    const Bytes audible = Audible(captured), wanted = Audible(tail);
    return audible.size() >= wanted.size() && std::equal(wanted.begin(), wanted.end(), audible.end() - wanted.size());
}
