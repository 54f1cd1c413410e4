/*
 * Shows the temporary display file in a scrolling window, prints copies of it, and fills it from
 * reference texts. A writer first opens the file emptied and puts in one 80-character record per
 * line; the viewer then reads it by record number. Two positions drive the scrolling: the record
 * to print next and the record on the top row. The file is closed and deleted when the viewing
 * ends, so each viewing needs it filled anew.
 */
#include "common/display_viewer.h"

#include "common/screen_kit.h"
#include "platform/cp437.h"

namespace common {
namespace {

using platform::Pc;
namespace keys = platform::keys;
namespace cp437 = platform::cp437;

constexpr auto kLetterLegend = cp437::Join("<ARROWS> ", kSeparator, "<PGUP> ", kSeparator, "<PGDN> ", kSeparator,
                                           "<P>rint ", kSeparator, "<DEL>ete ", kSeparator, "Previous <M>enu");

// The title and legend keep rows 1 and 2. A page stops once the cursor reaches row 25, so it fills
// rows 3 to 24, which is 22 lines.
constexpr int kFirstTextRow = 3;
constexpr int kLastRow = 25;

void DrawViewerTitle(Pc& pc, ViewerKind kind) {
  platform::TextScreen& screen = pc.screen;
  screen.SetWindow(1, 3);
  SetColour(pc, kPanelColour);
  if (kind == ViewerKind::kSubprogram) {
    screen.Clear();
    screen.PrintAt(1, 1, "             KESTRON SOFTWARE'S CLARIVON * DISPLAY/PRINT");
  } else {
    screen.PrintAt(1, 1, std::string(80, ' '));
    screen.PrintAt(2, 1, std::string(80, ' '));
    screen.PrintAt(1, 1, "         KESTRON SOFTWARE'S CLARIVON * DISPLAY/PRINT");
  }
  screen.Locate(2, 1);
  if (kind == ViewerKind::kReference)
    PrintLegend(pc, kReferenceLegend, 18, kLegendPalette);
  else
    PrintLegend(pc, kLetterLegend, 8, kLegendPalette);
}

// A user with several letters in the print queue tells them apart.
std::string PrintJobTitle(std::string_view letter_name, int copy) {
  std::string title = "CLARIVON ";
  if (!letter_name.empty()) title += std::string(letter_name) + " ";
  return title + "copy " + std::to_string(copy);
}

class Viewer {
 public:
  Viewer(Pc& pc, ViewerKind kind, std::string_view letter_name)
      : pc_(pc), kind_(kind), letter_name_(letter_name), file_(pc.disk.OpenRandom(kDisplayFile, kDisplayFileKind)),
        spinner_(" PRINTING: ", 3, 1, {15, 4}, {14, 4}) {}

  ViewerResult Run();

 private:
  // Records count from 1, so a file of 30 is at its end when next_ is 31, and an empty one is at
  // its end from the start.
  bool AtEnd() const { return next_ > file_.RecordCount(); }
  void ShowPageFromNext();
  void ContinueListing();
  void PrintLine(const std::string& line);
  void PrintCopy();
  bool AskAnotherCopy();  // true for Y

