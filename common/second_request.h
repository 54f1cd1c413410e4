#pragma once
// A request letter sent again: the question whether to send a second request
// when the letter file holds an earlier letter, and the head of the request
// letter that the answer leads to.

#include <string>
#include <string_view>

#include "common/letters.h"
#include "common/record_files.h"
#include "platform/pc.h"

namespace common {

enum class RequestKind { kFirst, kSecond, kLeave };

struct SecondRequestAnswer {
  RequestKind kind = RequestKind::kFirst;
  std::string first_request_date;  // line 15 of the earlier letter, leading blanks removed
  std::string earlier_first_line;
};

// When the letter file holds an earlier letter, asks whether to send a second
// request; the leave keys (upper case) end without touching it. A missing
// letter file is created empty and counts as no earlier letter.
SecondRequestAnswer AskSecondRequest(platform::Pc& pc, std::string_view letter_file, std::string_view leave_keys);

// The head of a request letter to the recipient: today's sender texts and
// date, the hidden first line, and the second-request state of the answer.
LetterHeadData MakeRequestLetterHead(platform::Pc& pc, const AgencyRecord& recipient,
                                     const SecondRequestAnswer& request, std::string hidden_line = {});

}  // namespace common
