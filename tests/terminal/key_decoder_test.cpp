/*
 * Tests DecodeInput, which turns a burst of terminal input, bytes and curses key codes mixed, into
 * PC keys, and the two functions that tell how much of a burst's end is still incomplete:
 * UnfinishedSequenceAtEnd for key sequences and PartialCharacterAtEnd for UTF-8 characters. Most
 * tests are tables of bursts with the result expected. Char, Code and Chars build the events. A
 * letter such as z after a sequence shows that the decoder took the whole sequence and nothing
 * more.
 */
#include "platform/terminal/key_decoder.h"

#include <gtest/gtest.h>

#define NCURSES_NOMACROS
#include <curses.h>

#include <string>
#include <vector>

#include "terminal/pc_key_sequences.h"

using platform::DecodeInput;
using platform::InputEvent;
using platform::Key;
namespace keys = platform::keys;

namespace {

// The first member is key_code: false for a byte, true for a curses key code.
InputEvent Char(std::uint32_t c) { return {false, c}; }
InputEvent Code(int code) { return {true, static_cast<std::uint32_t>(code)}; }

// The bytes of the text, as the terminal sends them.
std::vector<InputEvent> Chars(std::string_view text) {
  std::vector<InputEvent> events;
  // Without the unsigned char, byte 0xC3 would be sign-extended where char is signed and arrive as
  // 4294967235 instead of 195.
  for (char c : text) events.push_back(Char(static_cast<unsigned char>(c)));
  return events;
}

}  // namespace

TEST(KeyDecoder, TranslatesSingleKeys) {
  struct Case {
    std::vector<InputEvent> burst;
    std::vector<Key> expected;
  };
  // Characters outside ASCII come in as UTF-8 and go out as code page 437: C3 A9, e with acute, is
  // 130, and C2 A0, the no-break space, is 255. C2 90 and E4 B8 AD are valid UTF-8 without a place
  // in that code page, so they give no key. An empty list means that the input vanishes without a
  // substitute.
  const Case cases[] = {
      {{Char('a')}, {Key::Char('a')}},
      {{Char('~')}, {Key::Char('~')}},
      {{Char('\r')}, {keys::kEnter}},
      {{Char('\n')}, {keys::kEnter}},
      {{Code(KEY_ENTER)}, {keys::kEnter}},
      {{Char('\t')}, {keys::kTab}},
      {{Char(127)}, {keys::kBackspace}},
      {{Char(8)}, {keys::kBackspace}},
      {{Code(KEY_BACKSPACE)}, {keys::kBackspace}},
      {{Char(27)}, {keys::kEscape}},
      {{Char(19)}, {Key::Char(19)}},  // Ctrl-S, flow control being off
      {Chars("\xC3\xA9"), {Key::Char(130)}},
      {Chars("\xC2\xA0"), {Key::Char(255)}},
      {{Code(KEY_F(1))}, {keys::kF1}},
      {{Code(KEY_F(5))}, {Key::Extended(63)}},
      {{Code(KEY_F(10))}, {keys::kF10}},
      {{Code(KEY_UP)}, {keys::kUp}},
      {{Code(KEY_DOWN)}, {keys::kDown}},
      {{Code(KEY_LEFT)}, {keys::kLeft}},
      {{Code(KEY_RIGHT)}, {keys::kRight}},
      {{Code(KEY_PPAGE)}, {keys::kPgUp}},
      {{Code(KEY_NPAGE)}, {keys::kPgDn}},
      {{Code(KEY_HOME)}, {keys::kHome}},
      {{Code(KEY_END)}, {keys::kEnd}},
      {{Code(KEY_IC)}, {keys::kIns}},
      {{Code(KEY_DC)}, {keys::kDel}},
      {{Code(KEY_A1)}, {keys::kHome}},
      {{Code(KEY_C3)}, {keys::kPgDn}},
      // Keys the PC programs do not know.
      {{Code(KEY_F(11))}, {}},
      {{Code(KEY_F(12))}, {}},
      {{Code(KEY_F(13))}, {}},
      {{Code(KEY_BTAB)}, {}},
      {{Code(KEY_MOUSE)}, {}},
      {{Code(KEY_B2)}, {}},
      {{Code(KEY_MAX + 7)}, {}},  // an extended key such as Ctrl-Up
      {{Char(0)}, {}},
      {Chars("\xC2\x90"), {}},
      {Chars("\xE4\xB8\xAD"), {}},
  };
  // The message reads the first event, so a case with an empty burst cannot go in this table.
  for (const Case& c : cases)
    EXPECT_EQ(DecodeInput(c.burst), c.expected)
        << (c.burst[0].key_code ? "code " : "byte ") << c.burst[0].value << " of " << c.burst.size();
}

