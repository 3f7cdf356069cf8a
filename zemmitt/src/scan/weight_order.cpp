// Weight comparison, last-line score and address tie-break.
#include "scan/weight_order.h"

#include <cstring>

#include "scan/scan_state.h"
#include "support/strutil.h"

namespace zemmitt {
namespace {

// Last-line scores by the context's llmatch: [table][row][column].
constexpr int kLastLineScores[3][2][3] = {
    {{40, 60, 0}, {80, 100, 20}},   // input ZIP Code among the city's
    {{60, 40, 0}, {100, 80, 20}},   // not among them, finance number the city's
    {{80, 0, 0}, {100, 60, 0}},     // neither
};
constexpr std::uint8_t kLlmatchZipNotCity = 0x01;
constexpr std::uint8_t kLlmatchFinanceCity = 0x02;
constexpr std::uint8_t kOrderUniqueZip = 0x01;  // flags6 "Unique ZIP Code"

// The finance bit counts only when the ZIP bit is set: 0x01 gives table 2, 0x03 table 1, and 0x02
// alone table 0.
int LastLineTable(std::uint8_t llmatch) {
  if ((llmatch & kLlmatchZipNotCity) == 0) return 0;
  return (llmatch & kLlmatchFinanceCity) != 0 ? 1 : 2;
}

bool OrderTextEqual(const char* a, const char* b) { return std::strcmp(a, b) == 0; }

// An empty component equals only an empty one, so a directional or suffix on one side alone makes
// the texts differ. The name may equal either of the record's two names.
bool StreetAndComponentsEqual(const ADDR_DETAIL& r, const PARSED_ADDR& p) {
  return OrderTextEqual(r.pre_dir1, p.ppre1) && OrderTextEqual(r.pre_dir2, p.ppre2) &&
         OrderTextEqual(r.suffix1, p.psuf1) && OrderTextEqual(r.suffix2, p.psuf2) &&
         OrderTextEqual(r.post_dir1, p.ppst1) && OrderTextEqual(r.post_dir2, p.ppst2) &&
         (OrderTextEqual(r.str_name, p.ppnam) || OrderTextEqual(r.std_str_name, p.ppnam));
}

// A full list drops the ZIP Code without notice. "%5s" pads a shorter one with blanks on the left
// to five characters.
void AppendZip(MATCH_CTX* m, const char* zip) {
  if (zip[0] == '\0' || m->zipcount >= ZIP_LIST_MAX) return;
  print_message(m->ziplist[m->zipcount], sizeof m->ziplist[0], "%5s", zip);
  ++m->zipcount;
}

int CompareNotes(std::uint8_t a_notes, std::uint8_t b_notes, int flag) {
  // Widened as signed bytes: bit 0x80 counts 25 bits more.
  auto a = static_cast<std::uint32_t>(static_cast<std::int32_t>(static_cast<std::int8_t>(a_notes)));
  auto b = static_cast<std::uint32_t>(static_cast<std::int32_t>(static_cast<std::int8_t>(b_notes)));
  // With flag 0, bits 1 to 3 are cleared on both sides, so 0x0F counts as one note. The record
  // with fewer notes ranks higher: one note in a against two in b gives 1.
  if (flag == 0) {
    a &= ~0x0Eu;
    b &= ~0x0Eu;
  }
  return bit_count(b) - bit_count(a);
}

// Firm records take part in the tie-break only with the unique ZIP flag, and PO box records not at
// all.
bool TieExcluded(const ADDR_DETAIL& d) {
  if (d.rec_type_bits == REC_PO_BOX) return true;
  return d.rec_type_bits == REC_FIRM && (d.flags_f & kOrderUniqueZip) == 0;
}

// Ranges, units and add-ons are left out here, because these are what the tie-break decides by.
bool SameStreetAddress(const ADDR_DETAIL& a, const ADDR_DETAIL& b) {
  return OrderTextEqual(a.str_name, b.str_name) && OrderTextEqual(a.suffix1, b.suffix1) &&
         OrderTextEqual(a.suffix2, b.suffix2) && OrderTextEqual(a.pre_dir1, b.pre_dir1) &&
         OrderTextEqual(a.pre_dir2, b.pre_dir2) && OrderTextEqual(a.post_dir1, b.post_dir1) &&
         OrderTextEqual(a.post_dir2, b.post_dir2) && OrderTextEqual(a.carr_rt, b.carr_rt) &&
         OrderTextEqual(a.std_pre_dir, b.std_pre_dir) && OrderTextEqual(a.std_str_name, b.std_str_name) &&
         OrderTextEqual(a.std_suffix, b.std_suffix) && OrderTextEqual(a.std_post_dir, b.std_post_dir) &&
         OrderTextEqual(a.zip_code, b.zip_code) && OrderTextEqual(a.urbanization, b.urbanization);
}

// -1 when rec has a range and the slot a single number, 1 the reverse.
int SingleOverRange(const char* rec_low, const char* rec_high, const char* slot_low, const char* slot_high) {
  // A single number is stored with an empty low and a filled high end. Two singles or two ranges
  // give 0 and leave the decision to the next test.
  if (rec_low[0] != '\0' && rec_high[0] != '\0' && slot_low[0] == '\0' && slot_high[0] != '\0') return -1;
  if (slot_low[0] != '\0' && slot_high[0] != '\0' && rec_low[0] == '\0' && rec_high[0] != '\0') return 1;
  return 0;
}

int LowerAddon(const ADDR_DETAIL& rec, const ADDR_DETAIL& slot) {
  if (rec.addon_low != slot.addon_low) return rec.addon_low < slot.addon_low ? 1 : -1;
  if (rec.addon_high != slot.addon_high) return rec.addon_high < slot.addon_high ? 1 : -1;
  return 0;
}

}  // namespace

// The row tells whether street name and components agree, the column whether the record has the
// input ZIP Code. With llmatch 0 and the street equal, a listed record scores 100 with the input
// ZIP Code and 80 with another; an unlisted one scores 20 if its finance number agrees.
int last_line_score(const CANDIDATE_REC* record, const PARSED_ADDR* parsed, MATCH_CTX* match) {
  const int kept = match->zipcount;
  if (match->zipcount == 0) {
    AppendZip(match, match->lowzip);
    AppendZip(match, match->highzip);
  }
  if ((match->llmatch & kLlmatchZipNotCity) != 0 && parsed->zip[0] != '\0') AppendZip(match, parsed->zip);
  const ADDR_DETAIL& r = record->detail;
  const int row = StreetAndComponentsEqual(r, *parsed) ? 1 : 0;
  const int column = OrderTextEqual(r.zip_code, parsed->zip) ? 1 : 0;
  const int(&table)[2][3] = kLastLineScores[LastLineTable(match->llmatch)];
  int score = 0;
  for (int i = 0; i < match->zipcount; ++i) {
    if (std::strncmp(match->ziplist[i], r.zip_code, 5) == 0) {
      score = table[row][column];
      break;
    }
  }
  // The finance number sets a lower bound: it can raise the score but not reduce one found through
  // the list.
  if (std::memcmp(r.key, parsed->finance, 3) == 0 && table[row][2] >= score) score = table[row][2];
  // Restoring the count hides the appended entries; without it the list would grow from one record
  // to the next.
  match->zipcount = kept;
  return score;
}

// Compares by last-line score, weight, penalty, flags and notes, and the first difference decides.
// Weight and penalty are first adjusted in local copies when just one of the two records has the
// other-ZIP flag.
int compare_weights(const WEIGHT_REC* a, const WEIGHT_REC* b, int flag) {
  if (a->llscore != b->llscore) return a->llscore - b->llscore;
  int wa = a->weight;
  int wb = b->weight;
  int pa = a->penalty;
  int pb = b->penalty;
  const bool aOther = (a->flags & WFLAG_OTHER_ZIP) != 0;
  const bool bOther = (b->flags & WFLAG_OTHER_ZIP) != 0;
  if (aOther != bOther) {
    // The references reach the local values of the record without the flag, whichever side it is
    // on.
    int& wIn = aOther ? wb : wa;
    int& pIn = aOther ? pb : pa;
    const int wOut = aOther ? wa : wb;
    const int pOut = aOther ? pa : pb;
    if (wOut > wIn) {
      // The lift shrinks as the penalty grows. Weight 80 with penalty 1 against 90 becomes 80 + 3
      // * 5 = 95 and wins; with penalty 4 nothing is added.
      wIn += (4 - pIn) * 5;
      if (wIn > 100) wIn = 100;
    }
    // Takes one point off a higher penalty, so 2 against 1 becomes a tie. It follows the lift,
    // which uses the full penalty.
    if (pIn > pOut) --pIn;
  }
  if (wa != wb) return wa - wb;
  // The operands are reversed because a lower penalty ranks higher; the same holds for the flags
  // below.
  if (pa != pb) return pb - pa;
  if (a->flags != b->flags) return b->flags - a->flags;
  return CompareNotes(a->notes, b->notes, flag);
}

int break_address_tie(const PARSED_ADDR* parsed, CANDIDATE_REC* rec, CANDIDATE_REC* slot) {
  if (parsed->ppnum[0] == '\0') return 0;
  const ADDR_DETAIL& r = rec->detail;
  const ADDR_DETAIL& s = slot->detail;
  if (TieExcluded(r) || TieExcluded(s) || !SameStreetAddress(r, s)) return 0;
  // The units differ here, so at most one of them can equal the input's unit, and that record
  // wins. If neither does, the tie stays open.
  if (s.rec_type_bits == REC_HIGH_RISE && !OrderTextEqual(r.unit, s.unit)) {
    if (OrderTextEqual(s.unit, parsed->punit)) return -1;
    return OrderTextEqual(r.unit, parsed->punit) ? 1 : 0;
  }
  if (const int v = SingleOverRange(r.prim_low, r.prim_high, s.prim_low, s.prim_high); v != 0) return v;
  if (const int v = SingleOverRange(r.sec_low, r.sec_high, s.sec_low, s.sec_high); v != 0) return v;
  const MATCH_CTX* m = scan_state().cur_ctx;
  if (slot->pattern == 0 && m != nullptr && m->pattern == 25) return -1;
  // Only the new record's range is looked at, the secondary one for a high-rise and the primary
  // one otherwise. Without a range the add-on decides and neither record is marked.
  const bool noRange = r.rec_type_bits == REC_HIGH_RISE ? (r.sec_low[0] == '\0' && r.sec_high[0] == '\0')
                                                         : (r.prim_low[0] == '\0' && r.prim_high[0] == '\0');
  const bool bothUnique = (r.flags_f & kOrderUniqueZip) != 0 && (s.flags_f & kOrderUniqueZip) != 0;
  if (noRange || bothUnique) return LowerAddon(r, s);
  if ((rec->evalflags & EVAL_HIGH_RISE_SECONDARY_MISSED) != 0) return 0;
  const int v = LowerAddon(r, s);
  if (v != 0) {
    rec->evalflags |= EVAL_ORDERED_BY_ADDON;
    slot->evalflags |= EVAL_ORDERED_BY_ADDON;
  }
  return v;
}

}  // namespace zemmitt
