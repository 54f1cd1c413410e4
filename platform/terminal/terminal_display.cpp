#include "platform/terminal/terminal_display.h"

#define NCURSES_NOMACROS
#include <curses.h>
#include <langinfo.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cstring>
#include <cwchar>
#include <vector>

#include "platform/terminal/write_all.h"

namespace platform {
namespace {

constexpr std::string_view kTooSmallMessage = "Please make the terminal at least 80 columns by 25 rows";

// PC colour order (black, blue, green, cyan, red, magenta, brown, grey) in
// the terminal's numbers.
constexpr std::array<short, 8> kTerminalColour{COLOR_BLACK, COLOR_BLUE,    COLOR_GREEN,  COLOR_CYAN,
                                               COLOR_RED,   COLOR_MAGENTA, COLOR_YELLOW, COLOR_WHITE};

// A terminfo string without its padding marks ($<5>): it is written
// directly, not through curses.
std::string TerminfoString(const char* name) {
  const char* value = tigetstr(name);
  if (value == nullptr || value == reinterpret_cast<char*>(-1)) return {};
  std::string text;
  for (const char* p = value; *p != '\0'; ++p) {
    if (p[0] == '$' && p[1] == '<') {
      const char* end = std::strchr(p, '>');
      if (end != nullptr) {
        p = end;
        continue;
      }
    }
    text.push_back(*p);
  }
  return text;
}

// The message's words in lines of at most the width.
std::vector<std::string> WrapWords(std::string_view text, int width) {
  const auto limit = static_cast<std::size_t>(std::max(width, 0));
  std::vector<std::string> lines;
  std::string line;
  std::size_t i = 0;
  while (i < text.size()) {
    const std::size_t end = std::min(text.find(' ', i), text.size());
    std::string word(text.substr(i, end - i));
    i = end + 1;
    if (!line.empty() && line.size() + 1 + word.size() > limit) {
      lines.push_back(line);
      line.clear();
    }
    if (!line.empty()) line += ' ';
    line += word;
    while (line.size() > limit && limit > 0) {
      lines.push_back(line.substr(0, limit));
      line.erase(0, limit);
    }
  }
  if (!line.empty()) lines.push_back(line);
  return lines;
}

// The character in the locale's bytes; empty when its character set lacks
// it.
std::string LocaleBytes(char32_t character) {
  char bytes[MB_LEN_MAX];
  std::mbstate_t state{};
  const std::size_t length = std::wcrtomb(bytes, static_cast<wchar_t>(character), &state);
  if (length == static_cast<std::size_t>(-1)) return {};
  return std::string(bytes, length);
}

std::size_t CellIndex(int row, int column) {
  return static_cast<std::size_t>((row - 1) * kScreenColumns + (column - 1));
}

}  // namespace

struct TerminalDisplay::CellLook {
  attr_t attributes;
  short pair;
};

bool TerminalDisplay::Start(std::FILE* output, std::FILE* input, bool nested) {
  screen_ = newterm(nullptr, output, input);
  if (screen_ == nullptr) return false;
  set_term(screen_);
  output_fd_ = ::fileno(output);
  nested_ = nested;
  if (nested_) KeepAlternateScreen();
  ChooseGlyphs();
  typeahead(-1);  // an update is never cut short, so the shadow copy stays true
  if (has_colors()) {
    start_color();
    depth_ = COLORS >= 16 ? ColourDepth::kSixteen : ColourDepth::kEight;
  }
  leaveok(stdscr, TRUE);
  curs_set(0);
  cursor_state_ = 0;
  UpdateSize();
  return true;
}

TerminalDisplay::~TerminalDisplay() {
  Release();
  if (screen_ != nullptr) delscreen(screen_);
  screen_ = nullptr;
}

bool TerminalDisplay::Active() const { return screen_ != nullptr && !isendwin(); }

// A nested program's curses must never leave the alternate screen: it is the
// screen of the program that started it, which draws again the moment this
// one ends. (Entering it again at the start changes nothing that shows.)
// The strings are blanked where curses itself keeps them.
void TerminalDisplay::KeepAlternateScreen() {
  enter_alternate_ = TerminfoString("smcup");
  leave_alternate_ = TerminfoString("rmcup");
  for (const char* name : {"smcup", "rmcup"}) {
    char* value = tigetstr(name);
    if (value != nullptr && value != reinterpret_cast<char*>(-1)) value[0] = '\0';
  }
}

// A locale without the PC's glyphs (ISO-8859-1, say) still shows every code:
// frames and blocks in the terminal's line-drawing set, the letters it has
// as themselves, the rest as ASCII stand-ins. In a UTF-8 locale every code
// is its own glyph.
void TerminalDisplay::ChooseGlyphs() {
  utf8_ = std::strcmp(nl_langinfo(CODESET), "UTF-8") == 0;
  const auto locale_has = [this](char32_t character) {
    return utf8_ || (!LocaleBytes(character).empty() && ::wcwidth(static_cast<wchar_t>(character)) == 1);
  };
  // The letters that the terminal's description pairs with a glyph of its
  // own (acsc): curses draws any other one as an ASCII fallback of its own.
  std::string drawn_letters;
  if (!TerminfoString("smacs").empty() && !TerminfoString("rmacs").empty()) {
    const std::string pairs = TerminfoString("acsc");
    for (std::size_t i = 0; i + 1 < pairs.size(); i += 2) drawn_letters += pairs[i];
  }
  const auto terminal_draws = [&drawn_letters](char letter) {
    return drawn_letters.find(letter) != std::string::npos;
  };
  line_drawing_used_ = false;
  for (std::size_t code = 0; code < glyphs_.size(); ++code) {
    const auto pc_code = static_cast<std::uint8_t>(code);
    const TerminalGlyph glyph = ChooseTerminalGlyph(pc_code, locale_has, terminal_draws);
    glyphs_[code] = glyph;
    line_drawing_used_ = line_drawing_used_ || glyph.line_drawing;
    shell_text_[code] = glyph.line_drawing ? std::string(1, Cp437AsciiStandIn(pc_code)) : LocaleBytes(glyph.character);
  }
}

std::string TerminalDisplay::ShellText(std::string_view text) const {
  if (utf8_) return Cp437ToUtf8(text);
  std::string shown;
  for (const char c : text) shown += shell_text_[static_cast<unsigned char>(c)];
  return shown;
}

std::string TerminalDisplay::EmergencyRestoreBytes() const {
  std::string bytes;
  if (!nested_) bytes += TerminfoString("rmcup");
  if (line_drawing_used_) bytes += TerminfoString("rmacs");
  bytes += TerminfoString("sgr0");
  bytes += TerminfoString("cnorm");
  bytes += TerminfoString("rmkx");
  return bytes;
}

void TerminalDisplay::Release() {
  if (!Active()) return;
  curs_set(1);
  endwin();
  // Leaving the alternate screen restores the cursor saved on entering it,
  // and a sub-program's start saved it again where we had it hidden: a
  // terminal that keeps the cursor's visibility with it would leave the
  // shell without one.
  if (!nested_) WriteAll(output_fd_, TerminfoString("cnorm"));
}

void TerminalDisplay::LeaveForShell(const termios* shell_modes) {
  if (!Active()) return;
  // curses' own ending: the keypad off, plain colours, the cursor shown.
  curs_set(1);
  endwin();
  // A nested program's curses took the starter's modes for the shell's, and
  // never leaves the alternate screen by itself.
  if (nested_) {
    if (shell_modes != nullptr) ::tcsetattr(output_fd_, TCSADRAIN, shell_modes);
    WriteAll(output_fd_, leave_alternate_);
  }
  // As in Release: leaving the alternate screen may hide the cursor again.
  WriteAll(output_fd_, TerminfoString("cnorm"));
}

void TerminalDisplay::ReturnFromShell() {
  if (nested_) WriteAll(output_fd_, enter_alternate_);
}

void TerminalDisplay::Reclaim() {
  reset_prog_mode();
  ForgetCursorState();
  RedrawEverything();
}

void TerminalDisplay::UpdateSize() {
  int rows = 0;
  int columns = 0;
  getmaxyx(stdscr, rows, columns);
  too_small_ = rows < kScreenRows || columns < kScreenColumns;
  message_shown_ = false;
}

void TerminalDisplay::FollowSize() {
  winsize size{};
  if (::ioctl(output_fd_, TIOCGWINSZ, &size) != 0 || size.ws_row == 0 || size.ws_col == 0) return;
  if (!is_term_resized(size.ws_row, size.ws_col)) return;
  resizeterm(size.ws_row, size.ws_col);
  UpdateSize();
  redraw_ = true;
}

// Next presentation sends every cell afresh.
void TerminalDisplay::RedrawEverything() {
  winsize size{};
  if (::ioctl(output_fd_, TIOCGWINSZ, &size) == 0 && size.ws_row > 0 && size.ws_col > 0 &&
      is_term_resized(size.ws_row, size.ws_col))
    resizeterm(size.ws_row, size.ws_col);
  UpdateSize();
  werase(stdscr);
  clearok(curscr, TRUE);
  shown_valid_ = false;
}

// curses believes its own record of the cursor, which a sub-program or the
// shell may have changed: the next SetCursor says it again.
void TerminalDisplay::ForgetCursorState() {
  curs_set(1);
  cursor_state_ = 1;
}

void TerminalDisplay::SetCursor(bool visible) {
  const int state = visible ? 1 : 0;
  if (state == cursor_state_) return;
  curs_set(state);
  cursor_state_ = state;
}

short TerminalDisplay::PairFor(int foreground, int background) {
  short& pair = pairs_[static_cast<std::size_t>(foreground * 8 + background)];
  if (pair == 0 && next_pair_ < COLOR_PAIRS) {
    const auto terminal_foreground =
        static_cast<short>(kTerminalColour[static_cast<std::size_t>(foreground & 7)] + (foreground >= 8 ? 8 : 0));
    if (init_pair(next_pair_, terminal_foreground, kTerminalColour[static_cast<std::size_t>(background)]) == OK)
      pair = next_pair_++;
  }
  return pair;
}

TerminalDisplay::CellLook TerminalDisplay::LookOf(std::uint8_t attribute) {
  const Cell cell{' ', attribute};
  const int foreground = cell.Foreground();
  const int background = cell.Background();
  CellLook look{cell.Blinking() ? A_BLINK : A_NORMAL, 0};
  switch (depth_) {
    case ColourDepth::kSixteen:
      look.pair = PairFor(foreground, background);
      break;
    case ColourDepth::kEight:
      look.pair = PairFor(foreground & 7, background);
      if (foreground >= 8) look.attributes |= A_BOLD;
      break;
    case ColourDepth::kNone:
      if (foreground >= 8) look.attributes |= A_BOLD;
      if (background != 0) look.attributes |= A_REVERSE;
      break;
  }
  return look;
}

void TerminalDisplay::DrawCell(int row, int column, Cell cell) {
  const TerminalGlyph glyph = glyphs_[cell.ch];
  const wchar_t text[2] = {static_cast<wchar_t>(glyph.character), L'\0'};
  const CellLook look = LookOf(cell.attr);
  cchar_t shown{};
  setcchar(&shown, text, look.attributes | (glyph.line_drawing ? A_ALTCHARSET : A_NORMAL), look.pair, nullptr);
  // No cursor movement and no wrapping: the bottom right cell is safe too.
  mvwadd_wchnstr(stdscr, row - 1, column - 1, &shown, 1);
}

void TerminalDisplay::ShowTooSmallMessage() {
  werase(stdscr);
  clearok(curscr, TRUE);
  wattrset(stdscr, A_NORMAL);
  int rows = 0;
  int columns = 0;
  getmaxyx(stdscr, rows, columns);
  int row = 0;
  for (const std::string& line : WrapWords(kTooSmallMessage, columns)) {
    if (row >= rows) break;
    mvwaddnstr(stdscr, row++, 0, line.c_str(), columns);
  }
  SetCursor(false);
  wnoutrefresh(stdscr);
  doupdate();
  message_shown_ = true;
  shown_valid_ = false;
}

void TerminalDisplay::Present(const TextScreen& screen) {
  if (redraw_) {
    redraw_ = false;
    RedrawEverything();
  }
  if (too_small_) {
    if (!message_shown_) ShowTooSmallMessage();
    return;
  }
  const bool cursor_visible = screen.CursorVisible();
  const bool same_cells = shown_valid_ && &screen == shown_screen_ && screen.Revision() == shown_revision_;
  const bool same_cursor = cursor_state_ == (cursor_visible ? 1 : 0) &&
                           (!cursor_visible || (screen.CursorRow() == shown_cursor_row_ &&
                                                screen.CursorColumn() == shown_cursor_column_));
  if (same_cells && same_cursor) return;
  if (!same_cells) {
    for (int row = 1; row <= kScreenRows; ++row) {
      for (int column = 1; column <= kScreenColumns; ++column) {
        const Cell cell = screen.At(row, column);
        Cell& shown = shown_[CellIndex(row, column)];
        if (shown_valid_ && cell == shown) continue;
        DrawCell(row, column, cell);
        shown = cell;
      }
    }
    shown_valid_ = true;
    shown_screen_ = &screen;
    shown_revision_ = screen.Revision();
  }
  leaveok(stdscr, cursor_visible ? FALSE : TRUE);
  if (cursor_visible) wmove(stdscr, screen.CursorRow() - 1, screen.CursorColumn() - 1);
  shown_cursor_row_ = screen.CursorRow();
  shown_cursor_column_ = screen.CursorColumn();
  // curs_set writes at once: a cursor is shown only once it stands where
  // it belongs, and hidden before the cells are drawn.
  if (!cursor_visible) SetCursor(false);
  wnoutrefresh(stdscr);
  doupdate();
  if (cursor_visible) SetCursor(true);
}

}  // namespace platform
