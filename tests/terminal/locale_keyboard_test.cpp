#include "platform/terminal/locale_keyboard.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "platform/terminal/terminal_display.h"
#include "platform/terminal/terminal_input.h"
#include "support/latin1_locale.h"
#include "terminal/pseudo_terminal.h"

using platform::Key;
using testing_support::PseudoTerminal;
using testing_support::ScopedCharacterLocale;

TEST(LocaleKeyboard, ALatin1TerminalTypesItsCharactersAsTheirPcCodes) {
  PseudoTerminal terminal;
  const ScopedCharacterLocale latin1;
  ASSERT_TRUE(latin1.Active()) << testing_support::MakeLatin1Locale().failure;
  platform::TerminalDisplay display;
  ASSERT_TRUE(display.Start(terminal.File(), terminal.File(), false));
  platform::TerminalInput input(terminal.Fd());
  input.TakeKeyboard(terminal.Fd());

  // Each byte a character: "José Müller", then the half, the plus-minus and
  // the inverted question mark that CP437 has, and the currency sign and a
  // C1 control that it has not.
  terminal.Type("Jos\xE9 M\xFCller\xBD\xB1\xBF\xA4\x85!");
  pollfd source = input.Source();
  platform::EventWait().Sleep({&source, 1}, platform::EventWait::Clock::now() + std::chrono::seconds(1));
  ASSERT_TRUE(source.revents & POLLIN);
  const platform::TerminalInput::Burst burst = input.Read();
  std::vector<Key> expected;
  for (const unsigned char code : std::string("Jos\x82 M\x81ller\xAB\xF1\xA8!")) expected.push_back(Key::Char(code));
  EXPECT_EQ(burst.keys, expected);
  EXPECT_EQ(burst.items, 17u);  // the bytes read, whatever they became
}
