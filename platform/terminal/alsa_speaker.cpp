#include "platform/terminal/alsa_speaker.h"

#include <alsa/asoundlib.h>

#include <cstdint>
#include <cstdlib>
#include <optional>
#include <vector>

#include "platform/ascii.h"
#include "platform/terminal/shared_library.h"

namespace platform {

// The functions of libasound that the speaker calls, with the types its
// headers declare. One list makes the members and takes them from the
// library.
// clang-format off
#define CLARIVON_ALSA_FUNCTIONS(F)         \
  F(snd_lib_error_set_handler)             \
  F(snd_pcm_close)                         \
  F(snd_pcm_drain)                         \
  F(snd_pcm_open)                          \
  F(snd_pcm_recover)                       \
  F(snd_pcm_set_params)                    \
  F(snd_pcm_sw_params)                     \
  F(snd_pcm_sw_params_current)             \
  F(snd_pcm_sw_params_free)                \
  F(snd_pcm_sw_params_malloc)              \
  F(snd_pcm_sw_params_set_start_threshold) \
  F(snd_pcm_writei)
// clang-format on

struct AlsaSpeaker::Alsa {
  CLARIVON_ALSA_FUNCTIONS(CLARIVON_LIBRARY_MEMBER)
  bool TakeFrom(const SharedLibrary& library) { return true CLARIVON_ALSA_FUNCTIONS(CLARIVON_LIBRARY_TAKE); }

  snd_pcm_t* pcm = nullptr;  // the open device
};

#undef CLARIVON_ALSA_FUNCTIONS

namespace {

constexpr const char* kAlsaLibrary = "libasound.so.2";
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

snd_pcm_t* OpenPcm(const AlsaSpeaker::Alsa& alsa, const std::string& name) {
  snd_pcm_t* pcm = nullptr;
  if (alsa.snd_pcm_open(&pcm, name.c_str(), SND_PCM_STREAM_PLAYBACK, 0) < 0) return nullptr;
  if (alsa.snd_pcm_set_params(pcm, SND_PCM_FORMAT_S16, SND_PCM_ACCESS_RW_INTERLEAVED, 1, kRate, 1,
                              kBufferMicroseconds) < 0) {
    alsa.snd_pcm_close(pcm);
    return nullptr;
  }
  // Start playing as soon as a tone arrives, not when the buffer is full.
  snd_pcm_sw_params_t* sw = nullptr;
  if (alsa.snd_pcm_sw_params_malloc(&sw) == 0) {
    if (alsa.snd_pcm_sw_params_current(pcm, sw) == 0) {
      alsa.snd_pcm_sw_params_set_start_threshold(pcm, sw, 1);
      alsa.snd_pcm_sw_params(pcm, sw);
    }
    alsa.snd_pcm_sw_params_free(sw);
  }
  return pcm;
}

}  // namespace

AlsaSpeaker::AlsaSpeaker() : AlsaSpeaker(DeviceFromEnvironment()) {}

AlsaSpeaker::AlsaSpeaker(std::string device) : AlsaSpeaker(std::move(device), kAlsaLibrary) {}

AlsaSpeaker::AlsaSpeaker(std::string device, std::string library)
    : name_(std::move(device)), library_(std::move(library)) {
  // The library and the device are opened at the first tone: both cost
  // milliseconds that the first screen should not wait for.
  if (IsOff(name_)) opened_ = true;
}

AlsaSpeaker::~AlsaSpeaker() {
  if (alsa_ == nullptr || alsa_->pcm == nullptr) return;
  // Whatever is still queued belongs to a tone whose time has already run
  // by the caller's clock; drain so a file device gets all of it.
  alsa_->snd_pcm_drain(alsa_->pcm);
  alsa_->snd_pcm_close(alsa_->pcm);
}

// One attempt only: a missing library or device stays silent.
void AlsaSpeaker::OpenDevice() {
  opened_ = true;
  const std::optional<SharedLibrary> library = SharedLibrary::Open(library_);
  if (!library) return;
  auto alsa = std::make_unique<Alsa>();
  if (!alsa->TakeFrom(*library)) return;
  alsa->snd_lib_error_set_handler(QuietAlsaErrors);
  alsa->pcm = OpenPcm(*alsa, name_);
  if (alsa->pcm != nullptr) alsa_ = std::move(alsa);
}

void AlsaSpeaker::Play(int hertz, double seconds) {
  if (seconds <= 0) return;
  if (!opened_) OpenDevice();
  if (alsa_ == nullptr) return;
  const auto frames = static_cast<std::size_t>(seconds * kRate + 0.5);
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
    const snd_pcm_sframes_t written = alsa_->snd_pcm_writei(alsa_->pcm, samples.data() + done, frames - done);
    if (written >= 0) {
      done += static_cast<std::size_t>(written);
      continue;
    }
    // The queue ran dry between tones (or the device was suspended): start
    // again; a device that keeps failing is given up for this tone.
    if (++recoveries > 3 || alsa_->snd_pcm_recover(alsa_->pcm, static_cast<int>(written), 1) < 0) return;
  }
}

}  // namespace platform