TEST(KeyDecoder, DropsAltCombinationsAndUnknownSequences) {
  struct Case {
    std::vector<InputEvent> burst;
    std::vector<Key> expected;
  };
  // With something after it in the same burst, ESC begins an Alt combination or a sequence, which
  // is dropped as a whole here; as the lone last event it is the Escape key. In "\x1b[[z" the z
  // goes too, because the Linux console's function keys are ESC [ [ and one more letter, and z
  // stands in that letter's place.
  const std::vector<Case> cases = {
      {Chars("\x1b"
             "xab"),
       {Key::Char('a'), Key::Char('b')}},                         // Alt-x
      {Chars("\x1b[25~z"), {Key::Char('z')}},                     // unknown CSI sequence
      {Chars("\x1b[1;5Pz"), {Key::Char('z')}},                    // with parameters
      {Chars("\x1b[<0;5;7Mz"), {Key::Char('z')}},                 // a mouse report
      {Chars("\x1b\x1b[Az"), {Key::Char('z')}},                   // Alt with a sequence
      {Chars("\x1bOTz"), {Key::Char('z')}},                       // unknown SS3 key
      {Chars("z\x1b["), {Key::Char('z')}},                        // Alt-[ at the end
      {Chars("z\x1b[1;"), {Key::Char('z')}},                      // a sequence cut off
      {Chars("\x1b[[z"), {}},                                     // not the Linux console's
      {Chars("\x1b\x1b"), {}},                                    // Alt-Escape
      {{Char(27), Code(KEY_F(1)), Char('z')}, {Key::Char('z')}},  // Alt-F1
      {{Char('a'), Char(27)}, {Key::Char('a'), keys::kEscape}},   // Escape ends the burst
      {{Char(27), Code(KEY_UP)}, {}},                             // Alt-Up
  };
  for (const Case& c : cases) EXPECT_EQ(DecodeInput(c.burst), c.expected);
}

// Each sequence with a letter after it, reaching the decoder as characters
// (as after a split): nothing of it may leak into letters, nor may it
// swallow the letter.
TEST(KeyDecoder, TheSequencesOfThePcsKeysThatTerminalsSendAreThoseKeys) {
  for (const auto& cases : {testing_support::PcKeySequences(), testing_support::ModifiedKeySequences()}) {
    for (const testing_support::KeySequenceCase& c : cases) {
      std::vector<Key> expected;
      // A sequence listed without a key must disappear, leaving just the z.
      if (!c.key.IsNone()) expected.push_back(c.key);
      expected.push_back(Key::Char('z'));
      // The message leaves out the leading ESC, so that a terminal showing it does not act on the
      // sequence.
      EXPECT_EQ(DecodeInput(Chars(c.sequence + "z")), expected) << c.sequence.substr(1);
    }
  }
}

TEST(KeyDecoder, ShiftedCursorKeysOfTheTerminalDescriptionAreThoseKeys) {
  struct Case {
    int code;
    Key expected;
  };
  // Shift is lost in the result. KEY_SR and KEY_SF are the curses codes for scrolling back and
  // forward, which terminal descriptions commonly bind to Shift-Up and Shift-Down.
  const Case cases[] = {{KEY_SR, keys::kUp},          {KEY_SF, keys::kDown},    {KEY_SLEFT, keys::kLeft},
                        {KEY_SRIGHT, keys::kRight},   {KEY_SHOME, keys::kHome}, {KEY_SEND, keys::kEnd},
                        {KEY_SPREVIOUS, keys::kPgUp}, {KEY_SNEXT, keys::kPgDn}, {KEY_SIC, keys::kIns},
                        {KEY_SDC, keys::kDel}};
  for (const Case& c : cases) EXPECT_EQ(DecodeInput(std::vector{Code(c.code)}), std::vector{c.expected}) << c.code;
}

