#pragma once
// Square-wave tones through ALSA on the device that CLARIVON_SOUND names
// ("default" when unset, "off" for silence). A missing device is silence,
// never a failure, and ALSA's own error printing is kept off the screen.

#include <string>

namespace platform {

class AlsaSpeaker {
 public:
  AlsaSpeaker();  // reads CLARIVON_SOUND
  explicit AlsaSpeaker(std::string device);
  ~AlsaSpeaker();
  AlsaSpeaker(const AlsaSpeaker&) = delete;
  AlsaSpeaker& operator=(const AlsaSpeaker&) = delete;

  // Plays the tone (0 Hz: silence) for the seconds. May return before the
  // sound has finished; the caller keeps the tone's length by its own clock.
  void Play(int hertz, double seconds);

 private:
  struct Device;
  Device* device_ = nullptr;
  std::string name_;
  bool opened_ = false;
};

}  // namespace platform
