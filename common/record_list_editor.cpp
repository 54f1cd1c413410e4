/*
 * Lets the user add, edit or delete records in one list file, with the texts, file names and field
 * rules taken from the design. EditRecordList asks for the mode, settles on a record number
 * through the list or the record count, and hands it to EditRecordOnForm. Number 0 stands for an
 * empty file. Each step opens the data file anew and closes it before the user is asked for input,
 * so the list and a delete work on the current contents.
 */
#include "common/record_list_editor.h"

#include <array>
#include <optional>
#include <string>

#include "common/record_files.h"
#include "common/record_list.h"
#include "platform/ascii.h"

namespace common {
namespace {

using platform::Key;
using platform::Pc;

constexpr int kPromptRow = 16;
constexpr int kFooterRow = 22;
// The 10 in this text repeats kMaxAgencies, so the two have to change together.
constexpr std::string_view kLimitMessage = "You are limited to 10 Credit Agencies...Please Delete One";
constexpr std::string_view kListLegend = "<ARROWS> Move * <ENTER> Select * <DEL> Delete * <M>ain Menu";

// Fields 1-10 of the record, in the order of movement.
constexpr std::array<FieldPlace, 10> kFieldPlaces{{
    {14, 22, 40},
    {16, 22, 40},
    {18, 22, 20},
    {18, 47, 2},
    {18, 55, 5},
    {18, 61, 4},
    {20, 23, 3},
    {20, 28, 3},
    {20, 32, 4},
    {20, 55, 6},
}};

enum class Mode { kAdd, kEdit };

void DrawHeader(Pc& pc, const RecordListEditorDesign& design) {
  DrawScreenHeader(pc, design.header);
  if (design.clears_after_header) pc.screen.Clear();
}

// The first prompt: add or edit; nothing when M leaves.
std::optional<Mode> AskAddOrEdit(Pc& pc, const RecordListEditorDesign& design) {
  PrintPieces(pc, kPromptRow, CentredColumn(design.prompt_centring_length), 7, design.prompt);
  for (;;) {
    const Key key = pc.WaitKey();
    if (key.IsLetter('A')) return Mode::kAdd;
    if (key.IsLetter('E')) return Mode::kEdit;
    // Where the design does not offer M, the key falls through to the tone like any other wrong
    // key.
    if (key.IsLetter('M') && design.menu_key_at_prompt) return std::nullopt;
    InvalidKeyTone(pc);
  }
}

// Shows the record on the form until F1; true when it was stored.
bool EditRecordOnForm(Pc& pc, const RecordListEditorDesign& design, Mode mode, int& record_number) {
  platform::TextScreen& screen = pc.screen;
  RestoreHeaderEdge(pc);
  screen.SetWindow(12, 24);
  SetColour(pc, kNormalColour);
  screen.Clear();

  // An empty file opens a form of empty fields, which store as blanks.
  AgencyRecord record;
  if (record_number > 0) {
    platform::RandomFile records = OpenAgencyRecordFile(pc, design.main_file);
    record = ReadAgencyRecord(records, record_number);
    records.Close();
  }
  FieldForm form{{}, *design.rules};
  for (std::size_t i = 0; i < kFieldPlaces.size(); ++i) {
    const FieldPlace& place = kFieldPlaces[i];
    // For a new record the number is one past the last, so its fields come up as NUL bytes. They
    // already have full width, so the resize leaves them alone, and the name check after the form
    // can tell an untouched name from a typed one.
    std::string value = record_number > 0 ? record.Get(static_cast<int>(i)) : std::string();
    value.resize(static_cast<std::size_t>(place.width), ' ');
    form.fields.push_back({place.row, place.column, place.width, value});
  }

  DrawFormBox(pc, design.labels);
  DrawKeyHelpTitle(pc, mode == Mode::kAdd ? "Add A Record" : "Edit A Record");
  DrawFormFooter(pc, kFooterRow, 0);
  RunFieldEntryForm(pc, form);

  // A new record whose name was never typed is not stored.
  if (form.fields[kAgencyName].value.substr(0, 5) == std::string(5, '\0')) return false;
  // Starts from a fresh record, so the two reserved fields are stored as NUL bytes whatever the
  // old record held there.
  AgencyRecord stored;
  for (std::size_t i = 0; i < form.fields.size(); ++i) stored.Set(static_cast<int>(i), form.fields[i].value);
  stored.Set(kAgencyState, platform::AsciiUpper(form.fields[kAgencyState].value));
  // The form opened on an empty file stores the first record. The number is a reference, so the
  // caller sees the 1 as well.
  if (record_number == 0) record_number = 1;
  platform::RandomFile records = OpenAgencyRecordFile(pc, design.main_file);
  records.Write(record_number, stored.Bytes());
  records.Close();
  DrawScreenHeader(pc, design.header);
  return true;
}

}  // namespace

// Returns the number of the record just stored, or the caller's own number when the user leaves
// with M or a new record stays unnamed.
int EditRecordList(Pc& pc, const RecordListEditorDesign& design, int record_number) {
  DrawHeader(pc, design);
  const std::optional<Mode> asked = AskAddOrEdit(pc, design);
  if (!asked) return record_number;
  const Mode mode = *asked;
  int number = record_number;

  bool open_list = mode == Mode::kEdit;
  if (mode == Mode::kAdd) {
    const std::int64_t count = CountRecordsAndClose(OpenAgencyRecordFile(pc, design.main_file));
    // A damaged file may already hold more records than the limit.
    if (count >= kMaxAgencies) {
      ShowTimedMessage(pc, kLimitMessage);
      open_list = true;
    } else {
      // With four records in the file the new one becomes number 5; nothing is written until the
      // form is finished.
      number = static_cast<int>(count) + 1;
    }
  }

  while (open_list) {
    DrawKeyHelpLine(pc, kListLegend);
    // Counted again on each pass, since a delete may have removed the last record. The form then
    // opens empty instead of a list with nothing to pick.
    if (CountRecordsAndClose(OpenAgencyRecordFile(pc, design.main_file)) == 0) {
      number = 0;
      break;
    }
    const ListChoice choice = PickRecordFromList(pc, design.main_file, design.list_title);
    if (choice.key == ListKey::kMenu) return record_number;
    if (choice.key == ListKey::kEnter) {
      number = choice.record;
      break;
    }
    // The records after the deleted one move up by one, so the loop shows the list again and takes
    // a new choice rather than keeping the old number.
    DeleteRecordViaTempFile(pc, design.main_file, design.work_file, choice.record, choice.bar_row);
  }

  return EditRecordOnForm(pc, design, mode, number) ? number : record_number;
}

}  // namespace common