// What the terminal binds a sequence to decides, whatever its form.
TEST(KeyDecoder, TheTerminalsOwnBindingsDecide) {
  // Stands in for the terminal description: it takes a whole sequence and returns its curses code,
  // or 0 when nothing is bound. ESC A, otherwise an Alt combination, becomes Up this way, and ESC
  // [ 11 ~ becomes F11, for which there is no PC key, so it is dropped.
  const platform::SequenceCode vt52 = [](std::string_view sequence) {
    if (sequence == "\033A") return static_cast<int>(KEY_UP);
    if (sequence == "\x1b[11~") return static_cast<int>(KEY_F(11));
    if (sequence == "\x1b[M") return static_cast<int>(KEY_NPAGE);
    return 0;
  };
  // The literal is split because a hex escape takes in all hex digits that follow: \x1bA would be
  // read as one number.
  EXPECT_EQ(DecodeInput(Chars("\x1b"
                              "A\x1b[11~\x1b[6~\x1b[M"),
                        vt52),
            (std::vector<Key>{keys::kUp, keys::kPgDn}));
}

TEST(KeyDecoder, TellsAKeySequenceCutAtTheEndOfTheBurst) {
  // Every key's sequence, cut after any of its bytes, waits for its rest;
  // whole, it does not.
  std::vector<testing_support::KeySequenceCase> sequences = testing_support::PcKeySequences();
  for (const testing_support::KeySequenceCase& c : testing_support::ModifiedKeySequences()) sequences.push_back(c);
  for (const testing_support::KeySequenceCase& c : sequences) {
    // The ab in front is not counted: ab and the first two bytes of a sequence give 2. A cut after
    // one byte leaves a lone ESC, which counts as unfinished although DecodeInput makes it the
    // Escape key, so whoever reads the input must ask here before decoding.
    for (std::size_t cut = 1; cut < c.sequence.size(); ++cut)
      EXPECT_EQ(platform::UnfinishedSequenceAtEnd(Chars("ab" + c.sequence.substr(0, cut))), cut)
          << c.sequence.substr(1) << " cut after " << cut;
    EXPECT_EQ(platform::UnfinishedSequenceAtEnd(Chars(c.sequence)), 0u) << c.sequence.substr(1);
  }
  struct Case {
    std::vector<InputEvent> burst;
    std::size_t unfinished;
  };
  // The result counts events from the last sequence's ESC on, with an Alt's ESC before it
  // included: ESC ESC [ 1 gives 4. Zero means there is nothing to wait for, be it a finished
  // sequence, plain text, an empty burst or digits that can no longer become a key.
  const Case cases[] = {
      {Chars("\x1b\x1b"), 2},  // Alt with a sequence to come
      {Chars("\x1b\x1b[1"), 4},
      {Chars("\x1b[A\x1b"), 1},  // a whole key, then a new one
      {Chars("\x1b"
             "x"),
       0},                         // Alt-x
      {Chars("\x1b[<0;5;7M"), 0},  // a mouse report
      {{Char(27), Code(KEY_F(1))}, 0},
      {Chars("\x1b[" + std::string(20, '1')), 0},  // longer than any key's
      {Chars("abc"), 0},
      {{}, 0},
  };
  // The message gives just the size, since the last case has no first event to show.
  for (const Case& c : cases) EXPECT_EQ(platform::UnfinishedSequenceAtEnd(c.burst), c.unfinished) << c.burst.size();
}

TEST(KeyDecoder, NumericKeypadInApplicationMode) {
  // The last letter is the key's character code plus 0x40: q is 0x71 and stands for 1, 0x31; M is
  // 0x4D and stands for carriage return, 0x0D.
  EXPECT_EQ(DecodeInput(Chars("\x1bOq\x1bOy\x1bOp\x1bOM\x1bOn\x1bOk\x1bOm")),
            (std::vector<Key>{Key::Char('1'), Key::Char('9'), Key::Char('0'), keys::kEnter, Key::Char('.'),
                              Key::Char('+'), Key::Char('-')}));
}

