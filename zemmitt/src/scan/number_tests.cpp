// The primary and secondary number tests of the record evaluation.
#include "scan/number_tests.h"

#include <cstdlib>
#include <cstring>

#include "scan/address_number_range.h"
#include "scan/scan_state.h"
#include "scan/similarity_score.h"
#include "support/strutil.h"

namespace zemmitt {
namespace {

constexpr const char* kNumberOrdinals[] = {"1ST", "2ND", "3RD", "4TH", "5TH", "6TH", "7TH", "8TH", "9TH"};
constexpr std::uint8_t kNumberLeadingZeroFlag = 0x02;  // flags1 "Significant leading zero"
constexpr std::uint8_t kNumberSecLeadingZero = 0x02;   // flags6 "Leading Zero"
constexpr int kNumberNameSimilar = 66;                 // a street name above this takes the hyphen split

// The low two bits pick the letter: flags 0x06 give index 2 and so E.
char RangeParityLetter(std::uint8_t flags) { return "XOEB"[flags & 0x03]; }

void FillRangeBlock(RANGE_TEST* block, const char* number, const char* low, const char* high, std::uint8_t flags) {
  std::memset(block, 0, sizeof *block);
  bounded_copy(block->number, number, sizeof block->number);
  bounded_copy(block->low, low, sizeof block->low);
  bounded_copy(block->high, high, sizeof block->high);
  block->oddeven = RangeParityLetter(flags);
}

// The block is also the result: callers read the accepted number and the marks from it after a
// fit.
bool NumberFits(RANGE_TEST* block) { return test_number_in_range(block) == 0; }

// The part of a hyphenated primary number after the hyphen, with the input
// secondary number in front, tried against the secondary range.
void TryHyphenSplit(const CANDIDATE_REC& r, const PARSED_ADDR& p, RANGE_TEST* block) {
  SCAN_STATE& s = scan_state();
  int n = s.hyphen_pos != 0 ? s.hyphen_pos : s.alpha_pos;
  if (n == 0) return;
  char before[RANGE_FIELD_SIZE];
  bounded_copy_prefix(before, p.ppnum, static_cast<std::size_t>(n), sizeof before);
  FillRangeBlock(block, before, r.detail.prim_low, r.detail.prim_high, r.detail.flags_b);
  if (!NumberFits(block)) return;
  // Stays set even if the secondary part fails below, so the two flags report the halves
  // separately.
  s.run_flags |= RUN_PRIMARY_FITS;
  // With n = 2, 12-5 gives 12 and 5; 12B has no hyphen to skip and gives 12 and B.
  if (n < static_cast<int>(std::strlen(p.ppnum)) && p.ppnum[n] == '-') ++n;
  char after[RANGE_FIELD_SIZE];
  const char* rest = n < static_cast<int>(std::strlen(p.ppnum)) ? p.ppnum + n : "";
  bounded_copy_append(after, p.psnum, rest, sizeof after);
  FillRangeBlock(block, after, r.detail.sec_low, r.detail.sec_high, r.detail.flags_c);
  if (NumberFits(block)) s.run_flags |= RUN_SECONDARY_FITS;
}

}  // namespace

int check_primary_number() {
  SCAN_STATE& s = scan_state();
  CANDIDATE_REC& r = *s.rec;
  const PARSED_ADDR& p = *s.cur_addr;
  const bool leadingZero = (r.detail.flags_a & kNumberLeadingZeroFlag) != 0;
  RANGE_TEST block;
  FillRangeBlock(&block, p.ppnum, r.detail.prim_low, r.detail.prim_high, r.detail.flags_b);
  // Done after the block is filled, since the block holds copies; the record itself is changed as
  // well, so later readers of it see the high end 0.
  if (r.detail.prim_low[0] == '\0' && r.detail.prim_high[0] == '\0' && leadingZero) {
    bounded_copy(block.high, "0", sizeof block.high);
    bounded_copy(r.detail.prim_high, "0", sizeof r.detail.prim_high);
    r.detail.flags_b |= FLAG_B_PRIMARY;
  }
  if (NumberFits(&block)) {
    std::uint16_t& flags = r.wfull.flags;
    // A changed text alone does not set the flag: one of the hyphen fields of the range test must
    // agree.
    if (std::strcmp(block.number, p.ppnum) != 0 && (block.hyphmix == 'N' || block.hyphinside != 0)) {
      flags |= WFLAG_PRIM_REWRITTEN;
    }
    if (block.mark == 'A') flags |= WFLAG_PRIM_ADDED_LETTER;
    if (block.mark == 'T' || block.zeromix == 'Y') flags |= WFLAG_PRIM_TRANSPOSED;
    const std::uint16_t marks = WFLAG_PRIM_REWRITTEN | WFLAG_PRIM_TRANSPOSED | WFLAG_PRIM_ADDED_LETTER;
    // The record's leading zero goes in front only when the number came through unmarked and the
    // input does not start with 0 itself: 12 becomes 012.
    if ((flags & marks) == 0 && block.hyphmix != 'Y' && block.zeromix != 'Y' && leadingZero && p.ppnum[0] != '0') {
      bounded_copy_append(r.mpnum, "0", block.number, sizeof r.mpnum);
    } else {
      bounded_copy(r.mpnum, block.number, sizeof r.mpnum);
    }
    return 0;
  }
  // True when the record has the firm bit, the high-rise bit or both, and no other type bit.
  const bool firmOrHighRise = (r.detail.rec_type_bits & (REC_FIRM | REC_HIGH_RISE)) != 0 &&
                              (r.detail.rec_type_bits & ~(REC_FIRM | REC_HIGH_RISE)) == 0;
  if ((s.run_flags & RUN_SECONDARY_FITS) == 0 && firmOrHighRise &&
      similarity_score(r.detail.str_name, p.ppnam) > kNumberNameSimilar) {
    TryHyphenSplit(r, p, &block);
  }
  // Returned even when the split fits; that outcome is reported through run_flags alone.
  return 1;
}

int check_secondary_number() {
  SCAN_STATE& s = scan_state();
  CANDIDATE_REC& r = *s.rec;
  const PARSED_ADDR& p = *s.cur_addr;
  // Both ends get the zero, so a range of 1 to 9 is tested as 01 to 09.
  const char* zero = (r.detail.flags_f & kNumberSecLeadingZero) != 0 ? "0" : "";
  char low[RANGE_FIELD_SIZE];
  char high[RANGE_FIELD_SIZE];
  bounded_copy_append(low, zero, r.detail.sec_low, sizeof low);
  bounded_copy_append(high, zero, r.detail.sec_high, sizeof high);
  RANGE_TEST block;
  FillRangeBlock(&block, p.psnum, low, high, r.detail.flags_c);
  if (!NumberFits(&block)) {
    const char* ordinal = ordinal_for_digit(p.psnum, p.adl1);
    if (ordinal == nullptr) return 1;
    FillRangeBlock(&block, ordinal, low, high, r.detail.flags_c);
    if (!NumberFits(&block)) return 1;
  }
  std::uint16_t& flags = r.wfull.flags;
  // Compared with the caller's text, not with the ordinal tried, so 2 accepted as 2ND counts as
  // rewritten.
  if (std::strcmp(block.number, p.psnum) != 0) flags |= WFLAG_SEC_REWRITTEN;
  if (block.mark == 'A') flags |= WFLAG_SEC_ADDED_LETTER;
  if (block.mark == 'T' || block.zeromix == 'Y') flags |= WFLAG_SEC_TRANSPOSED;
  bounded_copy(r.msnum, block.number, sizeof r.msnum);
  return 0;
}

const char* ordinal_for_digit(const char* text, const char* line) {
  if (text == nullptr || text[0] == '\0' || text[1] != '\0') return nullptr;
  // A letter or 0 gives 0 and leaves below; one character gives at most 9, which keeps the index
  // inside the table.
  const int value = std::atoi(text);
  if (value < 1) return nullptr;
  const char* ordinal = kNumberOrdinals[value - 1];
  if (line == nullptr) return ordinal;
  WORD_ENTRY words[WORD_ENTRY_COUNT];
  const int count = split_words(words, line, 0);
  for (int i = 0; i < count; ++i) {
    if (std::strcmp(words[i].word, ordinal) == 0) return ordinal;
  }
  return nullptr;
}

}  // namespace zemmitt
