// The answer of an inquiry as the fields of its block that a host reads:
// ZIP Code, add-on, delivery point, return code, the standardized lines,
// the stack, and the DPV, LACSLink and SuiteLink parts of the tail (all but
// the affinity slot). Two answers compare field by field.
#pragma once

#include "tarnwick/tarnwick.h"

#include <cstddef>
#include <string>

namespace tarnwicktest {

// The parts of the block an answer is compared by.
struct AnswerField {
  const char* name;
  std::size_t offset;
  std::size_t size;
};

#define ANSWER_FIELD(field) \
  AnswerField { #field, offsetof(ZIP4_PARM, field), sizeof(ZIP4_PARM::field) }
#define TAIL_FIELD(name, first, last)                                                 \
  AnswerField {                                                                       \
    name, offsetof(ZIP4_PARM, rsvd4) + (first), (last) - (first) + 1                 \
  }

inline const AnswerField kAnswerFields[] = {
    ANSWER_FIELD(zipc),
    ANSWER_FIELD(addon),
    ANSWER_FIELD(dpbc),
    ANSWER_FIELD(retcc),
    ANSWER_FIELD(dadl1),
    ANSWER_FIELD(dadl2),
    ANSWER_FIELD(dlast),
    ANSWER_FIELD(dctya),
    ANSWER_FIELD(cris),
    ANSWER_FIELD(county),
    ANSWER_FIELD(footnotes),
    ANSWER_FIELD(respn),
    ANSWER_FIELD(stack),
    // The DPV, LACSLink and SuiteLink answers and flags of the tail, all but
    // the affinity slot, which tells the interface a call was given.
    TAIL_FIELD("tail before the affinity slot", Z4_RSVD4_DPV_SWITCH, Z4_RSVD4_POOL_SLOT - 1),
    TAIL_FIELD("tail after the affinity slot", Z4_RSVD4_POOL_SLOT + 4, Z4_RSVD4_DPV_DROP),
};

#undef ANSWER_FIELD
#undef TAIL_FIELD

using Answer = std::string;

inline Answer AnswerOf(const ZIP4_PARM& parm) {
  Answer answer;
  const char* bytes = reinterpret_cast<const char*>(&parm);
  for (const AnswerField& f : kAnswerFields) answer.append(bytes + f.offset, f.size);
  return answer;
}

// The first field in which two answers differ, or "".
inline std::string FirstDifference(const Answer& got, const Answer& want) {
  std::size_t at = 0;
  for (const AnswerField& f : kAnswerFields) {
    if (got.compare(at, f.size, want, at, f.size) != 0) return f.name;
    at += f.size;
  }
  return "";
}

}  // namespace tarnwicktest