TEST(KeyDecoder, PastedTextArrivesInOrder) {
  // Fifteen bytes make fourteen keys, because C3 BC is one character, 129 in code page 437.
  const std::vector<InputEvent> burst = Chars("S\xC3\xBCmith, J.\r123");  // u with diaeresis
  EXPECT_EQ(DecodeInput(burst),
            (std::vector<Key>{Key::Char('S'), Key::Char(129), Key::Char('m'), Key::Char('i'), Key::Char('t'),
                              Key::Char('h'), Key::Char(','), Key::Char(' '), Key::Char('J'), Key::Char('.'),
                              keys::kEnter, Key::Char('1'), Key::Char('2'), Key::Char('3')}));
}

TEST(KeyDecoder, ABadByteIsDroppedAloneAndTheKeysAroundItStay) {
  struct Case {
    const char* what;
    std::vector<InputEvent> burst;
    std::vector<Key> expected;
  };
  // A byte that breaks off a character is looked at again as the start of something new: in C3 A b
  // the C3 goes and the A stays. The overlong forms C0 AF and E0 80 AF would both spell a slash if
  // they were accepted; ED A0 80 would be U+D800 and F4 90 80 80 would be U+110000. Their bytes
  // all go without a substitute.
  const Case cases[] = {
      {"0xFF",
       Chars("a\xFF"
             "bc"),
       {Key::Char('a'), Key::Char('b'), Key::Char('c')}},
      {"a first byte without the rest",
       Chars("\xC3"
             "Ab"),
       {Key::Char('A'), Key::Char('b')}},
      {"a three-byte character cut short",
       Chars("x\xE2\x94"
             "y"),
       {Key::Char('x'), Key::Char('y')}},
      {"a lone continuation byte", Chars("\x80\xBFok"), {Key::Char('o'), Key::Char('k')}},
      {"an overlong form", Chars("\xC0\xAFz\xE0\x80\xAFz"), {Key::Char('z'), Key::Char('z')}},
      {"a surrogate", Chars("\xED\xA0\x80q"), {Key::Char('q')}},
      {"beyond U+10FFFF", Chars("\xF4\x90\x80\x80q"), {Key::Char('q')}},
      {"bad bytes around a good character", Chars("\xFE\xC3\xA9\xFF\r"), {Key::Char(130), keys::kEnter}},
      {"a first byte before a function key", {Char(0xC3), Code(KEY_F(1)), Char('w')}, {keys::kF1, Key::Char('w')}},
  };
  for (const Case& c : cases) EXPECT_EQ(DecodeInput(c.burst), c.expected) << c.what;
}

TEST(KeyDecoder, TellsACharacterCutAtTheEndOfTheBurst) {
  // The result is the number of bytes at the end that could still become a character: E2 94 is two
  // of three bytes and gives 2, F0 9F 98 is three of four and gives 3. FF can begin no character,
  // and an E2 followed by a letter is already broken, so neither is waited for.
  EXPECT_EQ(platform::PartialCharacterAtEnd(Chars("ab")), 0u);
  EXPECT_EQ(platform::PartialCharacterAtEnd(Chars("a\xC3")), 1u);
  EXPECT_EQ(platform::PartialCharacterAtEnd(Chars("a\xE2\x94")), 2u);
  EXPECT_EQ(platform::PartialCharacterAtEnd(Chars("\xF0\x9F\x98")), 3u);
  EXPECT_EQ(platform::PartialCharacterAtEnd(Chars("\xC3\xA9")), 0u);  // whole
  EXPECT_EQ(platform::PartialCharacterAtEnd(Chars("\xFF")), 0u);      // no character at all
  EXPECT_EQ(platform::PartialCharacterAtEnd(Chars("\xE2"
                                                  "a")),
            0u);
  EXPECT_EQ(platform::PartialCharacterAtEnd({}), 0u);
}
