#include "platform/terminal/alsa_speaker.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <vector>

#include "support/test_support.h"

using platform::AlsaSpeaker;
using testing_support::TempFolder;

namespace {

struct Wav {
  int channels = 0;
  int rate = 0;
  int bits = 0;
  std::vector<std::int16_t> samples;
};

std::uint32_t Le32(const std::string& b, std::size_t at) {
  return static_cast<std::uint8_t>(b[at]) | static_cast<std::uint8_t>(b[at + 1]) << 8 |
         static_cast<std::uint8_t>(b[at + 2]) << 16 | static_cast<std::uint32_t>(static_cast<std::uint8_t>(b[at + 3])) << 24;
}
std::uint16_t Le16(const std::string& b, std::size_t at) {
  return static_cast<std::uint16_t>(static_cast<std::uint8_t>(b[at]) | static_cast<std::uint8_t>(b[at + 1]) << 8);
}

// Reads a PCM WAV file; the data chunk runs to the end of the file, which
// also covers a header whose length was never filled in.
::testing::AssertionResult ReadWav(const std::filesystem::path& path, Wav& wav) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return ::testing::AssertionFailure() << "ALSA's file device wrote no " << path;
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (bytes.size() < 12 || bytes.compare(0, 4, "RIFF") != 0 || bytes.compare(8, 4, "WAVE") != 0)
    return ::testing::AssertionFailure() << path << " is not a WAV file";
  std::size_t at = 12;
  while (at + 8 <= bytes.size()) {
    const std::string id = bytes.substr(at, 4);
    const std::uint32_t size = Le32(bytes, at + 4);
    if (id == "fmt ") {
      wav.channels = Le16(bytes, at + 10);
      wav.rate = static_cast<int>(Le32(bytes, at + 12));
      wav.bits = Le16(bytes, at + 22);
    } else if (id == "data") {
      for (std::size_t i = at + 8; i + 1 < bytes.size(); i += 2)
        wav.samples.push_back(static_cast<std::int16_t>(Le16(bytes, i)));
      return ::testing::AssertionSuccess();
    }
    at += 8 + size + (size & 1);
  }
  return ::testing::AssertionFailure() << path << " has no data chunk";
}

int SignChanges(const std::vector<std::int16_t>& samples, std::size_t first, std::size_t count) {
  int changes = 0;
  for (std::size_t i = first + 1; i < first + count; ++i)
    if ((samples[i] < 0) != (samples[i - 1] < 0)) ++changes;
  return changes;
}

bool AllZero(const std::vector<std::int16_t>& samples, std::size_t first, std::size_t count) {
  for (std::size_t i = first; i < first + count; ++i)
    if (samples[i] != 0) return false;
  return true;
}

// Runs the body with standard error going to a file; returns what was
// written there.
std::string StandardErrorOf(const std::function<void()>& body) {
  TempFolder folder;
  const std::string path = (folder.Path() / "stderr").string();
  std::fflush(stderr);
  const int saved = ::dup(2);
  std::FILE* file = std::fopen(path.c_str(), "w");
  ::dup2(::fileno(file), 2);
  body();
  std::fflush(stderr);
  ::dup2(saved, 2);
  ::close(saved);
  std::fclose(file);
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

double SecondsOf(const std::function<void()>& body) {
  const auto start = std::chrono::steady_clock::now();
  body();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

TEST(AlsaSpeaker, FileDeviceGetsSquareWavesOfTheRightPitchAndLength) {
  TempFolder folder;
  const std::filesystem::path out = folder.Path() / "out.wav";
  {
    AlsaSpeaker speaker("file:'" + out.string() + "',wav");
    speaker.Play(440, 0.5);
    speaker.Play(0, 0.2);
    speaker.Play(1000, 0.3);
  }
  Wav wav;
  ASSERT_TRUE(ReadWav(out, wav));
  EXPECT_EQ(wav.channels, 1);
  EXPECT_EQ(wav.bits, 16);
  ASSERT_EQ(wav.rate, 44100);
  ASSERT_EQ(wav.samples.size(), 22050u + 8820u + 13230u);
  // A square wave changes sign twice a period.
  EXPECT_NEAR(SignChanges(wav.samples, 0, 22050), 440, 1);
  EXPECT_TRUE(AllZero(wav.samples, 22050, 8820));
  EXPECT_NEAR(SignChanges(wav.samples, 22050 + 8820, 13230), 600, 1);
}

TEST(AlsaSpeaker, OffAndMissingDevicesAreQuietSilence) {
  TempFolder folder;
  const std::string stderr_text = StandardErrorOf([&] {
    for (const char* name : {"off", "OFF", "no_such_device", "hw:97,0"}) {
      AlsaSpeaker speaker{std::string(name)};
      // Nothing is played, so nothing waits for the tone's length.
      EXPECT_LT(SecondsOf([&] {
                  for (int i = 0; i < 20; ++i) speaker.Play(440, 0.5);
                }),
                0.5)
          << name;
    }
  });
  EXPECT_EQ(stderr_text, "");
}

TEST(AlsaSpeaker, TakesTheDeviceFromTheEnvironment) {
  TempFolder folder;
  const std::filesystem::path out = folder.Path() / "env.wav";
  ::setenv("CLARIVON_SOUND", ("file:'" + out.string() + "',wav").c_str(), 1);
  {
    AlsaSpeaker speaker;
    speaker.Play(500, 0.1);
  }
  ::setenv("CLARIVON_SOUND", "off", 1);
  {
    AlsaSpeaker speaker;
    speaker.Play(500, 0.1);
  }
  ::unsetenv("CLARIVON_SOUND");
  Wav wav;
  ASSERT_TRUE(ReadWav(out, wav));
  EXPECT_EQ(wav.samples.size(), 4410u);
  EXPECT_NEAR(SignChanges(wav.samples, 0, 4410), 100, 1);
}

}  // namespace
