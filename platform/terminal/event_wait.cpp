#include "platform/terminal/event_wait.h"

#include <algorithm>
#include <array>
#include <climits>
#include <stdexcept>

#include "platform/terminal/terminal_signals.h"

namespace platform {
namespace {

// The waits of the back-end watch one or two sources besides the signals.
constexpr std::size_t kMostSources = 4;

// Rounded up: a sleep that ends a fraction of a millisecond early would
// only be followed by another one.
int MillisecondsUntil(EventWait::Clock::time_point until) {
  if (until == EventWait::kNever) return -1;
  const auto left = std::chrono::ceil<std::chrono::milliseconds>(until - EventWait::Clock::now()).count();
  return static_cast<int>(std::clamp<long long>(left, 0, INT_MAX));
}

}  // namespace

void EventWait::Sleep(std::span<pollfd> sources, Clock::time_point until) const {
  if (sources.size() > kMostSources) throw std::logic_error("too many sources for one wait");
  std::array<pollfd, kMostSources + 1> watched{};
  std::copy(sources.begin(), sources.end(), watched.begin());
  const int wake_fd = signals_ != nullptr ? signals_->WakeFd() : -1;
  watched[sources.size()] = {wake_fd, POLLIN, 0};
  const auto count = static_cast<nfds_t>(sources.size() + 1);
  const int ready = ::poll(watched.data(), count, MillisecondsUntil(until));
  for (std::size_t i = 0; i < sources.size(); ++i) sources[i].revents = ready > 0 ? watched[i].revents : 0;
  // Interrupted or woken: the signal that came is the step's to act on.
  if (wake_fd >= 0 && (ready < 0 || (watched[sources.size()].revents & POLLIN) != 0)) signals_->DrainWake();
}

void EventWait::Until(std::span<pollfd> sources, Clock::time_point deadline, const std::function<Step()>& step) const {
  for (pollfd& source : sources) source.revents = 0;
  for (;;) {
    const Step next = step();
    if (next.over || Clock::now() >= deadline) return;
    Sleep(sources, std::min(deadline, next.wake_by));
  }
}

}  // namespace platform
