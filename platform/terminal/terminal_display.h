#pragma once
// The PC's screen on the terminal through ncursesw: every CP437 code as its
// PC glyph, the PC's colours in the terminal's, and only the cells that
// changed sent out. A terminal smaller than the screen shows a message
// instead until it is large enough.

#include <termios.h>

#include <array>
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

#include "platform/cp437_unicode.h"
#include "platform/text_screen.h"

struct screen;  // curses' SCREEN

namespace platform {

class TerminalDisplay {
 public:
  TerminalDisplay() = default;
  ~TerminalDisplay();
  TerminalDisplay(const TerminalDisplay&) = delete;
  TerminalDisplay& operator=(const TerminalDisplay&) = delete;

  // Starts curses on the streams with the terminal description of TERM, the
  // cursor hidden; the output is the terminal whose size and modes count.
  // A nested program (one started by another program of the system) shares
  // its starter's alternate screen and never leaves it, so that the shell's
  // screen does not show in between. False when curses cannot use the
  // terminal.
  bool Start(std::FILE* output, std::FILE* input, bool nested);
  // Whether curses has the terminal now (started and not released).
  bool Active() const;

  // Sends what differs from what the terminal shows: the changed cells, the
  // cursor; nothing when nothing changed. On a terminal too small for the
  // screen, the message instead (once).
  void Present(const TextScreen& screen);
  // Before another program writes on the terminal as it is (a sub-program
  // that takes it over): the look plain, as curses leaves it.
  void LeavePlain();
  // Follows a change of the terminal's size; when it did change, the next
  // presentation sends everything afresh.
  void FollowSize();
  bool TooSmall() const { return too_small_; }

  // Another program had the terminal (a sub-program, the shell after
  // Ctrl-Z) and may have left anything on it: our modes again, and the next
  // presentation sends everything afresh.
  void Reclaim();
  // Leaves the terminal as the shell had it: its modes, the cursor and,
  // unless nested, the normal screen.
  void Release();
  // Ctrl-Z, or a nested program whose starter has gone: the shell gets the
  // terminal as it had it, its modes (a nested program's starter's record of
  // them, when there is one), its screen, the cursor and the keypad off.
  // ReturnFromShell takes a nested program's alternate screen back; curses
  // takes the rest back at the next presentation.
  void LeaveForShell(const termios* shell_modes);
  void ReturnFromShell();
  // What puts the terminal right when the program cannot (a crash): the
  // normal screen unless nested, plain colours, the cursor, the keypad.
  std::string EmergencyRestoreBytes() const;
  // The CP437 text as the shell's screen shows it once curses has left: in
  // the locale's character set, with ASCII stand-ins where it lacks a glyph.
  std::string ShellText(std::string_view text) const;

 private:
  enum class ColourDepth { kNone, kEight, kSixteen };
  // A cell's attributes and colour pair as curses sets them.
  struct CellLook {
    unsigned attributes = 0;  // attr_t
    short pair = 0;
    friend bool operator==(const CellLook&, const CellLook&) = default;
  };

  void KeepAlternateScreen();
  void ChooseGlyphs();
  void ReadCapabilities();
  CellLook LookOf(std::uint8_t attribute);
  CellLook LookOf(Cell cell);
  // Before curses draws on the terminal itself (the clearing, the message,
  // its end), the cursor goes where curses believes it; after, the look is
  // plain and the cursor somewhere.
  void BeforeCursesDraws();
  void AfterCursesDrew();
  void ClearTerminal();
  // An update's bytes, sent by the display itself: the cells that changed,
  // each run of them reached the cheapest way, stretches of blanks erased
  // where the terminal erases in the look that it writes in. The look of the
  // last cell stays for the next update (curses would go back to plain at
  // the end of each), as nothing else writes on the terminal meanwhile.
  void SendChangedCells(const TextScreen& screen);
  bool Changed(const TextScreen& screen, int row, int column);
  struct Erasure {
    int last = 0;                  // the stretch ends there
    bool from_line_start = false;  // erased from the cursor at its end back to the line's start
    std::string bytes;             // empty: the cells are cheaper written
  };
  Erasure ErasureAt(const TextScreen& screen, int row, int column);
  void MoveTo(const TextScreen& screen, int row, int column);
  void WriteIn(CellLook look);
  void WriteCell(int row, int column, Cell cell);
  short PairFor(int foreground, int background);
  void ShowTooSmallMessage();
  void SetCursor(bool visible);
  void ForgetCursorState();
  void UpdateSize();
  void RedrawEverything();

  ::screen* screen_ = nullptr;
  int output_fd_ = -1;  // the terminal: its size and modes are on it too
  bool nested_ = false;
  std::string enter_alternate_;  // the terminal's own smcup and rmcup, kept
  std::string leave_alternate_;  // for a nested program's suspend

  // How each code is drawn, chosen at the start from the locale's
  // character set and the terminal's line-drawing set.
  bool utf8_ = true;
  bool line_drawing_used_ = false;
  std::array<TerminalGlyph, 256> glyphs_{};
  std::array<std::string, 256> glyph_bytes_{};  // what the terminal is sent for each code
  std::array<bool, 256> glyph_one_column_{};    // the terminal moves on by one column after it
  std::array<std::string, 256> shell_text_{};   // each code in the locale's bytes

  // The terminal's ways to move and erase (empty: it has none), and where
  // its cursor stands (row 0: not known) in which look.
  struct Capabilities {
    std::string cup, hpa, cuf, ech, el, el1, smam, rmam;
    bool am = false, xenl = false, bce = false, msgr = false;
  } capabilities_;
  std::string update_;
  int at_row_ = 0;
  int at_column_ = 0;
  CellLook written_look_;
  bool cursor_as_curses_believes_ = true;  // where curses last put it
  int terminal_rows_ = 0;
  int terminal_columns_ = 0;

  ColourDepth depth_ = ColourDepth::kNone;
  std::array<short, 16 * 8> pairs_{};  // curses pair per PC colour pair; 0 = not yet made
  short next_pair_ = 1;

  // What the terminal shows, so that only changed cells are sent.
  std::array<Cell, kScreenRows * kScreenColumns> shown_{};
  bool shown_valid_ = false;
  const TextScreen* shown_screen_ = nullptr;
  std::uint64_t shown_revision_ = 0;
  int shown_cursor_row_ = 0;
  int shown_cursor_column_ = 0;
  int cursor_state_ = -1;  // as last told to curses
  bool redraw_ = false;
  bool too_small_ = false;
  bool message_shown_ = false;
};

}  // namespace platform
