#include "platform/terminal/terminal_input.h"

#include <gtest/gtest.h>
#define NCURSES_NOMACROS
#include <curses.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "platform/terminal/terminal_display.h"
#include "terminal/pc_key_sequences.h"
#include "terminal/pseudo_terminal.h"

using platform::Key;
using platform::TerminalDisplay;
using platform::TerminalInput;
using testing_support::PseudoTerminal;
namespace keys = platform::keys;

namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

// The keyboard of a program on a terminal of the type.
class KeyboardOn {
 public:
  explicit KeyboardOn(const char* term) : terminal(25, 80, term) {
    started = display.Start(terminal.File(), terminal.File(), false);
    if (started) input.TakeKeyboard(terminal.Fd());
  }

  // Sleeps as a program waiting for keys does: until there is input, or
  // the rest of a kept-back sequence is no longer waited for, at most the
  // time. True when there is input.
  bool WaitForInput(milliseconds most) {
    pollfd source = input.Source();
    platform::EventWait().Sleep({&source, 1}, std::min(Clock::now() + most, input.RestDeadline()));
    return (source.revents & POLLIN) != 0;
  }

  // Waits for the typed input to arrive, then reads it.
  std::vector<Key> KeysOf(std::string_view typed) {
    terminal.Type(typed);
    EXPECT_TRUE(WaitForInput(milliseconds(1000)));
    return input.Read().keys;
  }

  struct Typed {
    std::vector<Key> keys;
    int rounds = 0;  // of the poll loop
  };
  // Types the pieces, the gap before each but the first, while the loop of
  // a program that waits for keys runs (a wait on the terminal, then a
  // read), until the keys expected have come (the last piece brings the
  // last of them).
  Typed TypeWithGaps(const std::vector<std::string>& pieces, milliseconds gap, std::size_t keys_expected) {
    std::thread typist([&] {
      for (std::size_t i = 0; i < pieces.size(); ++i) {
        if (i > 0) std::this_thread::sleep_for(gap);
        terminal.Type(pieces[i]);
      }
    });
    Typed typed;
    const Clock::time_point give_up = Clock::now() + std::chrono::seconds(3);
    while (typed.keys.size() < keys_expected && Clock::now() < give_up) {
      WaitForInput(milliseconds(2000));
      const std::vector<Key> keys = input.Read().keys;
      typed.keys.insert(typed.keys.end(), keys.begin(), keys.end());
      ++typed.rounds;
    }
    typist.join();
    return typed;
  }

  // The terminal description's own sequence for the capability; empty when
  // it has none.
  static std::string OwnSequence(const char* capability) {
    const char* sequence = tigetstr(capability);
    return sequence == nullptr || sequence == reinterpret_cast<const char*>(-1) ? "" : sequence;
  }

  PseudoTerminal terminal;
  TerminalDisplay display;
  TerminalInput input{terminal.Fd()};
  bool started = false;
};

class TerminalInputTest : public ::testing::Test, public KeyboardOn {
 protected:
  TerminalInputTest() : KeyboardOn("xterm-256color") {}
  void SetUp() override { ASSERT_TRUE(started); }
};

TEST_F(TerminalInputTest, KeysOfTheTerminalArriveAsThePcsKeys) {
  // Plain keys, Enter as the terminal sends it, a cursor key's sequence, a
  // character in UTF-8, Ctrl-S (flow control being off).
  EXPECT_EQ(KeysOf("a\r\x1bOA\xC3\xA9\x13"),
            (std::vector<Key>{Key::Char('a'), keys::kEnter, keys::kUp, Key::Char(130), Key::Char(19)}));
  // A size change that curses reports is no key.
  resizeterm(30, 90);
  const TerminalInput::Burst burst = input.Read();
  EXPECT_EQ(burst.items, 0u);
  EXPECT_TRUE(burst.keys.empty());
}

