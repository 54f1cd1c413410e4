#include "platform/terminal/alsa_speaker.h"

#include <alsa/asoundlib.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "platform/ascii.h"

namespace platform {
namespace {

constexpr unsigned kRate = 44100;
constexpr std::int16_t kAmplitude = 6000;
// Room for a second of sound, so that a tone is queued at once and the
// caller's clock, not the device, sets the pace.
constexpr unsigned kBufferMicroseconds = 1000000;

// ALSA prints its complaints (no card, no such device) on standard error,
// which is the screen; they are of no use to the user.
void QuietAlsaErrors(const char*, int, const char*, int, const char*, ...) {}

bool IsOff(const std::string& name) { return SameIgnoringAsciiCase(name, "off"); }

std::string DeviceFromEnvironment() {
  const char* name = std::getenv("CLARIVON_SOUND");
  return name != nullptr && *name != '\0' ? std::string(name) : std::string("default");
}

snd_pcm_t* OpenPcm(const std::string& name) {
  snd_pcm_t* pcm = nullptr;
  if (snd_pcm_open(&pcm, name.c_str(), SND_PCM_STREAM_PLAYBACK, 0) < 0) return nullptr;
  if (snd_pcm_set_params(pcm, SND_PCM_FORMAT_S16, SND_PCM_ACCESS_RW_INTERLEAVED, 1, kRate, 1,
                         kBufferMicroseconds) < 0) {
    snd_pcm_close(pcm);
    return nullptr;
  }
  // Start playing as soon as a tone arrives, not when the buffer is full.
  snd_pcm_sw_params_t* sw = nullptr;
  snd_pcm_sw_params_alloca(&sw);
  if (snd_pcm_sw_params_current(pcm, sw) == 0) {
    snd_pcm_sw_params_set_start_threshold(pcm, sw, 1);
    snd_pcm_sw_params(pcm, sw);
  }
  return pcm;
}

}  // namespace

struct AlsaSpeaker::Device {
  snd_pcm_t* pcm = nullptr;
};

AlsaSpeaker::AlsaSpeaker() : AlsaSpeaker(DeviceFromEnvironment()) {}

AlsaSpeaker::AlsaSpeaker(std::string device) : name_(std::move(device)) {
  snd_lib_error_set_handler(QuietAlsaErrors);
  // The device is opened at the first tone: opening a missing one costs
  // milliseconds that the first screen should not wait for.
  if (IsOff(name_)) opened_ = true;
}

AlsaSpeaker::~AlsaSpeaker() {
  if (device_ == nullptr) return;
  // Whatever is still queued belongs to a tone whose time has already run
  // by the caller's clock; drain so a file device gets all of it.
  snd_pcm_drain(device_->pcm);
  snd_pcm_close(device_->pcm);
  delete device_;
}

void AlsaSpeaker::Play(int hertz, double seconds) {
  if (seconds <= 0) return;
  if (!opened_) {
    opened_ = true;  // one attempt only: a missing device stays silent
    if (snd_pcm_t* pcm = OpenPcm(name_)) device_ = new Device{pcm};
  }
  if (device_ == nullptr) return;
  const auto frames = static_cast<std::size_t>(std::lround(seconds * kRate));
  std::vector<std::int16_t> samples(frames, 0);
  if (hertz > 0) {
    // Square wave: the sign flips every half period.
    const double half_periods_per_frame = 2.0 * hertz / kRate;
    for (std::size_t i = 0; i < frames; ++i) {
      const auto half_period = static_cast<std::uint64_t>(static_cast<double>(i) * half_periods_per_frame);
      samples[i] = (half_period % 2 == 0) ? kAmplitude : static_cast<std::int16_t>(-kAmplitude);
    }
  }
  std::size_t done = 0;
  int recoveries = 0;
  while (done < frames) {
    const snd_pcm_sframes_t written = snd_pcm_writei(device_->pcm, samples.data() + done, frames - done);
    if (written >= 0) {
      done += static_cast<std::size_t>(written);
      continue;
    }
    // The queue ran dry between tones (or the device was suspended): start
    // again; a device that keeps failing is given up for this tone.
    if (++recoveries > 3 || snd_pcm_recover(device_->pcm, static_cast<int>(written), 1) < 0) return;
  }
}

}  // namespace platform
