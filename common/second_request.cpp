/*
 * Finds out whether a request letter repeats an earlier one and passes that on to the new letter's
 * head. AskSecondRequest reads the old letter and asks the user; MakeRequestLetterHead then copies
 * the answer's state and date.
 */
#include "common/second_request.h"

#include <utility>
#include <vector>

#include "common/screen_kit.h"
#include "platform/cp437.h"

namespace common {
namespace {

using platform::Pc;
namespace cp437 = platform::cp437;

constexpr int kDateLine = 15;  // where the request letters carry their date

}  // namespace

SecondRequestAnswer AskSecondRequest(Pc& pc, std::string_view letter_file, std::string_view leave_keys) {
  SecondRequestAnswer answer;
  // Without an earlier letter the default answer stands: a first request with no date, and no
  // question asked.
  if (!FileHasData(pc, letter_file)) return answer;

  // A letter cut short before its date line (the system writes none) names
  // no date rather than ending the program.
  const std::vector<std::string> lines = pc.disk.ReadTextLines(letter_file, kMaxTextFileBytes);
  if (!lines.empty()) answer.earlier_first_line = lines[0];
  // kDateLine counts from 1, so a letter of 15 lines is read at index 14; with 14 lines the date
  // stays empty.
  if (lines.size() >= kDateLine) answer.first_request_date = TrimLeft(lines[kDateLine - 1]);

  SetColour(pc, kNormalColour);
  pc.screen.Clear();
  pc.screen.SetColour(4, 7);
  PrintCentred(pc, 15, "You mailed a request to this company on " + answer.first_request_date);
  pc.screen.SetColour(1, 7);
  static constexpr auto kQuestion = cp437::Join("Do you wish to send a SECOND REQUEST? <Y> ", kSeparator, "<N>");
  PrintCentred(pc, 16, kQuestion);
  // Only Y or a leave key ends the loop. The N in the question works only if the caller's
  // leave_keys contain it.
  for (;;) {
    const platform::Key key = pc.PollKey();
    if (!key.IsChar()) continue;
    const char upper = static_cast<char>(key.Upper());
    if (upper == 'Y') {
      answer.kind = RequestKind::kSecond;
      return answer;
    }
    if (leave_keys.find(upper) != std::string_view::npos) {
      answer.kind = RequestKind::kLeave;
      return answer;
    }
  }
}

LetterHeadData MakeRequestLetterHead(Pc& pc, const AgencyRecord& recipient, const SecondRequestAnswer& request,
                                     std::string hidden_line) {
  LetterHeadData head = MakeLetterHead(pc, BuildRecipientLines(recipient));
  head.hidden_line = std::move(hidden_line);
  head.second_request = request.kind == RequestKind::kSecond;
  head.first_request_date = request.first_request_date;
  return head;
}

}  // namespace common
