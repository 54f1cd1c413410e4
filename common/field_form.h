#pragma once
// The one form engine for records of fixed text fields: every field shown at
// its place, one current field highlighted, move keys with wrap-around, any
// other key typing into the current field, F1 ending the form. Each form
// that uses it is given by data: its field table and a row of rules.

#include <array>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "common/entry_kit.h"
#include "common/screen_kit.h"
#include "platform/key.h"
#include "platform/pc.h"

namespace common {

enum class FieldCheck { kNone, kNumeric, kAlphabetic };

inline constexpr std::string_view kNumericCharacters = "1234567890";
inline constexpr std::string_view kAlphabeticCharacters =
    " ABCDEFGHIJLKMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz#@&().,;'-";

struct FormField {
  int row;
  int column;
  int width;
  std::string value;  // exactly width bytes; NUL bytes when never written
  FieldCheck check = FieldCheck::kNone;
};

// Which keys do what on a form. F1 always ends the form between edits;
// Enter always ends an edit as Right; Backspace never starts one.
struct FormKeys {
  std::span<const platform::Key> next;
  std::span<const platform::Key> previous;
  std::span<const platform::Key> end_edit;  // besides Enter and a filled width
  std::span<const platform::Key> no_edit;   // keys that never start an edit
};

enum class RepaintRule {
  kAllFields,       // a move prints every field again
  kLeftAndEntered,  // a move prints only the field left and the one entered
};

enum class CapitalRule {
  kFilledWidth,  // only a field typed to its full width goes to capitals
  kEveryEdit,    // every edited field, whatever ended the edit
};

enum class AfterEditRule {
  kActOnEndingKey,  // the key that ended the edit moves or ends the form
  kNextField,       // the next field becomes current, whatever ended it
};

// How the fields' character checks run: the keys every check lets through
// and the row of the refusal message, which is cleared after every edit and
// move. A form without checks has message_row 0.
struct CheckRule {
  std::span<const platform::Key> passes;
  int message_row = 0;
};

struct FormRules {
  Colour current_colour;
  FormKeys keys;
  RepaintRule repaint;
  CapitalRule capitals;
  AfterEditRule after_edit;
  CheckRule checks;
  // Draws the form's box, footer and title again after a finished edit
  // (the personal-data form); none elsewhere.
  void (*redraw_frame)(platform::Pc&) = nullptr;
};

struct FieldForm {
  std::vector<FormField> fields;
  FormRules rules;
};

namespace form_keys {
using platform::Key;
namespace k = platform::keys;
inline constexpr std::array<Key, 5> kBaseNext{k::kDown, k::kTab, k::kPgDn, k::kRight, k::kEnter};
inline constexpr std::array<Key, 3> kBasePrevious{k::kLeft, k::kPgUp, k::kUp};
inline constexpr std::array<Key, 8> kBaseEndEdit{k::kLeft, k::kF1,    k::kDown, k::kPgUp,
                                                 k::kPgDn, k::kRight, k::kTab,  k::kUp};
inline constexpr std::array<Key, 7> kSubprogramAgencyEndEdit{k::kLeft,  k::kDown, k::kPgUp, k::kPgDn,
                                                             k::kRight, k::kTab,  k::kUp};
inline constexpr std::array<Key, 8> kBaseNoEdit{k::kTab,  k::kDown,  k::kPgUp, k::kPgDn,
                                                k::kLeft, k::kRight, k::kUp,   k::kEnter};
inline constexpr std::array<Key, 3> kBankNext{k::kDown, k::kRight, k::kEnter};
inline constexpr std::array<Key, 2> kBankPrevious{k::kLeft, k::kUp};
inline constexpr std::array<Key, 5> kBankEndEdit{k::kLeft, k::kF1, k::kDown, k::kRight, k::kUp};
inline constexpr std::array<Key, 5> kBankNoEdit{k::kDown, k::kLeft, k::kRight, k::kUp, k::kEnter};
inline constexpr std::array<Key, 4> kCreditorNext{k::kDown, k::kTab, k::kRight, k::kEnter};
inline constexpr std::array<Key, 2> kCreditorPrevious{k::kLeft, k::kUp};
inline constexpr std::array<Key, 6> kCreditorEndEdit{k::kLeft, k::kF1, k::kDown, k::kRight, k::kTab, k::kUp};
inline constexpr std::array<Key, 6> kCreditorNoEdit{k::kTab, k::kDown, k::kLeft, k::kRight, k::kUp, k::kEnter};
// The personal-data form's checks let these through.
inline constexpr std::array<Key, 10> kCheckPasses{k::kEnter, k::kTab,  k::kBackspace, k::kF1,   k::kDown,
                                                  k::kUp,    k::kPgUp, k::kPgDn,      k::kLeft, k::kRight};
}  // namespace form_keys

// The rows of rules of the five forms.
inline constexpr FormRules kAgencyFormRules{
    {11, 0},
    {form_keys::kBaseNext, form_keys::kBasePrevious, form_keys::kBaseEndEdit, form_keys::kBaseNoEdit},
    RepaintRule::kAllFields,
    CapitalRule::kFilledWidth,
    AfterEditRule::kActOnEndingKey,
    {},
};
// The sub-programs' agency editor: F1 does not end an edit.
inline constexpr FormRules kSubprogramAgencyFormRules{
    {11, 0},
    {form_keys::kBaseNext, form_keys::kBasePrevious, form_keys::kSubprogramAgencyEndEdit, form_keys::kBaseNoEdit},
    RepaintRule::kAllFields,
    CapitalRule::kFilledWidth,
    AfterEditRule::kActOnEndingKey,
    {},
};
inline constexpr FormRules kBankFormRules{
    {11, 0},
    {form_keys::kBankNext, form_keys::kBankPrevious, form_keys::kBankEndEdit, form_keys::kBankNoEdit},
    RepaintRule::kAllFields,
    CapitalRule::kFilledWidth,
    AfterEditRule::kActOnEndingKey,
    {},
};
inline constexpr FormRules kCreditorFormRules{
    kCurrentColour,
    {form_keys::kCreditorNext, form_keys::kCreditorPrevious, form_keys::kCreditorEndEdit, form_keys::kCreditorNoEdit},
    RepaintRule::kLeftAndEntered,
    CapitalRule::kFilledWidth,
    AfterEditRule::kActOnEndingKey,
    {},
};
// The personal-data form adds its frame redraw to these.
inline constexpr FormRules kPersonalFormRules{
    kCurrentColour,
    {form_keys::kBaseNext, form_keys::kBasePrevious, form_keys::kBaseEndEdit, form_keys::kBaseNoEdit},
    RepaintRule::kAllFields,
    CapitalRule::kEveryEdit,
    AfterEditRule::kNextField,
    {form_keys::kCheckPasses, 12},
};

// Runs the form until F1 ends it, starting on the first field; the values
// as typed are left in form.fields. The caller has drawn box, labels, title
// and footer.
void RunFieldEntryForm(platform::Pc& pc, FieldForm& form);

struct FieldEdit {
  std::string value;     // padded with blanks to the width
  platform::Key ending;  // the key that ended the edit (Right for Enter and a filled width)
};

// Types into one field; first_key is its first character.
FieldEdit EditFormField(platform::Pc& pc, const FormField& field, const FormRules& rules, platform::Key first_key);

// A label of a form's box.
// Where a field of a record form stands, before its value is known.
struct FieldPlace {
  int row;
  int column;
  int width;
};

struct FormLabel {
  int row;
  int column;
  std::string_view text;
};

// The box of the record forms and the creditor form, in 1 on 7 from column 5:
// its top edge on row 13, the labels between its sides on rows 14-20, its
// bottom edge on row 21.
void DrawFormBox(platform::Pc& pc, std::span<const FormLabel> labels);

// The footer every form prints from column 14 on its row. It ends as the
// record forms and the personal-data form have always spelt it, or as the
// creditor form does.
inline constexpr std::string_view kFormFooterEnding = "> WHEN FINSIHED ";
inline constexpr std::string_view kCreditorFormFooterEnding = "> WHEN FINISHED ";
void DrawFormFooter(platform::Pc& pc, int row, int text_colour, std::string_view ending = kFormFooterEnding);

}  // namespace common
