// z4SLNKQuery's steps: the query built from the inquiry's result, the
// secondary and PMB texts the caller already had, and the second inquiry.
#include "addons/suitelink/suitelink_query.h"

#include <cstring>
#include <initializer_list>
#include <memory>

#include "addons/suitelink/suitelink_binding.h"
#include "exports/inquiry_frame.h"
#include "lookup/engine_state.h"
#include "platform/ascii.h"
#include "platform/text.h"
#include "rules/suffix_unit_words.h"
#include "support/strutil.h"

namespace zemmitt {
namespace {

constexpr std::size_t kSlnkSecondarySize = 50;  // at most 49 characters
constexpr std::size_t kSlnkLineSize = 51;       // at most 50 characters
constexpr std::size_t kSlnkZip4Size = 16;

bool SlnkQualifies(const ZIP4_PARM& p) {
  if (p.dadl2[0] == '\0' || p.retcc != 32 || p.foot.x == 'X') return false;
  const char type = p.stack[0].rec_type;
  return type != 'F' && type != 'G' && type != 'P' && type != 'R';
}

// The number alone when the whole of it is a unit designator word, else
// "# " and the number.
void SlnkNumberText(char* out, const char* number) {
  int matched = 0;
  if (unit_designator_match(number, -1, 1, &matched) != 0) {
    bounded_copy(out, number, kSlnkSecondarySize);
  } else {
    bounded_copy_append(out, "# ", number, kSlnkSecondarySize);
  }
}

void SlnkSecondaryText(const ZIP4_PARM& p, char* out) {
  out[0] = '\0';
  if (p.stack[0].unit[0] != '\0' && p.msnum[0] != '\0') {
    bounded_copy_append_two(out, p.stack[0].unit, " ", p.msnum, kSlnkSecondarySize);
  } else if (p.punit[0] != '\0' && p.msnum[0] != '\0') {
    bounded_copy_append_two(out, p.punit, " ", p.msnum, kSlnkSecondarySize);
  } else if (p.msnum[0] != '\0') {
    SlnkNumberText(out, p.msnum);
  }
  if (p.psnum2[0] != '\0' && p.punit2[0] == '\0') SlnkNumberText(out, p.psnum2);
}

// Appends piece after one blank when the line holds something already.
void SlnkAppendPiece(char* line, const char* piece) {
  if (piece[0] == '\0') return;
  if (line[0] != '\0') bounded_append(line, " ", kSlnkLineSize);
  bounded_append(line, piece, kSlnkLineSize);
}

// An all-digit suite number as its decimal value (0210 gives 210).
void SlnkAppendNumber(char* line, const char* number) {
  if (!platform::ascii::IsDigitWord(number)) {
    SlnkAppendPiece(line, number);
    return;
  }
  while (number[0] == '0' && number[1] != '\0') ++number;
  SlnkAppendPiece(line, number);
}

void SlnkUpperInPlace(char* text, std::size_t size) {
  for (std::size_t i = 0; i < size && text[i] != '\0'; ++i) text[i] = platform::ToUpperAscii(text[i]);
}

void SlnkCopyInputs(const ZIP4_PARM& p, ZIP4_PARM& next) {
  std::memcpy(next.rsvd0, p.rsvd0, sizeof next.rsvd0);
  std::memcpy(next.ictyi, p.ictyi, sizeof next.ictyi);
  std::memcpy(next.istai, p.istai, sizeof next.istai);
  std::memcpy(next.izipc, p.izipc, sizeof next.izipc);
  std::memcpy(next.iprurb, p.iprurb, sizeof next.iprurb);
  std::memcpy(next.iadl3, p.iadl3, sizeof next.iadl3);
  std::memcpy(next.iddpv11, p.iddpv11, sizeof next.iddpv11);
  std::memcpy(next.rsvd1, p.rsvd1, sizeof next.rsvd1);
  std::memcpy(next.iadl2, p.dadl2, sizeof next.iadl2);
}

void SlnkBuildLine(const ZIP4_PARM& p, const char* pmb, ZIP4_PARM& next) {
  char* line = next.iadl1;
  line[0] = '\0';
  SlnkAppendPiece(line, p.mpnum);
  SlnkAppendPiece(line, p.stack[0].pre_dir);
  SlnkAppendPiece(line, p.stack[0].str_name);
  SlnkAppendPiece(line, p.stack[0].suffix);
  SlnkAppendPiece(line, p.stack[0].post_dir);
  SlnkAppendPiece(line, slnk_result_designator(nullptr));
  SlnkAppendNumber(line, slnk_result_number(nullptr));
  if (pmb[0] != '\0' && std::strstr(p.dadl1, pmb) != nullptr) SlnkAppendPiece(line, pmb);
}

// The caller's secondary text kept in misc when its lines hold it; the new
// block's line 3 emptied when that line holds it too. The caller's fields
// are upper-cased in place as each test is reached.
void SlnkKeepSecondary(ZIP4_PARM& p, const char* secondary, ZIP4_PARM& next) {
  if (secondary[0] == '\0') return;
  SlnkUpperInPlace(p.dadl1, sizeof p.dadl1);
  if (std::strstr(p.dadl1, secondary) == nullptr || secondary[0] == '#') return;
  SlnkUpperInPlace(p.iadl1, sizeof p.iadl1);
  if (std::strstr(p.iadl1, secondary) == nullptr) return;
  bounded_copy(p.misc, secondary, sizeof p.misc);
  SlnkUpperInPlace(p.iadl3, sizeof p.iadl3);
  if (std::strstr(p.iadl3, secondary) != nullptr) next.iadl3[0] = '\0';
}

void SlnkSendQuery(const ZIP4_PARM& p) {
  char zip4[kSlnkZip4Size] = {};
  bounded_copy_append(zip4, p.zipc, p.addon[0] != '\0' ? p.addon : p.stack[0].addon_high, sizeof zip4);
  slnk_set_firm(nullptr, p.dadl2);
  slnk_set_primary(nullptr, p.mpnum);
  slnk_set_zip4(nullptr, zip4);
}

// Runs the inquiry again with the suite and lets its result replace the
// caller's block, as far as the library owns it.
void SlnkRunAgain(ZIP4_PARM& p) {
  char secondary[kSlnkSecondarySize];
  SlnkSecondaryText(p, secondary);
  char pmb[kSlnkSecondarySize] = {};
  if (p.pmb[0] != '\0' && p.pmbnum[0] != '\0') bounded_copy_append_two(pmb, p.pmb, " ", p.pmbnum, sizeof pmb);
  auto next = std::make_unique<ZIP4_PARM>();
  SlnkCopyInputs(p, *next);
  SlnkBuildLine(p, pmb, *next);
  SlnkKeepSecondary(p, secondary, *next);
  frame_address_inquiry(next.get());
  std::memcpy(next->iadl1, p.iadl1, sizeof next->iadl1);
  std::memcpy(next->iadl2, p.iadl2, sizeof next->iadl2);
  std::memcpy(next->iadl3, p.iadl3, sizeof next->iadl3);
  std::memcpy(next->misc, p.misc, sizeof next->misc);
  std::memcpy(next->stelnkfoot, "A ", 3);
  std::memcpy(static_cast<void*>(&p), next.get(), kInquiryBlockUsed);
}

template <std::size_t Size>
void SlnkTerminate(char (&field)[Size]) {
  field[Size - 1] = '\0';
}

// The caller's block with every text field these steps read terminated
// within its width: a host's block may hold unterminated fields.
void SlnkTerminateFields(ZIP4_PARM& q) {
  for (char* field : {q.iadl1, q.iadl2, q.iadl3, q.dadl1, q.dadl2}) field[sizeof q.iadl1 - 1] = '\0';
  SlnkTerminate(q.misc);
  SlnkTerminate(q.zipc);
  SlnkTerminate(q.addon);
  SlnkTerminate(q.mpnum);
  SlnkTerminate(q.msnum);
  SlnkTerminate(q.punit);
  SlnkTerminate(q.punit2);
  SlnkTerminate(q.psnum2);
  SlnkTerminate(q.pmb);
  SlnkTerminate(q.pmbnum);
  ADDR_REC& r = q.stack[0];
  SlnkTerminate(r.unit);
  SlnkTerminate(r.pre_dir);
  SlnkTerminate(r.str_name);
  SlnkTerminate(r.suffix);
  SlnkTerminate(r.post_dir);
  SlnkTerminate(r.addon_high);
}

}  // namespace

int slnk_apply_to_inquiry(ZIP4_PARM* parm) {
  if (parm == nullptr || engine_state().open_count < 1 || slnk_unusable(nullptr)) return -1;
  auto work = std::make_unique<ZIP4_PARM>();
  std::memcpy(static_cast<void*>(work.get()), parm, kInquiryBlockUsed);
  SlnkTerminateFields(*work);
  if (!SlnkQualifies(*work)) return 0;
  std::memcpy(parm->stelnkfoot, "00", 3);
  SlnkSendQuery(*work);
  if (!slnk_query(nullptr)) return 0;
  SlnkRunAgain(*work);
  std::memcpy(static_cast<void*>(parm), work.get(), kInquiryBlockUsed);
  return parm->stelnkfoot[0] == 'A' ? 1 : 0;
}

static_assert(offsetof(ZIP4_PARM, rsvd4) <= kInquiryBlockUsed, "the library's fields lie in its share");

}  // namespace zemmitt
