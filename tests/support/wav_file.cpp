/*
 * Loads a WAV file whole into memory, walks its chunks into a WavFile and measures stretches of
 * the samples. ReadWav returns at the first data chunk, so the format chunk has to stand before it
 * to be read. SignChanges and AllZero need just the sample vector and clip the asked stretch at
 * its end.
 */
#include "support/wav_file.h"

#include <fstream>
#include <iterator>
#include <string>

namespace testing_support {
namespace {

// Goes from the highest byte down: 44 AC 00 00 gives 0xAC44, which is 44100. The caller makes sure
// that four bytes are there.
std::uint32_t Le32(const std::string& b, std::size_t at) {
  std::uint32_t value = 0;
  for (int i = 3; i >= 0; --i) value = value << 8 | static_cast<std::uint8_t>(b[at + static_cast<std::size_t>(i)]);
  return value;
}

std::uint16_t Le16(const std::string& b, std::size_t at) {
  return static_cast<std::uint16_t>(static_cast<std::uint8_t>(b[at]) | static_cast<std::uint8_t>(b[at + 1]) << 8);
}

}  // namespace

::testing::AssertionResult ReadWav(const std::filesystem::path& path, WavFile& wav) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return ::testing::AssertionFailure() << "ALSA's file device wrote no " << path;
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (bytes.size() < 12 || bytes.compare(0, 4, "RIFF") != 0 || bytes.compare(8, 4, "WAVE") != 0)
    return ::testing::AssertionFailure() << path << " is not a WAV file";
  std::size_t at = 12;
  while (at + 8 <= bytes.size()) {
    const std::string id = bytes.substr(at, 4);
    const std::uint32_t size = Le32(bytes, at + 4);
    if (id == "fmt " && at + 24 <= bytes.size()) {
      wav.channels = Le16(bytes, at + 10);
      wav.rate = static_cast<int>(Le32(bytes, at + 12));
      wav.bits = Le16(bytes, at + 22);
    } else if (id == "data") {
      for (std::size_t i = at + 8; i + 1 < bytes.size(); i += 2)
        wav.samples.push_back(static_cast<std::int16_t>(Le16(bytes, i)));
      return ::testing::AssertionSuccess();
    }
    // Chunks start at even offsets, so one of 5 bytes takes 8 + 5 + 1 = 14.
    at += 8 + size + (size & 1);
  }
  return ::testing::AssertionFailure() << path << " has no data chunk";
}

int SignChanges(const std::vector<std::int16_t>& samples, std::size_t first, std::size_t count) {
  int changes = 0;
  // Zero counts as positive: 3, 0, -2 has one change.
  for (std::size_t i = first + 1; i < first + count && i < samples.size(); ++i)
    if ((samples[i] < 0) != (samples[i - 1] < 0)) ++changes;
  return changes;
}

// A stretch past the last sample passes too, so check the size first.
bool AllZero(const std::vector<std::int16_t>& samples, std::size_t first, std::size_t count) {
  for (std::size_t i = first; i < first + count && i < samples.size(); ++i)
    if (samples[i] != 0) return false;
  return true;
}

}  // namespace testing_support
