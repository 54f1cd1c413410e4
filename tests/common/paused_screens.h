#pragma once
// A scripted back-end that keeps the screen as each pause shows it: a timed
// message is gone again before a test could look at it.

#include <vector>

#include "platform/scripted/scripted_backend.h"
#include "platform/text_screen.h"

namespace testing_support {

class PauseViewingBackend : public platform::ScriptedBackend {
 public:
  std::vector<platform::TextScreen> paused_screens;
  void Pause(const platform::TextScreen& screen, double seconds) override {
    paused_screens.push_back(screen);
    ScriptedBackend::Pause(screen, seconds);
  }
};

}  // namespace testing_support
