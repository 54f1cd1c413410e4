#include "common/letter_road.h"

#include "common/letters.h"

namespace common {

ViewerResult RunLetterRoad(platform::Pc& pc, const LetterRoad& road, const std::vector<std::string>& lines) {
  pc.disk.WriteTextLines(road.letter_file, lines);
  CopyTextToDisplayFile(pc, road.letter_file, road.skip_first_line);
  if (!road.letter_date_file.empty()) WriteLetterDate(pc, road.letter_date_file);
  const ViewerResult viewed =
      ViewDisplayFile(pc, road.viewer, road.print_name.empty() ? road.letter_file : road.print_name);
  // A print run ends the viewer, so a viewing never both prints and deletes.
  if (viewed.deleted)
    for (const std::string& name : road.deleted_on_del) pc.disk.Delete(name);
  if (viewed.printed && road.step) StampChecklistDate(pc, road.checklist_stem, *road.step);
  return viewed;
}

}  // namespace common
