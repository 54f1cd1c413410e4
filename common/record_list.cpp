#include "common/record_list.h"

#include <algorithm>
#include <string>

#include "common/record_files.h"
#include "common/screen_kit.h"
#include "platform/cp437.h"

namespace common {
namespace {

using platform::Key;
using platform::Pc;
namespace cp437 = platform::cp437;
namespace keys = platform::keys;

constexpr int kTitleRow = 12;
constexpr int kTopEdgeRow = 13;
constexpr int kFirstLineRow = 14;
constexpr int kFrameColumn = 16;
constexpr int kBarColumn = 18;
constexpr int kBarWidth = 43;
constexpr int kNameWidth = 40;
// Rows 14-23 hold the lines and row 24 the bottom edge: a damaged file with
// more records than the editor ever writes shows its first ten.
constexpr int kMaxListLines = kMaxAgencies;

// The blank outside each edge of the base frame, or none.
std::string Margin(ListFrame frame) { return frame == ListFrame::kBlankColumns ? " " : ""; }
int FrameColumn(ListFrame frame) { return frame == ListFrame::kBlankColumns ? kFrameColumn : kFrameColumn + 1; }

std::string Edge(char left, char right, ListFrame frame) {
  std::string edge = Margin(frame);
  edge += left;
  edge.append(kBarWidth, cp437::kDoubleHorizontal);
  edge += right;
  return edge + Margin(frame);
}

void PrintListLine(Pc& pc, int row, int number, const std::string& name, ListFrame frame) {
  platform::TextScreen& screen = pc.screen;
  std::string digits = std::to_string(number);
  if (digits.size() < 2) digits.insert(0, 2 - digits.size(), ' ');
  screen.SetColour(7, 1);
  screen.PrintAt(row, FrameColumn(frame), Margin(frame) + cp437::kDoubleVertical + digits);
  screen.SetColour(15, 1);
  screen.Print(" " + name, false);
  screen.SetColour(7, 1);
  screen.Print(cp437::kDoubleVertical + Margin(frame), false);
}

void PrintBar(Pc& pc, int row) {
  const std::string text = pc.screen.RowText(row, kBarColumn, kBarWidth);
  SetColour(pc, kCurrentColour);
  pc.screen.PrintAt(row, kBarColumn, text);
}

// A line the bar leaves: its number in 7 on 1, the rest in 15 on 1.
void UnmarkBar(Pc& pc, int row) {
  const std::string text = pc.screen.RowText(row, kBarColumn, kBarWidth);
  pc.screen.SetColour(7, 1);
  pc.screen.PrintAt(row, kBarColumn, text.substr(0, 2));
  pc.screen.SetColour(15, 1);
  pc.screen.Print(text.substr(2), false);
}

// The numeric value of the bar's first two characters: 0 on the bottom edge.
int BarRecordNumber(Pc& pc, int row) {
  const std::string digits = pc.screen.RowText(row, kBarColumn, 2);
  int number = 0;
  for (char c : digits) {
    if (c == ' ' && number == 0) continue;
    if (c < '0' || c > '9') break;
    number = number * 10 + (c - '0');
  }
  return number;
}

}  // namespace

ListChoice PickRecordFromList(Pc& pc, std::string_view file, std::string_view title, ListOptions options) {
  const ListFrame frame = options.frame;
  platform::TextScreen& screen = pc.screen;
  SetColour(pc, kNormalColour);
  PrintCentred(pc, kTitleRow, title);
  SetColour(pc, kPanelColour);
  screen.PrintAt(kTopEdgeRow, FrameColumn(frame), Edge(cp437::kDoubleTopLeft, cp437::kDoubleTopRight, frame));
  platform::RandomFile records = OpenAgencyRecordFile(pc, file);
  const int lines = static_cast<int>(std::min<std::int64_t>(records.RecordCount(), kMaxListLines));
  for (int number = 1; number <= lines; ++number)
    PrintListLine(pc, kTopEdgeRow + number, number,
                  ReadAgencyRecord(records, number).Get(kAgencyName).substr(0, kNameWidth), frame);
  records.Close();
  SetColour(pc, kPanelColour);
  screen.PrintAt(kFirstLineRow + lines, FrameColumn(frame),
                 Edge(cp437::kDoubleBottomLeft, cp437::kDoubleBottomRight, frame));

  int bar_row = kFirstLineRow;
  PrintBar(pc, bar_row);
  for (;;) {
    const Key key = pc.WaitKey();
    int next_row = bar_row;
    if (key == keys::kDown) {
      if (lines > 0 && screen.CharAt(bar_row + 1, kBarColumn) != cp437::kDoubleHorizontal) next_row = bar_row + 1;
    } else if (key == keys::kUp) {
      if (bar_row > kFirstLineRow) next_row = bar_row - 1;
    } else if (key == keys::kEnter) {
      return {ListKey::kEnter, BarRecordNumber(pc, bar_row), bar_row};
    } else if (key.IsLetter('M')) {
      return {ListKey::kMenu, BarRecordNumber(pc, bar_row), bar_row};
    } else if (key == keys::kDel && options.ends_on_delete) {
      return {ListKey::kDelete, BarRecordNumber(pc, bar_row), bar_row};
    }
    if (next_row != bar_row) {
      UnmarkBar(pc, bar_row);
      bar_row = next_row;
      PrintBar(pc, bar_row);
    }
  }
}

void ShowDeletingBanner(Pc& pc, int bar_row) {
  pc.screen.SetColour(4, 0);
  pc.screen.PrintAt(bar_row, kBarColumn, std::string(40, ' '));
  PrintPieces(pc, bar_row, kBarColumn, 0, {{"****************< ", 4}, {"DELETING ", 12}, {">***************", 4}});
  // The list is drawn again as soon as the file is rewritten, with no key
  // read in between: without this the banner would never reach the screen.
  pc.Show();
}

void DeleteRecordViaTempFile(Pc& pc, std::string_view main_file, std::string_view work_file, int record, int bar_row) {
  ShowDeletingBanner(pc, bar_row);
  // The work file is written in full before it replaces the main file in
  // one rename: a failure on the way leaves the main file as it was.
  platform::RandomFile work = pc.disk.OpenRandom(work_file, kAgencyFileKind, platform::OpenMode::kEmptied);
  platform::RandomFile main = OpenAgencyRecordFile(pc, main_file);
  const std::int64_t count = main.RecordCount();
  std::int64_t written = 0;
  for (std::int64_t number = 1; number <= count; ++number) {
    if (number == record) continue;
    const AgencyRecord stored = ReadAgencyRecord(main, number);
    if (stored.Get(kAgencyName)[0] == '\0') break;
    AgencyRecord copy;  // the reserved fields stay NUL bytes
    for (int field = kAgencyName; field <= kReportFee; ++field) copy.Set(field, stored.Get(field));
    work.Write(++written, copy.Bytes());
  }
  main.Close();
  work.Close();
  pc.disk.Rename(work_file, main_file);
  SetColour(pc, kNormalColour);
}

}  // namespace common
