/*
 * Turns the cells of a filled-in grid into titled text tables and replaces an agency's correction
 * file with them. A table is tested for being due, its pages' entries are joined, and the lines
 * are written in one go.
 */
#include "common/correction_grid.h"

#include <optional>

#include "common/agency_picker.h"
#include "common/record_files.h"

namespace common {

using platform::Pc;

bool IsTableDue(const GridTable& table, const GridCells& cells) {
  // Only the first cell of each page counts. Blanks make a table due, since they are not NUL; an
  // empty string does not.
  for (int page : table.pages)
    if (cells.At(page, 0, 0).find_first_not_of('\0') != std::string::npos) return true;
  return false;
}

void AppendDueTables(std::vector<std::string>& lines, std::span<const GridTable> tables, const GridCells& cells) {
  for (const GridTable& table : tables) {
    if (!IsTableDue(table, cells)) continue;
    std::vector<std::vector<std::string>> entries;
    for (int page : table.pages) {
      std::vector<std::vector<std::string>> page_entries = cells.Entries(page);
      entries.insert(entries.end(), page_entries.begin(), page_entries.end());
    }
    WriteFragmentTable(lines, table.headings, table.columns, entries);
  }
}

void WriteGridFragment(Pc& pc, std::string_view file, std::span<const GridTable> tables, const GridCells& cells) {
  std::vector<std::string> lines;
  AppendDueTables(lines, tables, cells);
  pc.disk.WriteTextLines(file, lines);
}

void RunCorrectionGrid(Pc& pc, const CorrectionGrid& section) {
  const std::optional<AgencyChoice> choice = PickAgencyRecord(pc, section.picker);
  if (!choice) return;
  const std::string fragment = PerAgencyFileName(choice->agency, choice->number, section.suffix);

  section.draw_frame(pc);
  GridCells cells(section.instance);
  // Leaving returns before the write, so an earlier piece for this agency stays as it was.
  if (RunGridEntryForm(pc, section.instance, cells, 0, section.draw_page) == GridEnd::kLeave) return;
  WriteGridFragment(pc, fragment, section.tables, cells);
}

}  // namespace common
