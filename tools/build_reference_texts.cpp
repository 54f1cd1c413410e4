// Builds a shipped reference text (help.dat, law.dat, instruct.dat) from its
// reviewable UTF-8 source under data/.
//
//   build_reference_texts SOURCE.txt OUTPUT.dat
//
// The .dat file is a row of 80-byte records, numbered from 1, each one line of
// CP437 text padded with blanks, with no line ends. The programs address the
// text by fixed record ranges, so the source says where every section goes.
//
// Source syntax, one directive or text line per line:
//   ## anything          a comment; dropped wherever it stands
//   @@ records N         the file's exact record count; before the first section
//   @@ FIRST-LAST NAME   starts a section that the programs show as records
//                        FIRST to LAST; the section's first text line must hold
//                        NAME (its heading)
//   any other line       the next text line of the current section (blank
//                        lines included; blank lines at a section's end are
//                        dropped, so sections may be spaced apart in the source)
//
// Text is plain ASCII plus the box characters ─ │ ┌ ┐ └ ┘ ├ ┤ ═ ║ ╔ ╗ ╚ ╝ ╟ ╢
// and the small square ■; anything else (a tab, a typographic quote, an
// accented letter) is refused with the line it stands on, since the PC shows
// CP437 only. A line may hold 80 characters; trailing blanks do not count.
// Records that belong to no section are written as blanks. Any fault stops the
// build with a message naming the section and a non-zero exit, and no output
// file is left behind.

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "platform/cp437.h"
#include "platform/cp437_unicode.h"

namespace {

constexpr std::size_t kRecordLength = 80;

struct Section {
  int first = 0;
  int last = 0;
  std::string name;
  int source_line = 0;             // where its marker stands
  std::vector<std::string> lines;  // CP437, each at most 80 bytes
  std::vector<int> line_numbers;   // source line of each text line
};

struct BuildError {
  std::string message;
};

namespace cp = platform::cp437;

// The only characters beyond ASCII that the texts may use.
constexpr char kBoxCharacters[] = {
    cp::kSingleHorizontal, cp::kSingleVertical,    cp::kSingleTopLeft,       cp::kSingleTopRight,
    cp::kSingleBottomLeft, cp::kSingleBottomRight, cp::kSingleTeeLeft,       cp::kSingleTeeRight,
    cp::kDoubleHorizontal, cp::kDoubleVertical,    cp::kDoubleTopLeft,       cp::kDoubleTopRight,
    cp::kDoubleBottomLeft, cp::kDoubleBottomRight, cp::kDoubleSingleTeeLeft, cp::kDoubleSingleTeeRight,
    cp::kSmallSquare,
};

// The box character that shows as the glyph, if it is one.
std::optional<char> BoxCharacter(char32_t glyph) {
  const std::optional<std::uint8_t> code = platform::UnicodeToCp437(glyph);
  if (!code) return std::nullopt;
  for (const char box : kBoxCharacters)
    if (static_cast<std::uint8_t>(box) == *code) return box;
  return std::nullopt;
}

std::string Where(const std::string& source, int line) { return source + ":" + std::to_string(line) + ": "; }

// Decodes one UTF-8 line and maps it to CP437, refusing what the PC cannot show.
std::string ToCp437(const std::string& utf8, const std::string& where) {
  std::string out;
  std::size_t i = 0;
  while (i < utf8.size()) {
    const unsigned char lead = static_cast<unsigned char>(utf8[i]);
    char32_t code = 0;
    std::size_t length = 0;
    if (lead < 0x80) {
      code = lead;
      length = 1;
    } else if ((lead & 0xE0) == 0xC0) {
      code = lead & 0x1F;
      length = 2;
    } else if ((lead & 0xF0) == 0xE0) {
      code = lead & 0x0F;
      length = 3;
    } else if ((lead & 0xF8) == 0xF0) {
      code = lead & 0x07;
      length = 4;
    } else {
      throw BuildError{where + "invalid UTF-8 at column " + std::to_string(out.size() + 1)};
    }
    if (i + length > utf8.size()) {
      throw BuildError{where + "invalid UTF-8 at column " + std::to_string(out.size() + 1)};
    }
    for (std::size_t k = 1; k < length; ++k) {
      const unsigned char next = static_cast<unsigned char>(utf8[i + k]);
      if ((next & 0xC0) != 0x80) {
        throw BuildError{where + "invalid UTF-8 at column " + std::to_string(out.size() + 1)};
      }
      code = (code << 6) | (next & 0x3F);
    }
    const std::string original = utf8.substr(i, length);
    i += length;
    if (code >= 0x20 && code <= 0x7E) {
      out += static_cast<char>(code);
      continue;
    }
    if (const std::optional<char> box = BoxCharacter(code)) {
      out += *box;
      continue;
    }
    std::ostringstream what;
    if (code == '\t') {
      what << "a tab";
    } else if (code < 0x20 || code == 0x7F) {
      what << "control character " << static_cast<unsigned>(code);
    } else {
      what << "character U+" << std::hex << std::uppercase << static_cast<unsigned>(code) << " (" << original << ")";
    }
    throw BuildError{where + what.str() + " at column " + std::to_string(out.size() + 1) +
                     " has no place in the reference texts"};
  }
  return out;
}

std::optional<int> ParseNumber(const std::string& text) {
  if (text.empty() || text.size() > 6) return std::nullopt;
  int value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + (c - '0');
  }
  return value;
}

std::string TrimRight(std::string text) {
  while (!text.empty() && text.back() == ' ') text.pop_back();
  return text;
}

