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

static_assert(std::is_same_v<attr_t, unsigned>, "a cell's look keeps curses' attributes");

// Where curses sends the attribute changes of the update being made.
std::string* g_update = nullptr;
int AppendToUpdate(int byte) {
  g_update->push_back(static_cast<char>(byte));
  return byte;
}

// The capability with its parameters; empty when the terminal lacks it.
std::string Expanded(const std::string& capability, int first, int second = 0) {
  if (capability.empty()) return {};
  const char* text = tiparm(capability.c_str(), first, second);
  return text != nullptr ? std::string(text) : std::string();
}

// The shortest of the ways; an empty one is no way.
const std::string* Shortest(std::initializer_list<const std::string*> ways) {
  const std::string* best = nullptr;
  for (const std::string* way : ways)
    if (!way->empty() && (best == nullptr || way->size() < best->size())) best = way;
  return best;
}

}  // namespace

bool TerminalDisplay::Start(std::FILE* output, std::FILE* input, bool nested) {
  screen_ = newterm(nullptr, output, input);
  if (screen_ == nullptr) return false;
  set_term(screen_);
  output_fd_ = ::fileno(output);
  nested_ = nested;
  if (nested_) KeepAlternateScreen();
  ChooseGlyphs();
  ReadCapabilities();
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
  const auto terminal_draws = [&drawn_letters](char letter) { return drawn_letters.find(letter) != std::string::npos; };
  line_drawing_used_ = false;
  for (std::size_t code = 0; code < glyphs_.size(); ++code) {
    const auto pc_code = static_cast<std::uint8_t>(code);
    const TerminalGlyph glyph = ChooseTerminalGlyph(pc_code, locale_has, terminal_draws);
    glyphs_[code] = glyph;
    if (glyph.line_drawing) {
      // The terminal's own character for the line-drawing letter.
      const chtype mapped = acs_map[static_cast<unsigned char>(glyph.character)] & A_CHARTEXT;
      glyph_bytes_[code] = std::string(1, static_cast<char>(mapped != 0 ? mapped : glyph.character));
      glyph_one_column_[code] = true;
    } else {
      glyph_bytes_[code] = LocaleBytes(glyph.character);
      glyph_one_column_[code] = ::wcwidth(static_cast<wchar_t>(glyph.character)) == 1;
    }
    line_drawing_used_ = line_drawing_used_ || glyph.line_drawing;
    shell_text_[code] = glyph.line_drawing ? std::string(1, Cp437AsciiStandIn(pc_code)) : LocaleBytes(glyph.character);
  }
}

void TerminalDisplay::ReadCapabilities() {
  capabilities_ = {TerminfoString("cup"), TerminfoString("hpa"), TerminfoString("cuf"),  TerminfoString("ech"),
                   TerminfoString("el"),  TerminfoString("el1"), TerminfoString("smam"), TerminfoString("rmam"),
                   tigetflag("am") > 0,   tigetflag("xenl") > 0, tigetflag("bce") > 0,   tigetflag("msgr") > 0};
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
  BeforeCursesDraws();
  curs_set(1);
  endwin();
  AfterCursesDrew();
  // Leaving the alternate screen restores the cursor saved on entering it,
  // and a sub-program's start saved it again where we had it hidden: a
  // terminal that keeps the cursor's visibility with it would leave the
  // shell without one.
  if (!nested_) WriteAll(output_fd_, TerminfoString("cnorm"));
}

void TerminalDisplay::LeaveForShell(const termios* shell_modes) {
  if (!Active()) return;
  // curses' own ending: the keypad off, plain colours, the cursor shown.
  BeforeCursesDraws();
  curs_set(1);
  endwin();
  AfterCursesDrew();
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
  // Where the other program left the cursor, curses does not know.
  cursor_as_curses_believes_ = false;
  reset_prog_mode();
  ForgetCursorState();
  RedrawEverything();
}

