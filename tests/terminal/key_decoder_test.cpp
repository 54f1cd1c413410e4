#include "platform/terminal/key_decoder.h"

#include <gtest/gtest.h>

#define NCURSES_NOMACROS
#include <curses.h>

#include <vector>

using platform::DecodeInput;
using platform::InputEvent;
using platform::Key;
namespace keys = platform::keys;

namespace {

InputEvent Char(std::uint32_t c) { return {false, c}; }
InputEvent Code(int code) { return {true, static_cast<std::uint32_t>(code)}; }

std::vector<InputEvent> Chars(std::string_view text) {
  std::vector<InputEvent> events;
  for (char c : text) events.push_back(Char(static_cast<unsigned char>(c)));
  return events;
}

}  // namespace

TEST(KeyDecoder, TranslatesSingleKeys) {
  struct Case {
    InputEvent event;
    std::vector<Key> expected;
  };
  const Case cases[] = {
      {Char('a'), {Key::Char('a')}},
      {Char('~'), {Key::Char('~')}},
      {Char('\r'), {keys::kEnter}},
      {Char('\n'), {keys::kEnter}},
      {Code(KEY_ENTER), {keys::kEnter}},
      {Char('\t'), {keys::kTab}},
      {Char(127), {keys::kBackspace}},
      {Char(8), {keys::kBackspace}},
      {Code(KEY_BACKSPACE), {keys::kBackspace}},
      {Char(27), {keys::kEscape}},
      {Char(19), {Key::Char(19)}},  // Ctrl-S, flow control being off
      {Char(0x00E9), {Key::Char(130)}},
      {Char(0x00A0), {Key::Char(255)}},
      {Code(KEY_F(1)), {keys::kF1}},
      {Code(KEY_F(5)), {Key::Extended(63)}},
      {Code(KEY_F(10)), {keys::kF10}},
      {Code(KEY_UP), {keys::kUp}},
      {Code(KEY_DOWN), {keys::kDown}},
      {Code(KEY_LEFT), {keys::kLeft}},
      {Code(KEY_RIGHT), {keys::kRight}},
      {Code(KEY_PPAGE), {keys::kPgUp}},
      {Code(KEY_NPAGE), {keys::kPgDn}},
      {Code(KEY_HOME), {keys::kHome}},
      {Code(KEY_END), {keys::kEnd}},
      {Code(KEY_IC), {keys::kIns}},
      {Code(KEY_DC), {keys::kDel}},
      {Code(KEY_A1), {keys::kHome}},
      {Code(KEY_C3), {keys::kPgDn}},
      // Keys the PC programs do not know.
      {Code(KEY_F(11)), {}},
      {Code(KEY_F(12)), {}},
      {Code(KEY_F(13)), {}},
      {Code(KEY_BTAB), {}},
      {Code(KEY_MOUSE), {}},
      {Code(KEY_B2), {}},
      {Code(KEY_MAX + 7), {}},  // an extended key such as Ctrl-Up
      {Char(0), {}},
      {Char(0x0090), {}},
      {Char(0x4E2D), {}},
  };
  for (const Case& c : cases) {
    const InputEvent burst[] = {c.event};
    EXPECT_EQ(DecodeInput(burst), c.expected) << (c.event.key_code ? "code " : "char ") << c.event.value;
  }
}

TEST(KeyDecoder, DropsAltCombinationsAndUnknownSequences) {
  struct Case {
    std::vector<InputEvent> burst;
    std::vector<Key> expected;
  };
  const std::vector<Case> cases = {
      {Chars("\x1b" "x" "ab"), {Key::Char('a'), Key::Char('b')}},           // Alt-x
      {Chars("\x1b[25~z"), {Key::Char('z')}},                               // unknown CSI sequence
      {Chars("\x1b[1;5Pz"), {Key::Char('z')}},                              // with parameters
      {Chars("\x1b[<0;5;7Mz"), {Key::Char('z')}},                           // a mouse report
      {Chars("\x1b\x1b[Az"), {Key::Char('z')}},                             // Alt with a sequence
      {Chars("\x1bOPz"), {Key::Char('z')}},                                 // unknown SS3 key
      {Chars("z\x1b["), {Key::Char('z')}},                                  // Alt-[ at the end
      {Chars("\x1b\x1b"), {}},                                              // Alt-Escape
      {{Char(27), Code(KEY_F(1)), Char('z')}, {Key::Char('z')}},            // Alt-F1
      {{Char('a'), Char(27)}, {Key::Char('a'), keys::kEscape}},             // Escape ends the burst
      {{Char(27), Code(KEY_UP)}, {}},                                       // Alt-Up
  };
  for (const Case& c : cases) EXPECT_EQ(DecodeInput(c.burst), c.expected);
}

TEST(KeyDecoder, NumericKeypadInApplicationMode) {
  EXPECT_EQ(DecodeInput(Chars("\x1bOq\x1bOy\x1bOp\x1bOM\x1bOn\x1bOk\x1bOm")),
            (std::vector<Key>{Key::Char('1'), Key::Char('9'), Key::Char('0'), keys::kEnter, Key::Char('.'),
                              Key::Char('+'), Key::Char('-')}));
}

TEST(KeyDecoder, PastedTextArrivesInOrder) {
  std::vector<InputEvent> burst = Chars("Smith, J.\r123");
  burst.insert(burst.begin() + 1, Char(0x00FC));  // u with diaeresis
  EXPECT_EQ(DecodeInput(burst),
            (std::vector<Key>{Key::Char('S'), Key::Char(129), Key::Char('m'), Key::Char('i'), Key::Char('t'),
                              Key::Char('h'), Key::Char(','), Key::Char(' '), Key::Char('J'), Key::Char('.'),
                              keys::kEnter, Key::Char('1'), Key::Char('2'), Key::Char('3')}));
}
