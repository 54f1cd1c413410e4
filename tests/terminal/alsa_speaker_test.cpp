/*
 * Tests AlsaSpeaker by what it leaves behind: ALSA's file device writes the tones to a WAV file in
 * a TempFolder, and ReadWav loads it for checks of length, pitch and silence. Where no sound can
 * come out, the tests look at the elapsed time, at standard error or for the absence of the file.
 * Speakers live in an inner block, so that they are destroyed before their output is examined.
 */
#include "platform/terminal/alsa_speaker.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <iterator>

#include "support/test_support.h"
#include "support/wav_file.h"

using platform::AlsaSpeaker;
using testing_support::AllZero;
using testing_support::SignChanges;
using testing_support::TempFolder;
using testing_support::WavFile;

namespace {

// Runs the body with standard error going to a file; returns what was
// written there.
std::string StandardErrorOf(const std::function<void()>& body) {
  TempFolder folder;
  const std::string path = (folder.Path() / "stderr").string();
  // Anything still buffered must go out before descriptor 2 is pointed at the file, or it would
  // count as the body's output.
  std::fflush(stderr);
  // Swapping the descriptor itself also catches what a library writes to standard error by its own
  // means.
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
  WavFile wav;
  ASSERT_TRUE(testing_support::ReadWav(out, wav));
  EXPECT_EQ(wav.channels, 1);
  EXPECT_EQ(wav.bits, 16);
  ASSERT_EQ(wav.rate, 44100);
  // 0.5, 0.2 and 0.3 s at 44100 samples a second; the silent tone takes its full time too.
  ASSERT_EQ(wav.samples.size(), 22050u + 8820u + 13230u);
  // A square wave changes sign twice a period.
  EXPECT_NEAR(SignChanges(wav.samples, 0, 22050), 440, 1);
  EXPECT_TRUE(AllZero(wav.samples, 22050, 8820));
  // 1000 Hz for 0.3 s is 300 periods, so 600 changes.
  EXPECT_NEAR(SignChanges(wav.samples, 22050 + 8820, 13230), 600, 1);
}

TEST(AlsaSpeaker, OffAndMissingDevicesAreQuietSilence) {
  TempFolder folder;
  const std::string stderr_text = StandardErrorOf([&] {
    // Twenty tones of half a second would last 10 s if they were waited for.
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

TEST(AlsaSpeaker, WithoutTheSoundLibraryTonesAreSilence) {
  TempFolder folder;
  const std::filesystem::path out = folder.Path() / "out.wav";
  {
    AlsaSpeaker speaker("file:'" + out.string() + "',wav", "libasound-not-here.so.2");
    EXPECT_LT(SecondsOf([&] { speaker.Play(440, 0.5); }), 0.5);
  }
  EXPECT_FALSE(std::filesystem::exists(out));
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
  WavFile wav;
  ASSERT_TRUE(testing_support::ReadWav(out, wav));
  // 500 Hz for 0.1 s is 4410 samples and 50 periods, so 100 changes.
  EXPECT_EQ(wav.samples.size(), 4410u);
  EXPECT_NEAR(SignChanges(wav.samples, 0, 4410), 100, 1);
}

}  // namespace