std::string Describe(const Section& section) {
  return "section '" + section.name + "' (records " + std::to_string(section.first) + "-" +
         std::to_string(section.last) + ")";
}

struct Source {
  int records = 0;
  std::vector<Section> sections;
};

Source ReadSource(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw BuildError{path + ": cannot be read"};
  const std::string name = std::filesystem::path(path).filename().string();

  Source source;
  std::string raw;
  int line_number = 0;
  while (std::getline(in, raw)) {
    ++line_number;
    if (!raw.empty() && raw.back() == '\r') raw.pop_back();
    const std::string where = Where(name, line_number);
    if (raw.rfind("##", 0) == 0) continue;
    if (raw.rfind("@@", 0) == 0) {
      std::istringstream words(raw.substr(2));
      std::string first_word;
      words >> first_word;
      if (first_word == "records") {
        std::string count_text, rest;
        words >> count_text >> rest;
        const auto count = ParseNumber(count_text);
        if (!count || *count == 0 || !rest.empty()) throw BuildError{where + "expected '@@ records N'"};
        if (!source.sections.empty()) throw BuildError{where + "'@@ records' must come before the first section"};
        source.records = *count;
        continue;
      }
      const auto dash = first_word.find('-');
      const auto first = dash == std::string::npos ? std::nullopt : ParseNumber(first_word.substr(0, dash));
      const auto last = dash == std::string::npos ? std::nullopt : ParseNumber(first_word.substr(dash + 1));
      std::string heading;
      std::getline(words >> std::ws, heading);
      heading = TrimRight(ToCp437(heading, where));
      if (!first || !last || heading.empty()) throw BuildError{where + "expected '@@ FIRST-LAST HEADING'"};
      Section section;
      section.first = *first;
      section.last = *last;
      section.name = heading;
      section.source_line = line_number;
      source.sections.push_back(section);
      continue;
    }
    std::string text = TrimRight(ToCp437(raw, where));
    if (source.sections.empty()) {
      if (text.empty()) continue;
      throw BuildError{where + "text before the first section marker"};
    }
    Section& section = source.sections.back();
    if (text.size() > kRecordLength) {
      throw BuildError{where + "line of " + std::to_string(text.size()) + " characters in " + Describe(section) +
                       " is longer than " + std::to_string(kRecordLength)};
    }
    section.lines.push_back(text);
    section.line_numbers.push_back(line_number);
  }
  if (source.records == 0) throw BuildError{name + ": no '@@ records N' line"};
  for (Section& section : source.sections) {
    while (!section.lines.empty() && section.lines.back().empty()) {
      section.lines.pop_back();
      section.line_numbers.pop_back();
    }
  }
  return source;
}

void CheckLayout(const Source& source, const std::string& name) {
  std::vector<const Section*> owner(static_cast<std::size_t>(source.records) + 1, nullptr);
  for (const Section& section : source.sections) {
    const std::string where = Where(name, section.source_line);
    if (section.first < 1 || section.last < section.first || section.last > source.records) {
      throw BuildError{where + Describe(section) + " does not lie within records 1-" + std::to_string(source.records)};
    }
    // Within 1-records, checked above.
    for (int record = section.first; record <= section.last; ++record) {
      const Section*& holder = owner[static_cast<std::size_t>(record)];
      if (holder != nullptr) throw BuildError{where + Describe(section) + " overlaps " + Describe(*holder)};
      holder = &section;
    }
    if (section.lines.empty()) throw BuildError{where + Describe(section) + " is empty"};
    if (section.lines.front().find(section.name) == std::string::npos) {
      throw BuildError{Where(name, section.line_numbers.front()) + Describe(section) +
                       " does not start with its heading"};
    }
    const std::size_t room = static_cast<std::size_t>(section.last - section.first + 1);
    if (section.lines.size() > room) {
      throw BuildError{where + Describe(section) + " has " + std::to_string(section.lines.size()) +
                       " lines and does not fit its " + std::to_string(room) + " records (line " +
                       std::to_string(section.line_numbers[room]) + " is the first that falls outside)"};
    }
  }
}

std::string Layout(const Source& source) {
  std::string bytes(static_cast<std::size_t>(source.records) * kRecordLength, ' ');
  for (const Section& section : source.sections) {
    for (std::size_t k = 0; k < section.lines.size(); ++k) {
      const std::size_t offset = (static_cast<std::size_t>(section.first) - 1 + k) * kRecordLength;
      bytes.replace(offset, section.lines[k].size(), section.lines[k]);
    }
  }
  return bytes;
}

// Writes through a temporary name so that a failed run never leaves a
// half-written text for the programs to show.
void WriteOutput(const std::string& path, const std::string& bytes) {
  const std::string temporary = path + ".part";
  {
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    out.close();
    if (!out) {
      std::filesystem::remove(temporary);
      throw BuildError{path + ": cannot be written"};
    }
  }
  std::error_code error;
  std::filesystem::rename(temporary, path, error);
  if (error) {
    std::filesystem::remove(temporary);
    throw BuildError{path + ": cannot be written (" + error.message() + ")"};
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: build_reference_texts SOURCE.txt OUTPUT.dat\n";
    return 2;
  }
  const std::string source_path = argv[1];
  const std::string output_path = argv[2];
  try {
    const Source source = ReadSource(source_path);
    CheckLayout(source, std::filesystem::path(source_path).filename().string());
    WriteOutput(output_path, Layout(source));
  } catch (const BuildError& error) {
    std::error_code ignored;
    std::filesystem::remove(output_path, ignored);
    std::cerr << "build_reference_texts: " << error.message << "\n";
    return 1;
  }
  return 0;
}
