/*
 * Builds the table of scripted runs that seed the fuzzer and show whether the programs' sections
 * can still be reached. Keys turns a mix of single keys and typed text into a KeyStream, and
 * Shows, Leaves, Ends and Explores pair a stream with what its run must come to. KeyScripts puts
 * the table together once and hands out a reference to it. write_fuzz_corpus encodes the streams
 * into corpus files or plays one of them, so after a change to a script the corpus has to be
 * written again.
 */
#include "fuzz/key_scripts.h"

#include <initializer_list>
#include <variant>

namespace fuzzing {
namespace {

using platform::Key;
namespace keys = platform::keys;

// A piece of a script: a key, or text typed key by key.
using Piece = std::variant<Key, std::string_view>;

// Flattens the pieces in order into single keys, so {"y", kEnter} becomes two keys and "75013"
// five. No delay is set, so the encoded stream holds no 0x00 0x00 pairs. An empty list is valid:
// the "welcome" script uses it to stay on the first screen.
KeyStream Keys(SeedFolderIndex seed, const std::vector<Piece>& pieces) {
  KeyStream stream;
  stream.seed_folder = seed;
  for (const Piece& piece : pieces) {
    if (const Key* key = std::get_if<Key>(&piece)) {
      stream.keys.push_back({*key});
      continue;
    }
    for (char c : std::get<std::string_view>(piece)) stream.keys.push_back({Key::Char(static_cast<std::uint8_t>(c))});
  }
  return stream;
}

constexpr Key kEnter = keys::kEnter;
constexpr Key kF1 = keys::kF1;
constexpr Key kF10 = keys::kF10;
constexpr Key kUp = keys::kUp;
constexpr Key kDown = keys::kDown;
constexpr Key kLeft = keys::kLeft;
constexpr Key kRight = keys::kRight;
constexpr Key kPgUp = keys::kPgUp;
constexpr Key kPgDn = keys::kPgDn;
constexpr Key kDel = keys::kDel;

// Works on its own copy, so it can wrap a Keys call inside the table. The flag becomes bit 7 of
// the first corpus byte: with kKept, which is 1, that byte is 0x81.
KeyStream WithoutPrinter(KeyStream stream) {
  stream.printer_missing = true;
  return stream;
}

// A script that waits on a screen showing the text when its keys run out.
KeyScript Shows(std::string name, KeyStream stream, std::string text) {
  // The fields are filled by position, here and in the helpers below. shows, file and file_holds
  // are all strings, so a new order of the fields in KeyScript would still compile and quietly
  // swap them.
  return {std::move(name), std::move(stream), false, std::move(text), "", "", 0};
}

// A script that leaves the file holding the text, after the print jobs.
KeyScript Leaves(std::string name, KeyStream stream, std::string file, std::string text, std::size_t print_jobs = 0) {
  // The text is given as the program stores it, not as it is typed: "springfield" in the personal
  // form is looked for as "SPRINGFIELD", "citibank" in the removal list as "Citibank", while
  // "dallas" in AGENCY.DAT stays as typed. A script that prints has to pass its number of jobs,
  // since the default is 0.
  return {std::move(name), std::move(stream), false, "", std::move(file), std::move(text), print_jobs};
}

// A script that ends the program.
KeyScript Ends(std::string name, KeyStream stream) { return {std::move(name), std::move(stream), true, "", "", "", 0}; }

// A script that only has to keep the rules.
KeyScript Explores(std::string name, KeyStream stream) {
  // The empty strings stand for no expectation, for runs such as the damaged agency list that have
  // no fixed text to look for.
  return {std::move(name), std::move(stream), false, "", "", "", 0};
}

}  // namespace

// The list is built on the first call and lives until the program exits, so callers may keep the
// reference. Names must be unique and usable as file names: write_fuzz_corpus truncates the file
// it opens, so a second script of the same name would replace the first one's corpus file, and
// --show would find only the first.
const std::vector<KeyScript>& KeyScripts() {
  // The fix-credit menu's item, from the top, behind its warning, then the
  // keys of its road.
  const auto fix_item = [](int downs, std::vector<Piece> road) {
    // The space leaves the welcome screen and "f" opens the menu. fix_item(2, road) gives space,
    // f, Down, Down, Enter, Enter, then the road.
    std::vector<Piece> pieces{" ", "f"};
    // Zero downs stay on the top item. The count must not be negative, as the conversion to size_t
    // would make it huge.
    pieces.insert(pieces.end(), static_cast<std::size_t>(downs), kDown);
    // The first Enter picks the item and the second passes its warning, so a kEnter at the start
    // of a road is already the third.
    pieces.push_back(kEnter);
    pieces.push_back(kEnter);
    pieces.insert(pieces.end(), road.begin(), road.end());
    return pieces;
  };
  // In the personal and agency forms a field that is full moves on by itself, so "il" and "62701"
  // follow each other without kEnter. One more Enter there would skip the next field and put the
  // later text in the wrong places. Text shorter than its field, such as "springfield", needs its
  // kEnter.
  static const std::vector<KeyScript> scripts = {
      Shows("welcome", Keys(kNew, {}), "Business and the proper use of this program."),
      Ends("quit", Keys(kKept, {" ", "q", "x"})),
      Shows("main-menu-help", Keys(kNew, {" ", kDown, kDown, "h", kPgDn}), "WHAT DO I DO NEXT * CHECKLIST"),
      Leaves("personal-form",
             Keys(kNew, {" ",     "y",        "john",      kEnter,       "q",    "public",      kEnter,  "jr",
                         kEnter,  "070461",   "123456789", "12 main st", kEnter, "springfield", kEnter,  "il",
                         "62701", "9 elm rd", kEnter,      "decatur",    kEnter, "il",          "62521", kF1,
                         "y",     kUp,        kUp,         kLeft,        kRight}),
             "PERSONAL.DAT", "SPRINGFIELD"),
      Leaves("agency-add",
             Keys(kNew, {" ", "c", "a", "first national bureau", kEnter, "po box 2002", kEnter, "allen", kEnter, "tx",
                         "75013", "0036", "800", "555", "1212", "$8.00", kF1, "c"}),
             "AGENCY.DAT", "first national bureau"),
      Leaves("agency-edit-delete",
             Keys(kKept, {" ", "c", "e", kDown, kDel, kEnter, kDown, kDown, "dallas", kEnter, kF1, "c", "e"}),
             "AGENCY.DAT", "dallas"),
      Shows("agency-limit", Keys(kFull, {" ", "c", "a"}), "10 NCAC"),
      Leaves("copy-request-after-a-denial",
             Keys(kKept, {" ", "g", kDown, kDown, kEnter, "y", "sears", keys::kBackspace, "s", kEnter, "p", "n"}),
             "EQUIF3y.dat", "sears", 1),
      Leaves("copy-request", Keys(kKept, {" ", "g", kDown, kEnter, "n", kPgDn, kPgUp, "p", "n"}), "TRANS2y.dat",
             "TRANSUNION", 1),
      Shows("checklist", Keys(kKept, {" ", "w", kEnter}), "*NOT DONE*"),
      Shows("instructions", Keys(kKept, {" ", "b", " ", kDown, kEnter, kPgDn, "m", kF1, kPgDn}), "DISPLAY/PRINT"),
      Shows("score-questionnaire-numbers",
            Keys(kKept, {" ", "s", " ", kPgDn, kDown, kDown, kDown, kDown, "2", kDown, "4", keys::kBackspace, "34",
                         kDown, "9", kEnter, kUp, kUp}),
            "What is your Age?  34"),
      Shows("score-questionnaire",
            Keys(kKept, {" ", "s", " ", "y", kDown, "y", kPgDn, "y", "n", "34", kPgDn, "y", kF1}), "You have scored"),
      Leaves("secured-card-banks",
             Keys(kKept, {" ", "a", "a", "a", "third bank", kEnter, "2 loop st", kEnter, "chicago", kEnter, "il",
                          "60602", "0001", "312", "555", "0101", "$500", kF1}),
             "bank.dat", "third bank"),
      Leaves("secured-card-request", Keys(kKept, {" ", "a", "p", kEnter, "p", "n"}), "BANK1.dat", "FIRST SECURED BANK",
             1),
      Shows("fair-credit-act", Keys(kKept, {" ", kUp, kEnter, " ", kEnter, "m", kDown, kEnter, "m", kF1, kPgDn, kPgDn}),
            "DISPLAY/PRINT"),
      Shows("fix-credit-menu-help", Keys(kKept, {" ", "f", kDown, "h"}),
            "Lists employers for the correct/remove letter"),
      Leaves("personal-corrections", Keys(kKept, fix_item(0, {kEnter, " ", kF1, "y", "n", "y", "n", "n", kF1})),
             "FIRST1P.cor", "JOHN Q. PUBLIC JR"),
      Leaves("prior-employment",
             Keys(kKept, fix_item(1, {kEnter, "acme corp", kEnter, "boston", kEnter, "ma", kPgDn, "widget co", kEnter,
                                      "salem", kEnter, "ma", kF1})),
             "FIRST1E.cor", "Acme corp"),
      Leaves("prior-addresses",
             Keys(kKept, fix_item(2, {kEnter, "4 oak st", kEnter, "peoria", kEnter, "il", kPgDn, "5 pine st", kEnter,
                                      "joliet", kEnter, "il", kF1})),
             "FIRST1E.cor", "Peoria"),
      Leaves("removal-list",
             Keys(kKept, fix_item(3, {kEnter, "citibank", kEnter, "1234", kEnter, "paid", kPgDn, kPgDn, kF1})),
             "FIRST1R.cor", "Citibank"),
      Shows("removal-list-left", Keys(kKept, fix_item(3, {kEnter, "x", kF10})), "REMOVE CREDIT ACCOUNTS"),
      Leaves("inquiries", Keys(kKept, fix_item(4, {kEnter, "sears", kEnter, "030426", kPgDn, "tax lien", kEnter, kF1})),
             "FIRST1i.cor", "Sears"),
      Leaves("dispute-form",
             Keys(kKept,
                  fix_item(5, {kEnter, "c", "citibank", kEnter, "1234", kEnter, "not mine", kEnter, kF1, "p", "n"})),
             "FIRST1D.cor", "Citibank", 1),
      Leaves("dispute-form-both",
             Keys(kKept, fix_item(5, {kEnter, "b", "citibank", kEnter, "1234", kEnter, "not mine", kPgDn, "judgment",
                                      kEnter, "paid in 1990", kF1, "p", "n"})),
             "FIRST1D.cor", "Judgment", 1),
      Leaves("removal-follow-up-dated-by-hand",
             Keys(kKept, fix_item(6, {kDown, kEnter, "11", "01", "26", kF1, "p", "n"})), "CORRECT.TOT", "11/01/26", 1),
      Leaves("removal-follow-up", Keys(kKept, fix_item(6, {kEnter, kPgDn, "p", "n"})), "FIRSTdat.dat", "01-02-2027", 1),
      Leaves("creditor-follow-up",
             Keys(kKept, fix_item(7, {"acme corp", kEnter, "1 main st", kEnter, "boston", kEnter, "ma", "02101", "1234",
                                      "jane doe", kEnter, "12345678", kF1, kEnter, "p", "n"})),
             "CORRECT.TOT", "acme corp", 1),
      Leaves("correction-letter", Keys(kKept, fix_item(8, {kEnter, kDown, "p", "n"})), "FIRST1d.dat", "01-02-27", 1),
      // Keys that a screen refuses: a wrong key at a prompt, letters in a
      // number field, digits in a name.
      Leaves("refused-keys",
             Keys(kKept, {" ",     "c",    "z", "a", "9 bureau", kEnter, "x",   kEnter, "y",  kEnter, "t1x", "7z5013",
                          "00a36", "8q00", kF1, "y", kDown,      kDown,  kDown, kDown,  "ab", "01",   kF1}),
             "AGENCY.DAT", "9 bureau"),
      // The failure end, and what new, damaged and unusual folders give.
      Ends("no-printer", WithoutPrinter(Keys(kKept, fix_item(8, {kEnter, "p", "x"})))),
      Leaves("first-letter-on-a-new-folder", Keys(kNew, fix_item(1, {"a", "tiny bureau", kEnter, kF1, kEnter})),
             "AGENCY.DAT", "tiny bureau"),
      Explores("damaged-agency-list", Keys(kDamaged, {" ", "c", "e", kDown, kDown, kDown, kDel, kEnter, kF1})),
      Leaves("damaged-letters", Keys(kDamaged, fix_item(8, {kEnter, "p", "n", "m", kUp, kUp, kEnter, kEnter, kEnter})),
             "FIRST1d.dat", "01-02-27", 1),
      Explores("damaged-checklist", Keys(kDamaged, {" ", "w", kDown, kDown, kDown, kEnter})),
      Leaves("damaged-banks", Keys(kDamaged, {" ", "a", "p", kDown, kEnter, "p", "n"}), "BANK2.dat", "TRANSUNION", 1),
      Explores("foreign-reference-texts",
               Keys(kForeign, {" ", "h", kPgDn, "m", kUp, kEnter, " ", kF1, kPgDn, "m", "m", "b", " ", kEnter, kPgDn})),
  };
  return scripts;
}

}  // namespace fuzzing
