// The outcome classification of the record scan.
//
// Step 6 reads street_ties and the common component values, which the
// evaluation never arms (see record_evaluation.cpp): the first half of the
// street-ambiguity test does not fire as things stand.
#include "scan/scan_classification.h"

#include <cstdlib>
#include <cstring>
#include <initializer_list>

#include "data/military.h"
#include "exports/city_browse.h"
#include "rules/standardize.h"
#include "scan/record_scan.h"
#include "scan/scan_state.h"
#include "scan/search_patterns.h"
#include "support/strutil.h"
#include "z4/z4.h"

namespace zemmitt {
namespace {

// Turns the slots and stack filled by a scan into one result state and an ordered response.
// classify_scan_result drives the steps in a fixed order: the route scan and the city default may
// add candidates, demotions take weak ones out, PickWinner copies a survivor to slot 0 and sets
// retcc, later checks correct that choice, and the stack is rearranged to suit. The steps share
// the slot states, retcc and the stack count, so their order matters. A demoted slot cannot be
// picked but still counts as filled.
constexpr std::uint8_t kClassHaveRoute = 0x10;
constexpr std::uint8_t kClassHaveSecondary = 0x20;
constexpr std::uint8_t kClassHavePrimary = 0x80;
constexpr std::uint8_t kClassUniqueZip = 0x01;       // flags6
constexpr std::uint8_t kClassSecLeadingZero = 0x02;  // flags6
constexpr std::uint8_t kClassMagnetStreet = 0x04;    // flags6
constexpr std::uint8_t kClassLeadingZero = 0x02;     // flags1
constexpr std::uint8_t kClassSpecialFirm = 0x04;     // flags4
constexpr std::uint8_t kClassHighRiseDefault = 0x80; // flags5
constexpr std::uint8_t kClassCtlUnique = 0x40;
constexpr std::uint8_t kClassCtlOther = 0x80;
constexpr std::uint8_t kClassScanEvalAddon = 0x04;
constexpr std::uint8_t kClassScanDefault = 0x08;
constexpr std::uint8_t kClassScanFirmAddon = 0x10;
constexpr std::uint16_t kClassSecondaryMisfit = 0x0040;
constexpr std::uint8_t kClassNoteAddonOutside = 0x02;

// Callers get a writable pointer to this buffer from unique_zip_primary_number; it has room for
// ten characters and the terminating zero. make_default_candidate takes the primary number from it
// when kClassCtlUnique is set.
char g_unique_zip_primary[11];

bool ClassEmpty(const char* text) { return text[0] == '\0'; }
bool ClassEqual(const char* a, const char* b) { return std::strcmp(a, b) == 0; }
bool ClassSlotEmpty(const CANDIDATE_REC& slot) { return slot.slotstate == SLOT_EMPTY; }

bool ClassSameWeight(const WEIGHT_REC& a, const WEIGHT_REC& b) {
  return a.weight == b.weight && a.penalty == b.penalty && a.flags == b.flags;
}

bool ClassIsRoute(const ADDR_DETAIL& d) {
  return d.rec_type_bits == REC_HIGHWAY_CONTRACT || d.rec_type_bits == REC_RURAL_ROUTE;
}

// Step 6: street candidates that cannot be told apart are demoted.
void DemoteAmbiguousStreets(MATCH_CTX& k) {
  const SCAN_VALUES& v = scan_values();
  const CANDIDATE_REC& s8 = k.slots[8];
  bool demote = false;
  if (s8.slotstate == SLOT_CANDIDATE && s8.wfull.penalty != 0 && v.street_ties > 1) {
    int left = s8.wfull.penalty;
    for (const char* common : {v.common_predir, v.common_suffix, v.common_postdir}) {
      if (static_cast<unsigned char>(common[0]) > 1) --left;
    }
    demote = left > 1;
  }
  // A slot 8 that is already demoted pulls slots 6 and 7 down with it when same_street is 0.
  if (s8.slotstate == SLOT_DEMOTED && v.same_street == 0) demote = true;
  if (!demote) return;
  for (int i = 6; i <= 8; ++i) {
    if (k.slots[i].slotstate == SLOT_CANDIDATE) k.slots[i].slotstate = SLOT_DEMOTED;
  }
}

bool HeldBack(const CANDIDATE_REC& slot, const MATCH_CTX& k) {
  // All the conditions must hold to keep a firm back. One that is the sole stack entry, or whose
  // secondary number was matched without a misfit, may still win.
  return slot.detail.rec_type_bits == REC_FIRM &&
         (ClassEmpty(slot.msnum) || (slot.wfull.flags & kClassSecondaryMisfit) != 0) &&
         (k.scanflags & kClassScanFirmAddon) == 0 && scan_state().stack_count != 1 &&
         (slot.evalflags & 0x04) != 0;
}

// Step 8: the first candidate of slots 2 to 8 wins; its index, or 0.
int PickWinner(MATCH_CTX& k) {
  // The slot order is the precedence: PO Box, firm, route, high-rise, then street. The first
  // candidate not held back ends the search, even if a later one weighs more.
  for (int i = 2; i <= 8; ++i) {
    CANDIDATE_REC& slot = k.slots[i];
    if (slot.slotstate != SLOT_CANDIDATE || HeldBack(slot, k)) continue;
    if (is_default_record(k.slots, i) != 0) {
      k.slots[0] = slot;
      k.retcc = RESULT_DEFAULT;
    } else if ((slot.detail.flags_f & kClassUniqueZip) != 0 && (k.slots[0].detail.flags_f & kClassUniqueZip) == 0 &&
               slot.detail.rec_type_bits == REC_FIRM && ClassEmpty(k.zip)) {
      // Slot 0 is left as it was here, yet the index is still returned, so a winner other than 0
      // does not by itself mean that an answer was copied.
      k.retcc = RESULT_MULTIPLE;
    } else {
      k.slots[0] = slot;
      k.retcc = RESULT_EXACT;
    }
    return i;
  }
  return 0;
}

void CheckMagnetStreet(MATCH_CTX& k, int winner) {
  if (k.retcc < RESULT_EXACT || winner == 0) return;
  const CANDIDATE_REC& w = k.slots[winner];
  const ADDR_DETAIL& d = w.detail;
  // Without a street penalty there is nothing to question, and respkind stays as it is too.
  if ((d.flags_f & kClassMagnetStreet) == 0 || w.wstreet.penalty == 0) return;
  const PARSED_ADDR& p = *scan_state().cur_addr;
  bool exact;
  if (!ClassEmpty(d.suffix1) && !ClassEmpty(d.suffix2)) {
    // With both suffixes on the record, one parsed suffix equal to the record's opposite one is
    // enough: a record with AVE and ST accepts a parse whose psuf1 is ST.
    exact = std::strncmp(p.psuf1, d.suffix2, 5) == 0 || std::strncmp(p.psuf2, d.suffix1, 5) == 0;
  } else {
    exact = std::strncmp(p.psuf2, d.suffix2, 5) == 0 && std::strncmp(p.ppst1, d.post_dir1, 3) == 0 &&
            std::strncmp(p.ppst2, d.post_dir2, 3) == 0 && ClassEqual(p.ppnam, d.str_name);
  }
  if (!exact) k.retcc = RESULT_MULTIPLE;
  k.respkind = 0;
}

// Steps 11 and 12: a street record of equal weight beats a high-rise one.
void PreferStreetOverHighRise(MATCH_CTX& k, int winner) {
  const CANDIDATE_REC& s8 = k.slots[8];
  if (s8.slotstate != SLOT_CANDIDATE) return;
  if (winner == 7) {
    const CANDIDATE_REC& s7 = k.slots[7];
    // Weight, penalty and flags must all be equal; a difference in one of them leaves the
    // high-rise default in place.
    if ((s7.detail.flags_e & kClassHighRiseDefault) != 0 && ClassSameWeight(s7.wfull, s8.wfull)) {
      k.slots[0] = s8;
      k.retcc = RESULT_EXACT;
    }
  } else if (winner == 6) {
    const CANDIDATE_REC& s6 = k.slots[6];
    char* end6 = nullptr;
    char* end8 = nullptr;
    const long n6 = std::strtol(s6.mpnum, &end6, 10);
    const long n8 = std::strtol(s8.mpnum, &end8, 10);
    // The high-rise number must be purely digits and the street number must carry something after
    // the same value. "12" in slot 6 and "12A" in slot 8 both read as 12, so the street record,
    // which holds the fuller number, takes over.
    if (n6 == n8 && *end6 == '\0' && end6 != s6.mpnum && *end8 != '\0' && ClassSameWeight(s6.wfull, s8.wfull)) {
      k.slots[0] = s8;
      k.retcc = RESULT_EXACT;
    }
  }
}

bool SamePosition(const STACK_ENTRY& e, const ADDR_DETAIL& d) { return e.block == d.block && e.offset == d.offset; }

// Step 14: slot 0's position becomes the first stack entry.
void WinnerToStackTop(MATCH_CTX& k) {
  SCAN_STATE& s = scan_state();
  const ADDR_DETAIL& d = k.slots[0].detail;
  if (k.stack == nullptr || k.retcc < RESULT_EXACT) return;
  if (s.stack_count > 0 && SamePosition(k.stack[0], d)) return;
  int place = -1;
  for (int i = 1; i < s.stack_count; ++i) {
    if (SamePosition(k.stack[i], d)) {
      place = i;
      break;
    }
  }
  if (place < 0) {
    // When the stack is full the count stays, and the last entry is the one given up for the
    // winner.
    if (s.stack_count < RESPONSE_STACK_SIZE) {
      ++s.stack_count;
      ++s.new_entries;
    }
    place = s.stack_count - 1;
  }
  // Moves the entries before the winner's place down by one and keeps their order: A B C with
  // winner C has place 2 and becomes C A B. On a formerly empty stack place is 0 and nothing
  // moves.
  std::memmove(k.stack + 1, k.stack, sizeof(STACK_ENTRY) * static_cast<std::size_t>(place));
  k.stack[0] = STACK_ENTRY{d.block, d.offset, {0, 0}};
}

// Step 15: with a full stack and a multiple result the candidates go first.
void CandidatesToStackFront(MATCH_CTX& k) {
  SCAN_STATE& s = scan_state();
  if (k.stack == nullptr || s.stack_count < RESPONSE_STACK_SIZE || k.retcc != RESULT_MULTIPLE) return;
  if (s.stack_count > RESPONSE_STACK_SIZE) s.stack_count = RESPONSE_STACK_SIZE;
  for (int i = 2; i <= 8; ++i) {
    // Demoted slots are moved as well, since the test is for an empty slot. Taking their old
    // entries out first keeps a position from appearing twice.
    if (ClassSlotEmpty(k.slots[i])) continue;
    for (int j = 0; j < s.stack_count; ++j) {
      if (SamePosition(k.stack[j], k.slots[i].detail)) {
        std::memmove(k.stack + j, k.stack + j + 1, sizeof(STACK_ENTRY) * static_cast<std::size_t>(s.stack_count - j - 1));
        --s.stack_count;
        break;
      }
    }
  }
  int front = 0;
  for (int i = 2; i <= 8; ++i) {
    if (ClassSlotEmpty(k.slots[i])) continue;
    // While there is room all entries from front on are shifted; on a full stack one fewer is, so
    // the last entry drops out. With RESPONSE_STACK_SIZE - 1 entries and front 1,
    // RESPONSE_STACK_SIZE - 2 are moved.
    const int moved = (s.stack_count < RESPONSE_STACK_SIZE ? s.stack_count : RESPONSE_STACK_SIZE - 1) - front;
    if (moved > 0) std::memmove(k.stack + front + 1, k.stack + front, sizeof(STACK_ENTRY) * static_cast<std::size_t>(moved));
    k.stack[front] = STACK_ENTRY{k.slots[i].detail.block, k.slots[i].detail.offset, {0, 0}};
    ++front;
    if (s.stack_count < RESPONSE_STACK_SIZE) ++s.stack_count;
  }
}

// Step 16: an exact answer that is the reading of lines 1 and 3 joined
// takes the lines the joined reading used up out of the parse.
void ClearJoinedLines(PARSED_ADDR& p, const MATCH_CTX& k) {
  constexpr std::uint8_t kClassJoinedDiffers = 0x80;  // notes3
  if (k.retcc != RESULT_EXACT || (p.notes3 & kClassJoinedDiffers) == 0) return;
  const PARSED_ADDR& joined = *joined_lines_scratch();
  const ADDR_DETAIL& d = k.slots[0].detail;
  // The joined reading counts as the answer when the record has its name and both suffixes;
  // otherwise the parse keeps its lines.
  if (!ClassEqual(d.suffix1, joined.psuf1) || !ClassEqual(d.suffix2, joined.psuf2) ||
      !ClassEqual(d.str_name, joined.ppnam)) {
    return;
  }
  if (ClassEmpty(joined.adl1)) p.adl1[0] = '\0';
  if (ClassEmpty(joined.adl2)) {
    p.secraw[0] = '\0';
    p.adl2[0] = '\0';
  }
  if (ClassEmpty(joined.adl3)) {
    p.line3raw[0] = '\0';
    p.adl3[0] = '\0';
  }
}

}  // namespace

char* unique_zip_primary_number() { return g_unique_zip_primary; }

int is_default_record(const CANDIDATE_REC* slots, int index) {
  if (slots == nullptr || index < 0 || index >= CANDIDATE_SLOTS) return 0;
  const ADDR_DETAIL& d = slots[index].detail;
  if (is_military_code(d.key[3]) != 0) return 0;
  if (ClassIsRoute(d)) {
    // A route record without a number range is the default; the leading-zero flag rules that out
    // even when both ends are empty.
    return ClassEmpty(d.prim_low) && ClassEmpty(d.prim_high) && (d.flags_a & kClassLeadingZero) == 0 ? 1 : 0;
  }
  if (d.rec_type_bits == REC_HIGH_RISE) {
    return ClassEmpty(d.sec_low) && ClassEmpty(d.sec_high) && (d.flags_f & kClassSecLeadingZero) == 0 ? 1 : 0;
  }
  // A street record becomes a default answer when the high-rise candidate of slot 6 was demoted,
  // so the demotions must be finished before PickWinner asks.
  if (d.rec_type_bits == REC_STREET) return slots[6].slotstate == SLOT_DEMOTED ? 1 : 0;
  return 0;
}

// Fills the slot from the parse as if it were a file record. Fields not set here, such as
// prim_low, keep what the slot held, so the caller zeroes it first.
CANDIDATE_REC* make_default_candidate(CANDIDATE_REC* slot) {
  const SCAN_STATE& s = scan_state();
  const PARSED_ADDR& p = *s.cur_addr;
  const MATCH_CTX& k = *s.cur_ctx;
  ADDR_DETAIL& d = slot->detail;
  // Position -1 marks a record that was not read from the address file.
  d.block = -1;
  d.offset = -1;
  d.zero1[0] = d.zero1[1] = 0xFF;
  std::memcpy(d.key, k.finance, 3);
  std::memcpy(d.key + 3, p.namekey, 4);
  std::memcpy(d.number_key, p.numkey, sizeof d.number_key);
  d.rec_type_bits = p.dlvkind != 0 ? p.dlvkind : REC_STREET;
  d.flags_a = p.numfmt;
  d.flags_b = p.suffmt;
  d.flags_c = p.dirfmt;
  d.flags_d = p.unitfmt;
  bounded_copy(d.zip_code, k.zip, sizeof d.zip_code);
  bounded_copy(d.carr_rt, "    ", sizeof d.carr_rt);
  bounded_copy(d.str_name, p.ppnam, sizeof d.str_name);
  bounded_copy(d.pre_dir1, p.ppre1, sizeof d.pre_dir1);
  bounded_copy(d.pre_dir2, p.ppre2, sizeof d.pre_dir2);
  bounded_copy(d.suffix1, p.psuf1, sizeof d.suffix1);
  bounded_copy(d.suffix2, p.psuf2, sizeof d.suffix2);
  bounded_copy(d.post_dir1, p.ppst1, sizeof d.post_dir1);
  bounded_copy(d.post_dir2, p.ppst2, sizeof d.post_dir2);
  bounded_copy(d.sec_name, p.secline, sizeof d.sec_name);
  bounded_copy(d.unit, p.punit, sizeof d.unit);
  if ((p.have & kClassHavePrimary) != 0) {
    const char* number = (k.ctlflags & kClassCtlUnique) != 0 ? g_unique_zip_primary : p.ppnum;
    bounded_copy(d.prim_high, number, sizeof d.prim_high);
    bounded_copy(slot->mpnum, number, sizeof slot->mpnum);
    // Added after flags_b took the parse's suffix format above; set earlier, the bit would be
    // overwritten.
    d.flags_b |= FLAG_B_PRIMARY;
  }
  if ((p.have & kClassHaveSecondary) != 0) {
    bounded_copy(d.sec_high, p.psnum, sizeof d.sec_high);
    bounded_copy(slot->msnum, p.psnum, sizeof slot->msnum);
    d.flags_c |= FLAG_C_SECONDARY_HIGH;
  }
  slot->wfull.weight = slot->wstreet.weight = 100;
  return slot;
}

void add_city_default_candidate() {
  const SCAN_STATE& s = scan_state();
  const PARSED_ADDR& p = *s.cur_addr;
  MATCH_CTX& k = *s.cur_ctx;
  if (ClassEmpty(k.zip)) return;
  CANDIDATE_REC* found = nullptr;
  for (int i = 2; i <= 8; ++i) {
    CANDIDATE_REC& slot = k.slots[i];
    if (slot.slotstate != SLOT_CANDIDATE) continue;
    if ((k.ctlflags & kClassCtlUnique) != 0 && (slot.detail.flags_f & kClassUniqueZip) != 0 && p.addon >= 0 &&
        (slot.wfull.notes & kClassNoteAddonOutside) != 0) {
      k.scanflags |= kClassScanDefault;
      found = &slot;
      break;
    }
    // A first candidate that fails the test above is a real answer, so no city default is added.
    return;
  }
  if ((k.ctlflags & kClassCtlUnique) == 0) return;
  k.pattern = PATTERN_CITY_DEFAULT;
  CANDIDATE_REC* target = found;
  bool madeUp = false;
  // Without a reusable candidate slot 8 is wiped and filled from the parse, which also discards a
  // demoted record there.
  if ((k.scanflags & kClassScanDefault) == 0 || target == nullptr) {
    target = &k.slots[8];
    std::memset(target, 0, sizeof *target);
    if (p.addon >= 0) k.scanflags |= kClassScanDefault;
    make_default_candidate(target);
    madeUp = true;
  }
  ADDR_DETAIL& d = target->detail;
  // The net result is the parsed add-on when there is one and 1 otherwise: a made-up record gets
  // 1234 for p.addon 1234, and 1 for p.addon -1 while kClassScanDefault is clear.
  d.addon_high = static_cast<std::uint16_t>(madeUp ? 1 : (p.addon >= 0 ? p.addon : 1));
  if ((k.scanflags & kClassScanDefault) != 0) d.addon_high = static_cast<std::uint16_t>(p.addon);
  bounded_copy(d.carr_rt, "C000", sizeof d.carr_rt);
  // Starts zeroed, so county_no stays empty unless the browse step fills it.
  CITY_REC city{};
  city_browse_step('G', k.zip, &city);
  bounded_copy(d.county_no, city.county_no, sizeof d.county_no);
  if (d.rec_type_bits == REC_HIGH_RISE || d.rec_type_bits == REC_FIRM) {
    // The type follows the secondary number: a firm with msnum "5" becomes a high-rise record, one
    // without becomes a street record.
    d.rec_type_bits = ClassEmpty(target->msnum) ? REC_STREET : REC_HIGH_RISE;
  }
  target->slotstate = SLOT_CANDIDATE;
  // The chosen record tells which search found it: the default's id, which
  // no pattern of the table has, so the scan applies no rewrite for it.
  target->pattern = PATTERN_CITY_DEFAULT;
}

int classify_scan_result() {
  SCAN_STATE& s = scan_state();
  PARSED_ADDR& p = *s.cur_addr;
  MATCH_CTX& k = *s.cur_ctx;
  CANDIDATE_REC* slots = k.slots;
  // Must come before the route scan and the city default, since both overwrite k.pattern.
  if (p.action == REQUEST_MODE_INQUIRY && k.pattern == 2 && !ClassSlotEmpty(slots[3]) &&
      (slots[3].detail.flags_d & kClassSpecialFirm) == 0) {
    slots[3].slotstate = SLOT_DEMOTED;
    k.respkind = 0;
  }
  const bool military = is_military_code(p.namekey[0]) != 0;
  if ((p.have & kClassHaveRoute) != 0 || military) scan_route_records();
  add_city_default_candidate();
  // A high-rise candidate without a fitting secondary number gives way to the record in slot 7.
  if (!military && slots[6].slotstate == SLOT_CANDIDATE && !ClassSlotEmpty(slots[7]) &&
      (ClassEmpty(slots[6].msnum) || (slots[6].wfull.flags & kClassSecondaryMisfit) != 0)) {
    slots[6].slotstate = SLOT_DEMOTED;
  }
  if ((p.have & kClassHavePrimary) == 0 && slots[4].slotstate == SLOT_CANDIDATE) slots[4].slotstate = SLOT_DEMOTED;
  DemoteAmbiguousStreets(k);
  // The starting result: multiple if the scan kept anything. PickWinner replaces it when it finds
  // a candidate and leaves it otherwise, so demoted records still lead to a multiple result.
  k.retcc = s.stack_count != 0 ? RESULT_MULTIPLE : RESULT_NOT_FOUND;
  const int winner = PickWinner(k);
  if ((slots[0].evalflags & 0x01) != 0 && (k.ctlflags & (kClassCtlUnique | kClassCtlOther)) == 0) {
    k.scanflags |= kClassScanEvalAddon;
    k.retcc = RESULT_MULTIPLE;
  }
  CheckMagnetStreet(k, winner);
  PreferStreetOverHighRise(k, winner);
  // An exact route or military answer drops the other entries, before the winner is put on top.
  if (k.retcc == RESULT_EXACT && s.stack_count > 1 &&
      (ClassIsRoute(slots[0].detail) || is_military_code(slots[0].detail.key[3]) != 0)) {
    s.stack_count = 1;
    s.new_entries = 1;
  }
  WinnerToStackTop(k);
  CandidatesToStackFront(k);
  ClearJoinedLines(p, k);
  // Taken last, because both stack steps above may change stack_count.
  k.respn = static_cast<std::int16_t>(s.stack_count);
  return k.retcc > RESULT_NOT_FOUND ? 1 : 0;
}

}  // namespace zemmitt