void TerminalDisplay::UpdateSize() {
  getmaxyx(stdscr, terminal_rows_, terminal_columns_);
  too_small_ = terminal_rows_ < kScreenRows || terminal_columns_ < kScreenColumns;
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

TerminalDisplay::CellLook TerminalDisplay::LookOf(Cell cell) {
  CellLook look = LookOf(cell.attr);
  if (glyphs_[cell.ch].line_drawing) look.attributes |= A_ALTCHARSET;
  return look;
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

void TerminalDisplay::BeforeCursesDraws() {
  if (cursor_as_curses_believes_) return;
  // curses moves on from where it last put the cursor, the top left corner
  // once it has cleared the terminal; the cursor goes back there.
  if ((written_look_.attributes & A_ALTCHARSET) != 0 || !capabilities_.msgr) WriteIn({});
  update_ += Expanded(capabilities_.cup, 0, 0);
  WriteAll(output_fd_, update_);
  update_.clear();
  cursor_as_curses_believes_ = true;
}

void TerminalDisplay::AfterCursesDrew() {
  written_look_ = {};
  at_row_ = 0;
  at_column_ = 0;
  cursor_as_curses_believes_ = true;
}

void TerminalDisplay::WriteIn(CellLook look) {
  if (look == written_look_) return;
  g_update = &update_;
  // With the pair among the attributes, as curses' own updates give them:
  // one pair after another is a change of colours alone.
  vid_puts(look.attributes | static_cast<attr_t>(COLOR_PAIR(look.pair)), look.pair, nullptr, AppendToUpdate);
  g_update = nullptr;
  written_look_ = look;
}

void TerminalDisplay::MoveTo(const TextScreen& screen, int row, int column) {
  if (at_row_ == row && at_column_ == column) return;
  const bool on_the_row = at_row_ == row && at_column_ > 0;
  const bool ahead = on_the_row && at_column_ < column;
  // Over a short gap in the look it writes in, the cells themselves again.
  std::string again;
  for (int c = at_column_; ahead && c < column; ++c) {
    const Cell cell = screen.At(row, c);
    if (LookOf(cell) != written_look_ || !glyph_one_column_[cell.ch]) {
      again.clear();
      break;
    }
    again += glyph_bytes_[cell.ch];
  }
  const std::string cup = Expanded(capabilities_.cup, row - 1, column - 1);
  const std::string hpa = on_the_row ? Expanded(capabilities_.hpa, column - 1) : std::string();
  const std::string cuf = ahead ? Expanded(capabilities_.cuf, column - at_column_) : std::string();
  const std::string* way = Shortest({&again, &cup, &hpa, &cuf});
  if (way == nullptr) return;
  if (way != &again) {
    // As curses moves: never in the line-drawing set, and on a terminal that
    // cannot move safely in other attributes, in none.
    if (!capabilities_.msgr)
      WriteIn({});
    else if ((written_look_.attributes & A_ALTCHARSET) != 0)
      WriteIn({written_look_.attributes & ~static_cast<unsigned>(A_ALTCHARSET), written_look_.pair});
  }
  update_ += *way;
  at_row_ = row;
  at_column_ = column;
  cursor_as_curses_believes_ = false;
}

// A cell that the terminal shows alike is no change, whatever its PC
// colours: a terminal without colours shows many of them alike.
bool TerminalDisplay::Changed(const TextScreen& screen, int row, int column) {
  if (!shown_valid_) return true;
  const Cell shown = shown_[CellIndex(row, column)];
  const Cell cell = screen.At(row, column);
  return shown != cell && (glyph_bytes_[shown.ch] != glyph_bytes_[cell.ch] || LookOf(shown) != LookOf(cell));
}

// Erased, a stretch of blanks in one look goes out in a few bytes, where the
// terminal erases in its colours (curses' rule: plain blanks, on a terminal
// that erases in the background colour). The stretch may take in blanks that
// did not change: erased, they stay as they are.
TerminalDisplay::Erasure TerminalDisplay::ErasureAt(const TextScreen& screen, int row, int column) {
  if (!capabilities_.bce || depth_ == ColourDepth::kNone) return {};
  const Cell first = screen.At(row, column);
  const auto blank_like_first = [&](int c) {
    const Cell cell = screen.At(row, c);
    return cell.attr == first.attr && glyph_bytes_[cell.ch] == " " && !glyphs_[cell.ch].line_drawing;
  };
  if (!blank_like_first(column) || LookOf(first).attributes != A_NORMAL) return {};
  int start = column;
  while (start > 1 && blank_like_first(start - 1)) --start;
  int end = column;
  while (end < kScreenColumns && blank_like_first(end + 1)) ++end;
  // Written instead: the changed blanks and, between them, the blanks again
  // or a move.
  constexpr std::size_t kMove = 4;
  std::size_t writing = 0;
  for (int c = column, last_changed = 0; c <= end; ++c) {
    if (!Changed(screen, row, c)) continue;
    if (last_changed > 0) writing += std::min(static_cast<std::size_t>(c - last_changed - 1), kMove);
    writing += 1;
    last_changed = c;
  }
  // Erasing leaves the cursor where it started: the next change needs a
  // move, unless the line ends there.
  const bool line_ends = end == kScreenColumns && terminal_columns_ == kScreenColumns;
  Erasure best;
  std::size_t best_cost = writing;
  const auto consider = [&](Erasure erasure, std::size_t extra) {
    if (erasure.bytes.empty() || erasure.bytes.size() + extra >= best_cost) return;
    best_cost = erasure.bytes.size() + extra;
    best = std::move(erasure);
  };
  if (line_ends) consider({end, false, capabilities_.el}, 0);
  consider({end, false, Expanded(capabilities_.ech, end - column + 1)}, line_ends ? 0 : kMove);
  // From the start of the line: the cursor goes to the stretch's end first.
  if (start == 1) consider({end, true, capabilities_.el1}, end == column ? 0 : kMove);
  return best;
}

void TerminalDisplay::ShowTooSmallMessage() {
  BeforeCursesDraws();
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
  AfterCursesDrew();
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
  const bool same_cursor =
      cursor_state_ == (cursor_visible ? 1 : 0) &&
      (!cursor_visible || (screen.CursorRow() == shown_cursor_row_ && screen.CursorColumn() == shown_cursor_column_));
  if (same_cells && same_cursor) return;
  // curs_set writes at once: a cursor is shown only once it stands where
  // it belongs, and hidden before the cells are drawn.
  if (!cursor_visible) SetCursor(false);
  if (!shown_valid_) ClearTerminal();
  if (!same_cells) SendChangedCells(screen);
  if (cursor_visible) MoveTo(screen, screen.CursorRow(), screen.CursorColumn());
  shown_cursor_row_ = screen.CursorRow();
  shown_cursor_column_ = screen.CursorColumn();
  WriteAll(output_fd_, update_);
  update_.clear();
  if (cursor_visible) SetCursor(true);
}

void TerminalDisplay::LeavePlain() {
  if (!Active() || written_look_ == CellLook{}) return;
  WriteIn({});
  WriteAll(output_fd_, update_);
  update_.clear();
}

// Whatever the terminal showed goes: curses clears it (the whole of it, a
// larger one too) before every cell is sent.
void TerminalDisplay::ClearTerminal() {
  BeforeCursesDraws();
  werase(stdscr);
  clearok(curscr, TRUE);
  // It leaves the cursor in the top left corner, where the cells start.
  leaveok(stdscr, FALSE);
  wmove(stdscr, 0, 0);
  wnoutrefresh(stdscr);
  doupdate();
  leaveok(stdscr, TRUE);
  AfterCursesDrew();
  at_row_ = 1;
  at_column_ = 1;
}

void TerminalDisplay::SendChangedCells(const TextScreen& screen) {
  for (int row = 1; row <= kScreenRows; ++row) {
    for (int column = 1; column <= kScreenColumns;) {
      const Cell cell = screen.At(row, column);
      if (!Changed(screen, row, column)) {
        shown_[CellIndex(row, column)] = cell;
        ++column;
        continue;
      }
      const Erasure erasure = ErasureAt(screen, row, column);
      if (!erasure.bytes.empty()) {
        MoveTo(screen, row, erasure.from_line_start ? erasure.last : column);
        WriteIn(LookOf(cell));
        update_ += erasure.bytes;
        for (; column <= erasure.last; ++column) shown_[CellIndex(row, column)] = screen.At(row, column);
        continue;
      }
      MoveTo(screen, row, column);
      WriteIn(LookOf(cell));
      WriteCell(row, column, cell);
      shown_[CellIndex(row, column)] = cell;
      ++column;
    }
  }
  shown_valid_ = true;
  shown_screen_ = &screen;
  shown_revision_ = screen.Revision();
}

void TerminalDisplay::WriteCell(int row, int column, Cell cell) {
  // A terminal that wraps at its last cell and scrolls there is kept from
  // it; one that cannot be kept does without that cell.
  const bool last_cell = row == terminal_rows_ && column == terminal_columns_;
  if (last_cell && capabilities_.am && !capabilities_.xenl) {
    if (!capabilities_.rmam.empty() && !capabilities_.smam.empty())
      update_ += capabilities_.rmam + glyph_bytes_[cell.ch] + capabilities_.smam;
  } else {
    update_ += glyph_bytes_[cell.ch];
  }
  at_column_ = column + 1;
  cursor_as_curses_believes_ = false;
  // At the terminal's right edge the cursor waits to wrap: it stands
  // nowhere in particular.
  if (column >= terminal_columns_ || !glyph_one_column_[cell.ch]) at_row_ = at_column_ = 0;
}

}  // namespace platform