  Pc& pc_;
  ViewerKind kind_;
  std::string letter_name_;
  int copies_ = 0;  // printed in this viewing
  platform::RandomFile file_;
  Spinner spinner_;
  // The record that the next printed line takes, one past the last one shown.
  std::int64_t next_ = 1;
  // The record on the first text row; Up starts its new page one before it.
  std::int64_t top_ = 1;
  ViewerResult result_;
};

void Viewer::ShowPageFromNext() {
  if (next_ < 1) next_ = 1;
  pc_.screen.SetWindow(kFirstTextRow, kLastRow);
  SetColour(pc_, kNormalColour);
  pc_.screen.Clear();
  ContinueListing();
}

// Prints until the page is full or the file ends. On a cleared window that is a whole page; with
// the cursor already on the last row it is one line, which scrolls the window. The top record is
// noted only when a line starts on the first text row, so Down has to advance it itself.
void Viewer::ContinueListing() {
  while (!AtEnd()) {
    const std::string line = file_.Read(next_);
    if (pc_.screen.CursorRow() == kFirstTextRow) top_ = next_;
    PrintLine(line);
    ++next_;
    if (pc_.screen.CursorRow() == kLastRow) return;
  }
}

void Viewer::PrintLine(const std::string& line) {
  const bool rule = line.find(cp437::kSingleVertical) != std::string::npos ||
                    line.find(cp437::kSingleHorizontal) != std::string::npos;
  if (kind_ == ViewerKind::kReference && rule)
    pc_.screen.SetColour(1, 7);
  else
    SetColour(pc_, kNormalColour);
  pc_.screen.Print(line);
}

// Prints the whole file, wherever the viewer stands. The counter starts at 1 and reaches 62 after
// 61 records, which sends a form feed; one more closes the copy, so 100 records send two.
void Viewer::PrintCopy() {
  pc_.BeginPrintCopy(PrintJobTitle(letter_name_, ++copies_));
  int line_counter = 1;
  const std::int64_t count = file_.RecordCount();
  for (std::int64_t record = 1; record <= count; ++record) {
    pc_.PrintBytes(file_.Read(record));
    pc_.PrintBytes("\r\n");
    ++line_counter;
    spinner_.Step(pc_);
    SetColour(pc_, kNormalColour);
    if (line_counter == kPrintPageLines + 1) {
      pc_.PrintBytes("\f\r\n");
      line_counter = 1;
    }
  }
  pc_.PrintBytes("\f\r\n");
  pc_.EndPrintCopy();
  result_.printed = true;
}

bool Viewer::AskAnotherCopy() {
  SetColour(pc_, kNormalColour);
  pc_.screen.Clear();
  // 37 is the length of the whole question, the square included, and has to follow any change to
  // the pieces.
  PrintPieces(pc_, 12, CentredColumn(37), 7,
              {{"Do you want a Another Copy <", 0}, {"Y", 4}, {"> ", 0}, {kSquare, 8}, {" <", 0}, {"N", 4}, {">?", 0}});
  for (;;) {
    const platform::Key key = pc_.WaitKey();
    if (key.IsLetter('Y')) return true;
    if (key.IsLetter('N')) return false;
  }
}

ViewerResult Viewer::Run() {
  DrawViewerTitle(pc_, kind_);
  next_ = 1;
  ShowPageFromNext();
  for (;;) {
    const platform::Key key = pc_.WaitKey();
    if (key == keys::kDel) {
      // Only reports the wish to delete; what the letter's own file undergoes is left to the
      // caller.
      result_.deleted = true;
      return result_;
    } else if (key == keys::kDown) {
      if (!AtEnd()) {
        ++top_;
        ContinueListing();
      }
    } else if (key == keys::kPgUp) {
      // Undoes two pages less the line they share: with records 22 to 43 on show next_ is 44, and
      // 44 - 43 = 1 brings back the first page. ShowPageFromNext raises anything below 1.
      next_ -= 2 * kMaxDisplayPageLines - 1;
      ShowPageFromNext();
    } else if (key == keys::kPgDn) {
      if (!AtEnd()) {
        pc_.screen.Clear();
        // Steps back one record so that the last line of the old page opens the new one.
        --next_;
        ContinueListing();
      }
    } else if (key == keys::kUp) {
      if (top_ > 1) {
        next_ = top_ - 1;
        ShowPageFromNext();
      }
    } else if (key.IsLetter('M')) {
      return result_;
    } else if (key.IsLetter('P') && kind_ != ViewerKind::kReference) {
      do {
        PrintCopy();
        // N leaves the viewer altogether; there is no way back to the text after printing.
        if (!AskAnotherCopy()) return result_;
        if (kind_ == ViewerKind::kSubprogram) pc_.screen.Clear();
      } while (true);
    }
  }
}

}  // namespace

ViewerResult ViewDisplayFile(Pc& pc, ViewerKind kind, std::string_view letter_name) {
  ViewerResult result;
  {
    Viewer viewer(pc, kind, letter_name);
    result = viewer.Run();
  }  // the file is closed before it is deleted
  pc.disk.Delete(kDisplayFile);
  return result;
}

platform::RandomFile OpenDisplayFileEmpty(Pc& pc) {
  // Registered before the file is opened, so that a run ended by a signal in between is covered
  // too.
  pc.RemoveAtSignalEnd(kDisplayFile);
  return pc.disk.OpenRandom(kDisplayFile, kDisplayFileKind, platform::OpenMode::kEmptied);
}

std::string MakeDisplayLine(std::string_view text) {
  // Longer text loses its tail: of 83 characters the last 3 go. Empty text becomes 80 blanks.
  std::string line(text.substr(0, kDisplayLineLength));
  line.resize(kDisplayLineLength, ' ');
  return line;
}

Spinner MakePreparingSpinner() { return Spinner("PREPARING: ", 15, 34, {0, 7}, {5, 7}); }

void CopyRecordRangeToDisplayFile(Pc& pc, const ReferenceText& text, RecordRange range, Spinner* spinner) {
  platform::RandomFile display = OpenDisplayFileEmpty(pc);
  // A text of another edition may run a few records longer.
  platform::RandomFile reference =
      pc.disk.OpenRandom(text.file, {kDisplayLineLength, text.records + kSpareRecords}, platform::OpenMode::kReadOnly);
  if (spinner != nullptr) {
    SetColour(pc, kNormalColour);
    pc.screen.Clear();
  }
  int next = 1;
  // Both ends of the range are copied and the records are renumbered: 120 to 122 become 1 to 3. A
  // range whose first is past its last leaves the display file empty.
  for (int record = range.first; record <= range.last; ++record) {
    display.Write(next++, reference.Read(record));
    if (spinner != nullptr) spinner->Step(pc);
  }
  reference.Close();
  display.Close();
}

}  // namespace common
