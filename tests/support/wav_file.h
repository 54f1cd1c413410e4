#pragma once
// Reading back what ALSA's file device wrote: a mono 16-bit PCM WAV file,
// and the measures the tests take of it.

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <vector>

namespace testing_support {

struct WavFile {
  int channels = 0;
  int rate = 0;
  int bits = 0;
  std::vector<std::int16_t> samples;
};

// Reads a PCM WAV file; the data chunk runs to the end of the file, which
// also covers a header whose length was never filled in.
::testing::AssertionResult ReadWav(const std::filesystem::path& path, WavFile& wav);

// A square wave changes sign twice a period.
int SignChanges(const std::vector<std::int16_t>& samples, std::size_t first, std::size_t count);
bool AllZero(const std::vector<std::int16_t>& samples, std::size_t first, std::size_t count);

}  // namespace testing_support
