#pragma once
// Square-wave tones through ALSA on the device that CLARIVON_SOUND names
// ("default" when unset, "off" for silence). libasound is loaded at the
// first tone, never for "off". A missing library or device is silence,
// never a failure, and ALSA's own error printing is kept off the screen.

#include <memory>
#include <string>

namespace platform {

class AlsaSpeaker {
 public:
  AlsaSpeaker();  // reads CLARIVON_SOUND
  explicit AlsaSpeaker(std::string device);
  // With the sound library of that file name (tests: one that is not
  // there).
  AlsaSpeaker(std::string device, std::string library);
  ~AlsaSpeaker();
  AlsaSpeaker(const AlsaSpeaker&) = delete;
  AlsaSpeaker& operator=(const AlsaSpeaker&) = delete;

  // Plays the tone (0 Hz: silence) for the seconds. May return before the
  // sound has finished; the caller keeps the tone's length by its own clock.
  void Play(int hertz, double seconds);

  struct Alsa;  // the functions of libasound that the speaker calls, and the open device

 private:
  void OpenDevice();

  std::string name_;
  std::string library_;
  std::unique_ptr<Alsa> alsa_;  // set once the device is open
  bool opened_ = false;
};

}  // namespace platform