TEST_F(TerminalInputTest, TheKeyboardsModesKeepSignalsAndDropFlowControl) {
  termios modes{};
  ASSERT_EQ(::tcgetattr(terminal.Fd(), &modes), 0);
  EXPECT_EQ(modes.c_lflag & (ICANON | ECHO | IEXTEN), 0u) << "single keys, no echo, no literal-next";
  EXPECT_NE(modes.c_lflag & ISIG, 0u) << "Ctrl-C and Ctrl-Z stay signals";
  EXPECT_EQ(modes.c_iflag & (IXON | IXOFF | ICRNL), 0u) << "Ctrl-S cannot freeze the screen";
}

TEST_F(TerminalInputTest, AKeySequenceWithGapsOfAThirdOfASecondIsStillThatKey) {
  struct Case {
    std::vector<std::string> pieces;
    Key key;
  };
  const Case cases[] = {{{"\x1b", "O", "Qz"}, keys::FunctionKey(2)}, {{"\x1b", "[", "6", "~z"}, keys::kPgDn}};
  for (const Case& c : cases) {
    const Typed typed = TypeWithGaps(c.pieces, milliseconds(300), 2);
    EXPECT_EQ(typed.keys, (std::vector<Key>{c.key, Key::Char('z')})) << c.pieces[1];
    EXPECT_LE(typed.rounds, 2 * static_cast<int>(c.pieces.size())) << "the wait sleeps";
  }
}

// Escape has no function: it is the Escape key once the wait for the rest
// of a sequence is over, and a key after that is that key.
TEST_F(TerminalInputTest, ALoneEscapeIsTheEscapeKeyAfterTheWait) {
  const Clock::time_point start = Clock::now();
  const Typed escape = TypeWithGaps({"\x1b"}, {}, 1);
  const auto waited = Clock::now() - start;
  EXPECT_EQ(escape.keys, std::vector<Key>{keys::kEscape});
  EXPECT_GE(waited, TerminalInput::kSequenceRestWait);
  EXPECT_LT(waited, TerminalInput::kSequenceRestWait + milliseconds(400));
  EXPECT_LE(escape.rounds, 3) << "the wait sleeps";
  EXPECT_EQ(KeysOf("O"), std::vector<Key>{Key::Char('O')});

  // Within the wait: a key's sequence after it leaves the Escape alone (the
  // second one, curses matches it or not, is the key); a character after it
  // makes an Alt combination.
  EXPECT_EQ(TypeWithGaps({"\x1b", "\x1bOPz"}, milliseconds(100), 3).keys,
            (std::vector<Key>{keys::kEscape, keys::kF1, Key::Char('z')}));
  EXPECT_EQ(TypeWithGaps({"\x1b", "\x1b[bz"}, milliseconds(100), 3).keys,
            (std::vector<Key>{keys::kEscape, keys::kDown, Key::Char('z')}));
  EXPECT_EQ(TypeWithGaps({"\x1b", "xz"}, milliseconds(100), 1).keys, std::vector<Key>{Key::Char('z')});
}

// The keys that go on to another program: the rest of a sequence that has
// begun is waited for, and a lone Escape is the Escape key.
TEST_F(TerminalInputTest, KeysToHandOnAreWholeKeys) {
  std::thread typist([this] {
    std::this_thread::sleep_for(milliseconds(40));
    terminal.Type("[6~a");
  });
  terminal.Type("\x1b");
  ASSERT_TRUE(WaitForInput(milliseconds(1000)));
  EXPECT_EQ(input.ReadWholeKeys().keys, (std::vector<Key>{keys::kPgDn, Key::Char('a')}));
  typist.join();

  terminal.Type("b\x1b");
  ASSERT_TRUE(WaitForInput(milliseconds(1000)));
  EXPECT_EQ(input.ReadWholeKeys().keys, (std::vector<Key>{Key::Char('b'), keys::kEscape}));
}

