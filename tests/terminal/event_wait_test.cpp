#include "platform/terminal/event_wait.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <thread>

#include "platform/terminal/terminal_signals.h"

using platform::EventWait;
using platform::TerminalSignals;

namespace {

using Clock = EventWait::Clock;
using std::chrono::milliseconds;

class EventWaitTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(::pipe(pipe_), 0);
    signals.Install();
  }
  void TearDown() override {
    signals.Remove();
    for (const int fd : pipe_)
      if (fd >= 0) ::close(fd);
  }
  int ReadEnd() const { return pipe_[0]; }
  void Write() const { ASSERT_EQ(::write(pipe_[1], "x", 1), 1); }
  void CloseWriteEnd() {
    ::close(pipe_[1]);
    pipe_[1] = -1;
  }

  TerminalSignals signals;
  const EventWait wait{signals};

 private:
  int pipe_[2] = {-1, -1};
};

TEST_F(EventWaitTest, ASleepEndsAtItsTimeOrAtTheSourceThatIsReady) {
  pollfd source{ReadEnd(), POLLIN, POLLIN};
  Clock::time_point start = Clock::now();
  wait.Sleep({&source, 1}, start + milliseconds(30));
  EXPECT_GE(Clock::now() - start, milliseconds(30));
  EXPECT_EQ(source.revents, 0) << "the time ended it";

  Write();
  start = Clock::now();
  wait.Sleep({&source, 1}, EventWait::kNever);
  EXPECT_LT(Clock::now() - start, milliseconds(500));
  EXPECT_EQ(source.revents, POLLIN);

  // A source left out does not end it, however ready.
  pollfd left_out{-1, POLLIN, 0};
  start = Clock::now();
  wait.Sleep({&left_out, 1}, start + milliseconds(30));
  EXPECT_GE(Clock::now() - start, milliseconds(30));

  CloseWriteEnd();
  char byte;
  ASSERT_EQ(::read(ReadEnd(), &byte, 1), 1);
  wait.Sleep({&source, 1}, EventWait::kNever);
  EXPECT_TRUE(source.revents & POLLHUP) << "the other side has gone";
}

TEST_F(EventWaitTest, ASignalEndsTheSleepAtOnceAndStaysTheStepsToActOn) {
  pollfd source{ReadEnd(), POLLIN, 0};
  ::raise(SIGWINCH);
  Clock::time_point start = Clock::now();
  wait.Sleep({&source, 1}, EventWait::kNever);
  EXPECT_LT(Clock::now() - start, milliseconds(500));
  EXPECT_EQ(source.revents, 0);
  EXPECT_TRUE(signals.TakeResize());

  // The wake-up was taken: the next sleep runs its time.
  start = Clock::now();
  wait.Sleep({&source, 1}, start + milliseconds(30));
  EXPECT_GE(Clock::now() - start, milliseconds(30));
}

// The step runs at once, then after each sleep, with what ended it; the wait
// sleeps in between however long it lasts, and no longer than the step asks.
TEST_F(EventWaitTest, UntilRunsTheStepAfterEachSleepUntilItIsOverOrTheDeadlinePasses) {
  pollfd source{ReadEnd(), POLLIN, 0};
  std::vector<short> seen;
  std::thread writer([this] {
    std::this_thread::sleep_for(milliseconds(150));
    Write();
  });
  wait.Until({&source, 1}, EventWait::kNever, [&] {
    seen.push_back(source.revents);
    return EventWait::Step{source.revents != 0};
  });
  writer.join();
  EXPECT_EQ(seen, (std::vector<short>{0, POLLIN})) << "it slept through the 150 ms";

  // The deadline ends it even though the step never says so; a step's wake
  // time brings it round in between, with nothing ready.
  char byte;
  ASSERT_EQ(::read(ReadEnd(), &byte, 1), 1);
  seen.clear();
  const Clock::time_point start = Clock::now();
  wait.Until({&source, 1}, start + milliseconds(100), [&] {
    seen.push_back(source.revents);
    return EventWait::Step{false, Clock::now() + milliseconds(40)};
  });
  const auto lasted = Clock::now() - start;
  EXPECT_GE(lasted, milliseconds(100));
  EXPECT_LT(lasted, milliseconds(400));
  EXPECT_EQ(seen, (std::vector<short>{0, 0, 0, 0})) << "at 0, 40, 80 and 100 ms";
}

}  // namespace