// Every key of the PC on every common terminal type: the description's own
// sequences, the ones that terminals commonly send whatever TERM says, and
// the modified forms; whole, and split after any byte.
class KeysOnATerminalType : public ::testing::TestWithParam<const char*>, public KeyboardOn {
 protected:
  KeysOnATerminalType() : KeyboardOn(GetParam()) {}
  void SetUp() override { ASSERT_TRUE(started) << GetParam(); }

  // The type's own sequences for the PC's keys.
  static std::vector<testing_support::KeySequenceCase> OwnSequences() {
    struct Capability {
      const char* name;
      Key key;
    };
    const Capability capabilities[] = {{"kcuu1", keys::kUp},    {"kcud1", keys::kDown}, {"kcub1", keys::kLeft},
                                       {"kcuf1", keys::kRight}, {"khome", keys::kHome}, {"kend", keys::kEnd},
                                       {"kpp", keys::kPgUp},    {"knp", keys::kPgDn},   {"kich1", keys::kIns},
                                       {"kdch1", keys::kDel}};
    std::vector<testing_support::KeySequenceCase> own;
    for (const Capability& capability : capabilities)
      if (const std::string sequence = OwnSequence(capability.name); !sequence.empty())
        own.push_back({sequence, capability.key});
    for (int n = 1; n <= 10; ++n)
      if (const std::string sequence = OwnSequence(("kf" + std::to_string(n)).c_str()); !sequence.empty())
        own.push_back({sequence, keys::FunctionKey(n)});
    return own;
  }

  static std::vector<Key> KeyThenZ(Key key) {
    std::vector<Key> keys;
    if (!key.IsNone()) keys.push_back(key);
    keys.push_back(Key::Char('z'));
    return keys;
  }
};

TEST_P(KeysOnATerminalType, EveryKeyOfThePcArrives) {
  for (const auto& cases :
       {OwnSequences(), testing_support::PcKeySequences(), testing_support::ModifiedKeySequences()}) {
    for (testing_support::KeySequenceCase c : cases) {
      // A description's own meaning stays: PuTTY's keypad sends the VT100's
      // PF1-PF4 there (NumLock, /, *, -), and its F1-F4 are ESC [ 11 ~ ...
      if (std::string_view(GetParam()) == "putty" && c.sequence.size() == 3 && c.sequence[1] == 'O' &&
          c.sequence[2] >= 'P' && c.sequence[2] <= 'S')
        c.key = Key{};
      EXPECT_EQ(KeysOf(c.sequence + "z"), KeyThenZ(c.key)) << c.sequence.substr(1);
    }
  }
}

TEST_P(KeysOnATerminalType, AKeySequenceSplitAnywhereIsStillThatKey) {
  const testing_support::KeySequenceCase cases[] = {
      {OwnSequence("kf1"), keys::kF1},
      {OwnSequence("kcud1"), keys::kDown},
      {"\x1b[11~", keys::kF1},  // PuTTY's F1 whatever TERM says
      {"\x1b[5;2~", keys::kPgUp},
  };
  for (const testing_support::KeySequenceCase& c : cases) {
    for (std::size_t cut = 1; cut < c.sequence.size(); ++cut) {
      const Typed typed = TypeWithGaps({c.sequence.substr(0, cut), c.sequence.substr(cut) + "z"}, milliseconds(40), 2);
      EXPECT_EQ(typed.keys, KeyThenZ(c.key)) << c.sequence.substr(1) << " cut after " << cut;
      EXPECT_LE(typed.rounds, 4) << "the wait sleeps";
    }
  }
}

INSTANTIATE_TEST_SUITE_P(CommonTypes, KeysOnATerminalType,
                         ::testing::Values("xterm", "xterm-256color", "screen", "tmux-256color", "linux",
                                           "rxvt-unicode", "vt220", "putty"),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                           std::string name = info.param;
                           std::erase(name, '-');
                           return name;
                         });

}  // namespace
