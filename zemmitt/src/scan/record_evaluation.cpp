// The record evaluation in two phases: the admission tests, then the
// weights, the last-line score and the ranking against the best of the
// scan and the record of the candidate slot.
//
// Three pieces of the ranking are kept as they have always worked: the
// unit-designator tie test never decides; best_name_weight is cleared with
// the scan and never set, so street_ties stays 0; and the common
// directional and suffix values start empty, never holding the "no value
// yet" marker, so they stay empty. The outcome classification reads the
// last two; arming any of them would change which answers tie.
#include "scan/record_evaluation.h"

#include <cstring>

#include "data/military.h"
#include "scan/component_comparison.h"
#include "scan/firm_name_similarity.h"
#include "scan/match_trace.h"
#include "scan/number_tests.h"
#include "scan/scan_state.h"
#include "scan/similarity_score.h"
#include "scan/weight_order.h"
#include "support/config.h"
#include "support/strutil.h"

namespace zemmitt {
namespace {

// Record flag bits.
constexpr std::uint8_t kEvalSpellOut = 0x80;             // flags1
constexpr std::uint8_t kEvalLeadingZero = 0x02;          // flags1
constexpr std::uint8_t kEvalPrimaryRange = 0x60;         // flags2 high or low present
constexpr std::uint8_t kEvalSecondaryRange = 0x60;       // flags3
constexpr std::uint8_t kEvalSecondaryKeyed = 0x80;       // flags3
constexpr std::uint8_t kEvalAlias = 0x08;                // flags4
constexpr std::uint8_t kEvalSuffixJoined = 0x20;         // flags4
constexpr std::uint8_t kEvalSuffixSplit = 0x40;          // flags4
constexpr std::uint8_t kEvalGeneratedAliases = 0x0E;     // flags5 C-, A-, O-type
constexpr std::uint8_t kEvalGeneratedRecords = 0x90;     // flags5 Spanish, high-rise default
constexpr std::uint8_t kEvalHighRiseDefault = 0x80;      // flags5
constexpr std::uint8_t kEvalUniqueZip = 0x01;            // flags6
constexpr std::uint8_t kEvalZipMove = 0x40;              // flags6

// wfull flag and notes bits.
constexpr std::uint16_t kWflagSpellOut = 0x0001;
constexpr std::uint16_t kWflagLeadingZero = 0x0002;
constexpr std::uint16_t kWflagOtherLastLine = 0x0020;
constexpr std::uint16_t kWflagSecondaryMisfit = 0x0040;
constexpr std::uint16_t kWflagAlias = 0x0080;
constexpr std::uint16_t kWflagGenerated = 0x1000;
constexpr std::uint16_t kWflagUrbanization = 0x2000;
// These bits, 0x075C together, are the differences the street weight disregards. Flags 0x0060
// become 0x0020 in wstreet, so two records of one street still tie there when the secondary number
// fits just one of them.
constexpr std::uint16_t kWflagStreetCleared = 0x0004 | 0x0008 | 0x0010 | 0x0040 | 0x0100 | 0x0200 | 0x0400;
constexpr std::uint8_t kNoteNoDirectionals = 0x01;
constexpr std::uint8_t kNoteAddonOutside = 0x02;
constexpr std::uint8_t kNoteSecondaryMisfit = 0x04;
constexpr std::uint8_t kNoteUnitDiffers = 0x08;
constexpr std::uint8_t kNoteOutsideCompass = 0x80;

// Parsed-address bits.
constexpr std::uint8_t kHaveSecondaryLine = 0x01;
constexpr std::uint8_t kHaveSecondaryNumber = 0x20;
constexpr std::uint8_t kHavePrimaryNumber = 0x80;
constexpr std::uint8_t kNotes3SecondSecondary = 0x04;
constexpr std::uint8_t kNotes3SecondaryHints = 0x22;

// Context bits.
constexpr std::uint8_t kCtlUniqueZip = 0x40;
constexpr std::uint8_t kScanFirmAddon = 0x10;

// Lowest name score that StreetNameTests lets through: 67 goes on, 66 is dropped with
// TRACE_NAME_WEIGHT.
constexpr int kEvalNameSimilar = 67;

// Bundles references to the shared scan data for one record, with d naming the detail inside r. A
// const Eval does not protect what it refers to: the steps below write flags, weights, slots and
// even the parse through it, and those changes outlive the call.
struct Eval {
  SCAN_STATE& s;
  SCAN_VALUES& v;
  CANDIDATE_REC& r;
  ADDR_DETAIL& d;
  PARSED_ADDR& p;
  MATCH_CTX& k;
};

bool EvalEqual(const char* a, const char* b) { return std::strcmp(a, b) == 0; }
bool EvalEmpty(const char* a) { return a[0] == '\0'; }
// True when at least one bit of the mask is set, not necessarily all of them, which is what the
// two-bit range masks rely on: a high or a low number is enough.
bool Has(std::uint8_t bits, std::uint8_t mask) { return (bits & mask) != 0; }

// Compares the whole type value, while the two helpers below accept either of two types by mask.
bool IsType(const ADDR_DETAIL& d, std::uint8_t type) { return d.rec_type_bits == type; }
bool IsHighRiseOrFirm(const ADDR_DETAIL& d) { return Has(d.rec_type_bits, REC_HIGH_RISE | REC_FIRM); }
bool IsRoute(const ADDR_DETAIL& d) { return Has(d.rec_type_bits, REC_HIGHWAY_CONTRACT | REC_RURAL_ROUTE); }
bool HasSecondaryRange(const ADDR_DETAIL& d) { return !EvalEmpty(d.sec_low) || !EvalEmpty(d.sec_high); }

// Traces both weights beside the message, wfull with last argument 0 and wstreet with 1.
// StreetWeight is what fills wstreet here, so for a message raised before that step the second set
// does not yet describe this record.
void EvalTrace(const Eval& e, int message) {
  trace_add(nullptr, message, &e.d.block);
  const WEIGHT_REC& f = e.r.wfull;
  const WEIGHT_REC& w = e.r.wstreet;
  trace_set_weight(nullptr, 0, f.penalty, 0);
  trace_set_weight(nullptr, 1, f.flags, 0);
  trace_set_weight(nullptr, 2, f.weight, 0);
  trace_set_weight(nullptr, 0, w.penalty, 1);
  trace_set_weight(nullptr, 1, w.flags, 1);
  trace_set_weight(nullptr, 2, w.weight, 1);
}

// The seven street fields of the record equal the parse's (or another record's).
bool StreetFieldsEqual(const ADDR_DETAIL& d, const char* street, const char* pre1, const char* pre2, const char* suf1,
                       const char* suf2, const char* post1, const char* post2) {
  return EvalEqual(d.str_name, street) && EvalEqual(d.pre_dir1, pre1) && EvalEqual(d.pre_dir2, pre2) &&
         EvalEqual(d.suffix1, suf1) && EvalEqual(d.suffix2, suf2) && EvalEqual(d.post_dir1, post1) &&
         EvalEqual(d.post_dir2, post2);
}

// Step 2: tests of particular patterns; false drops silently.
bool PassesPatternTests(const Eval& e, const std::uint8_t* memory) {
  const int pattern = e.k.pattern;
  // Once the stack holds an entry, this pattern adds only high-rise or firm records, or records
  // with a secondary range; the first record is not held to that.
  if (pattern == 8) {
    return !(e.s.stack_count > 0 && !IsHighRiseOrFirm(e.d) && !HasSecondaryRange(e.d));
  }
  if (pattern == 17) {
    // Only two directionals that are both present can disagree; an empty one on either side
    // passes.
    return EvalEmpty(e.p.ppre1) || EvalEmpty(e.d.pre_dir1) || EvalEqual(e.p.ppre1, e.d.pre_dir1);
  }
  // RankRecord sets both memory bytes together when a record becomes a potential candidate, so
  // from then on this pattern passes untested. A set memory[0] beside a zero memory[1] can only
  // come from the caller.
  if (pattern == 25 && memory[1] == 0) {
    if (Has(e.p.notes3, kNotes3SecondaryHints) && check_secondary_number() != 0) return false;
    // With an earlier candidate, or with stack entries whose first slot came from another pattern,
    // the record must have something secondary about it and its secondary number must fit;
    // check_secondary_number gives 0 for a fit.
    if (memory[0] != 0 || (e.s.stack_count > 0 && e.k.slots[0].pattern != 25)) {
      if (!IsHighRiseOrFirm(e.d) && !HasSecondaryRange(e.d)) return false;
      if (check_secondary_number() != 0) return false;
    }
    return true;
  }
  if (pattern == 32) {
    if (!IsHighRiseOrFirm(e.d) && !HasSecondaryRange(e.d)) return false;
    // An input whose first designator is '#' and whose second is another one is not matched under
    // this pattern.
    if (!EvalEmpty(e.p.punit2) && e.p.punit[0] == '#' && e.p.punit2[0] != '#') return false;
    return check_secondary_number() == 0;
  }
  return true;
}

// Step 3: the suffixes a pattern split off must be the record's.
bool PassesScanWord(const Eval& e, std::int32_t word) {
  if ((word & SCAN_WORD_SUFFIX1) != 0) {
    // A record may carry its only suffix in suffix2, so that one stands in when suffix1 is empty:
    // with suffix1 "" and suffix2 "AVE", the parse's psuf1 must be "AVE".
    const char* sufname = EvalEmpty(e.d.suffix1) ? e.d.suffix2 : e.d.suffix1;
    if (!EvalEqual(e.p.psuf1, sufname)) return false;
  }
  return (word & SCAN_WORD_SUFFIX2) == 0 || EvalEqual(e.p.psuf2, e.d.suffix2);
}

// Steps 5 to 14: the record tests; a message number, or -1 to go on.
int RecordTests(const Eval& e, const std::uint8_t* memory) {
  // After an earlier candidate with a street weight above 75, an alternate match is considered
  // only if the record has a high secondary number and the input's secondary number fits it.
  if (memory[0] != 0 && e.v.alt_match == 1 && e.v.best_street.weight > 75 &&
      (EvalEmpty(e.d.sec_high) || check_secondary_number() != 0)) {
    return TRACE_ALTERNATE_PARSE;
  }
  if (IsType(e.d, REC_PO_BOX) && std::strncmp(e.p.adl1, "BUZON", 5) == 0) return TRACE_BUZON;
  // A ZIP move record needs all seven street fields equal to the parse's; no similarity is
  // allowed. It also gives way to an ordinary record of the same street already in slot 0. The
  // opposite order of arrival is handled by ZipMoveTakesFirstSlot.
  if (Has(e.d.flags_f, kEvalZipMove)) {
    const PARSED_ADDR& p = e.p;
    if (!StreetFieldsEqual(e.d, p.ppnam, p.ppre1, p.ppre2, p.psuf1, p.psuf2, p.ppst1, p.ppst2)) return TRACE_ZIP_MOVE;
    const ADDR_DETAIL& z = e.k.slots[0].detail;
    if (!Has(z.flags_f, kEvalZipMove) &&
        StreetFieldsEqual(e.d, z.str_name, z.pre_dir1, z.pre_dir2, z.suffix1, z.suffix2, z.post_dir1, z.post_dir2)) {
      return TRACE_ZIP_MOVE;
    }
  }
  // Without an input ZIP Code and with several finance numbers, the record's ZIP Code must be on
  // the context's list. The loop stops at ZIP_LIST_MAX even if zipcount is larger.
  if (EvalEmpty(e.k.zip) && e.k.nfinance > 1) {
    bool listed = false;
    for (int i = 0; i < e.k.zipcount && i < ZIP_LIST_MAX && !listed; ++i) listed = EvalEqual(e.k.ziplist[i], e.d.zip_code);
    if (!listed) return TRACE_MULTI_FINANCE;
  }
  const bool secondaryKeyed = Has(e.d.flags_c, kEvalSecondaryKeyed);
  const int pattern = e.k.pattern;
  // Secondary-keyed records belong to patterns 1 and 2 alone, and pattern 2 narrows them to firms.
  // The other patterns refuse them, so the two kinds of key do not mix in one scan.
  if (pattern == 1 || pattern == 2) {
    if (!secondaryKeyed) return TRACE_NOT_SEC_KEYED;
    if (pattern == 2 && !IsType(e.d, REC_FIRM)) return TRACE_SEC_KEYED_NOT_FIRM;
  } else if (secondaryKeyed) {
    return TRACE_SEC_KEYED;
  }
  if (e.k.zipscope == 'N' && !EvalEmpty(e.k.zip) && !EvalEqual(e.d.zip_code, e.k.zip)) return TRACE_ZIP_CHANGE;
  if (pattern != 4 && Has(e.p.have, kHavePrimaryNumber) && check_primary_number() != 0) return TRACE_PRIMARY_NUMBER;
  // Applies only to box records with both a low number and a low add-on: an input number for which
  // all_digits_length gives 0 is refused, unless the record is flagged as matched with an added
  // letter.
  if (IsType(e.d, REC_PO_BOX) && !EvalEmpty(e.d.prim_low) && e.d.addon_low != 0 &&
      (e.r.wfull.flags & WFLAG_PRIM_ADDED_LETTER) == 0 && !EvalEmpty(e.p.ppnum) &&
      all_digits_length(e.p.ppnum, -1) == 0) {
    return TRACE_PO_BOX_RANGE;
  }
  if (Has(e.d.flags_d, kEvalSuffixSplit)) {
    // The suffix is taken from whichever field holds it on each side, so its position does not
    // matter here, only its text.
    const char* rs = EvalEmpty(e.d.suffix1) ? e.d.suffix2 : e.d.suffix1;
    const char* ps = EvalEmpty(e.p.psuf1) ? e.p.psuf2 : e.p.psuf1;
    if (!EvalEqual(rs, ps)) return TRACE_SUFFIX_SPLIT;
  }
  if (Has(e.d.flags_d, kEvalSuffixJoined) && !EvalEmpty(e.p.psuf1)) return TRACE_SUFFIX_JOINED;
  return -1;
}

// Letters and digits after the first word of text.
void AfterFirstWord(const char* text, char* out, std::size_t size) {
  // Text without a blank gives an empty result. Blanks and punctuation after the first word are
  // dropped, so "X 12-B" gives "12B"; output that does not fit is cut, with room kept for the
  // terminator.
  std::size_t at = 0;
  const char* blank = std::strchr(text, ' ');
  if (blank != nullptr) {
    for (const char* c = blank + 1; *c != '\0' && at + 1 < size; ++c) {
      if ((*c >= 'A' && *c <= 'Z') || (*c >= '0' && *c <= '9')) out[at++] = *c;
    }
  }
  out[at] = '\0';
}

// A firm score under FIRM_SIMILAR_MIN counts as 0 and leaves EVAL_FIRM_WEIGHT_LOW on the record.
// FirmPasses reads that flag later, since a weight of 0 alone could also mean that no firm name
// was compared.
int FirmWeightOf(const Eval& e, const char* input) {
  const int f = firm_name_similarity(e.d.sec_name, input);
  if (f >= FIRM_SIMILAR_MIN) return f;
  e.r.evalflags |= EVAL_FIRM_WEIGHT_LOW;
  return 0;
}

struct NameWeights {
  // Record types that skip the street-name tests, such as PO boxes and routes, keep this 100 and
  // so rank as if their name were exact.
  int n = 100;
  int f = 0;
};

// Step 15.2: the street-name tests of street, high-rise and firm records.
// A message number, -2 to drop silently, or -1 to go on.
int StreetNameTests(const Eval& e, NameWeights* w) {
  // Working copies of the outer components: first predirectional, second suffix, second
  // postdirectional. The same copies pass through the inner tests, the swap test and the weighing
  // in turn, so these steps must stay in this order.
  char rpre[3], rsuf[5], rpost[3], ppre[3], psuf[5], ppost[3];
  bounded_copy(rpre, e.d.pre_dir1, sizeof rpre);
  bounded_copy(rsuf, e.d.suffix2, sizeof rsuf);
  bounded_copy(rpost, e.d.post_dir2, sizeof rpost);
  bounded_copy(ppre, e.p.ppre1, sizeof ppre);
  bounded_copy(psuf, e.p.psuf2, sizeof psuf);
  bounded_copy(ppost, e.p.ppst2, sizeof ppost);
  WEIGHT_REC& full = e.r.wfull;
  full.flags |= WFLAG_NO_INNER_COMPARED;
  if (match_inner_directional(rpre, e.d.pre_dir2, ppre, e.p.ppre2) != 0 ||
      match_inner_suffix(rsuf, e.d.suffix1, psuf, e.p.psuf1) != 0 ||
      match_inner_directional(rpost, e.d.post_dir1, ppost, e.p.ppst1) != 0) {
    return TRACE_INNER_COMPONENTS;
  }
  char a[sizeof e.d.str_name];
  char b[sizeof e.p.ppnam];
  bounded_copy(a, e.d.str_name, sizeof a);
  bounded_copy(b, e.p.ppnam, sizeof b);
  // When both names open with the same type word, only the rest is scored, so the shared word
  // cannot lift the result. Names "X 12" and "X 13" leave "12" and "13": both shorter than four
  // and different, so the record is dropped without a trace.
  if (shares_leading_type_word(b, a) != 0) {
    AfterFirstWord(e.d.str_name, a, sizeof a);
    AfterFirstWord(e.p.ppnam, b, sizeof b);
    if (std::strlen(a) < 4 && std::strlen(b) < 4 && !EvalEqual(a, b)) return -2;
  }
  w->n = similarity_score(a, b);
  if (w->n < kEvalNameSimilar) return TRACE_NAME_WEIGHT;
  // In a unique ZIP Code context, a record from another ZIP Code must match exactly. The name is
  // tested here; the directionals and suffix are tested further down, once their penalty is known.
  const bool otherZipOfUnique = Has(e.k.ctlflags, kCtlUniqueZip) && !EvalEqual(e.d.zip_code, e.k.zip);
  if (otherZipOfUnique && w->n < 100) return TRACE_EXACT_REQUIRED;
  if (IsType(e.d, REC_STREET) && w->n == e.v.best_name_weight) {
    const ADDR_DETAIL& s8 = e.k.slots[8].detail;
    if (e.k.slots[8].slotstate == SLOT_EMPTY || s8.addon_high != e.d.addon_high || !EvalEqual(s8.zip_code, e.d.zip_code) ||
        !EvalEqual(s8.carr_rt, e.d.carr_rt)) {
      ++e.v.street_ties;
    }
  }
  // The two outer directionals are weighed separately only when the swap test returns nonzero; on
  // 0 neither is weighed.
  if (match_swapped_directional(rpre, rpost, ppre, ppost) != 0) {
    weigh_component(rpre, ppre, e.v.common_predir, sizeof e.v.common_predir);
    weigh_component(rpost, ppost, e.v.common_postdir, sizeof e.v.common_postdir);
  }
  // Taken after the directionals are weighed, so that a later change in the mismatch value is due
  // to the suffix alone.
  const auto mismatchesBefore = full.mismatch;
  weigh_component(rsuf, psuf, e.v.common_suffix, sizeof e.v.common_suffix);
  // A name that is only like the input's is not taken under another suffix:
  // the two differences together name another street.
  if (w->n < 100 && full.mismatch != mismatchesBefore) return TRACE_NAME_WEIGHT;
  if (e.k.pattern == 34 && EvalEmpty(e.d.suffix1)) return TRACE_MISSING_SUFFIX;
  // For a unique ZIP Code record that is not exact, missing directionals on either side earn a
  // note, while conflicting ones drop the record. FullWeightFlags treats the same conflict in
  // other records as a note only.
  if (Has(e.d.flags_f, kEvalUniqueZip) && (w->n < 100 || full.penalty != 0)) {
    if ((EvalEmpty(e.p.ppre1) && EvalEmpty(e.p.ppst2)) || (EvalEmpty(e.d.pre_dir1) && EvalEmpty(e.d.post_dir2))) {
      full.notes |= kNoteNoDirectionals;
    } else if (directional_conflict(&e.r, &e.p, 1) != 0 || directional_conflict(&e.r, &e.p, 0) != 0) {
      full.notes |= kNoteOutsideCompass;
      return TRACE_CARDINAL_POINT;
    }
  }
  // Second half of the exactness rule: a swapped directional or any penalty from the weighing is
  // enough to refuse the record.
  if (otherZipOfUnique && ((full.flags & WFLAG_SWAPPED_DIRECTIONAL) != 0 || full.penalty != 0)) {
    return TRACE_EXACT_REQUIRED;
  }
  const bool secondaryKeyed = Has(e.d.flags_c, kEvalSecondaryKeyed);
  if (secondaryKeyed || (IsType(e.d, REC_FIRM) && Has(e.p.have, kHaveSecondaryLine))) {
    w->f = FirmWeightOf(e, e.p.secline);
  }
  // A secondary-keyed record was found by its secondary name, so it cannot stand without a firm
  // weight. A firm record with weight 0 goes on and is judged by FirmPasses.
  if (secondaryKeyed && w->f == 0) return TRACE_SECONDARY_NAME;
  return -1;
}

// Step 15: name and firm weights; a message number, -2 silent drop, -1 on.
int NameAndFirmWeights(const Eval& e, NameWeights* w) {
  // Military addresses bypass the street-name tests: the name weight stays 100 and just the
  // secondary line can add a firm weight.
  if (is_military_code(e.p.namekey[0]) != 0) {
    if (Has(e.p.have, kHaveSecondaryLine)) w->f = FirmWeightOf(e, e.p.secline);
    return -1;
  }
  if (e.k.pattern == 2) {
    w->f = firm_name_similarity(e.d.sec_name, e.p.adl1std);
    if (w->f < FIRM_SIMILAR_MIN) {
      e.r.evalflags |= EVAL_FIRM_WEIGHT_LOW;
      return TRACE_SPECIAL_FIRM;
    }
    bounded_copy(e.r.mpnum, e.d.prim_high, sizeof e.r.mpnum);
    return -1;
  }
  if (Has(e.d.rec_type_bits, REC_STREET | REC_HIGH_RISE | REC_FIRM)) return StreetNameTests(e, w);
  return -1;
}

// Step 17: the flags and notes of wfull.
void FullWeightFlags(const Eval& e) {
  WEIGHT_REC& f = e.r.wfull;
  if (!EvalEmpty(e.k.zip) && !EvalEqual(e.d.zip_code, e.k.zip)) f.flags |= WFLAG_OTHER_ZIP;
  if (!EvalEqual(e.d.last_line, e.k.citykey)) f.flags |= kWflagOtherLastLine;
  if (EvalEqual(e.p.zip, e.d.zip_code)) {
    // A zero low add-on means the range is the high one alone: low 0 and high 1234 accept only
    // 1234. A negative input add-on lies below any non-negative range and is noted as outside.
    const int low = e.d.addon_low != 0 ? e.d.addon_low : e.d.addon_high;
    if (e.p.addon < low || e.p.addon > e.d.addon_high) f.notes |= kNoteAddonOutside;
  } else {
    f.notes |= kNoteAddonOutside;
  }
  // Trailing space would make the exact comparisons below fail. The trimming is done in the record
  // itself, so later slot copies hold the trimmed name.
  trim_trailing_space(e.d.urbanization);
  if (EvalEmpty(e.p.urb)) {
    if (!EvalEmpty(e.d.urbanization)) f.flags |= kWflagUrbanization;
  } else if (!(EvalEqual(e.k.urbkey, e.d.urbanization) && (!EvalEmpty(e.k.urbkey) || !EvalEmpty(e.d.urbanization)))) {
    f.flags |= kWflagUrbanization;
  }
  if (Has(e.d.flags_d, kEvalAlias) || Has(e.d.flags_e, kEvalGeneratedAliases)) f.flags |= kWflagAlias;
  // Exclusive-or finds a difference in either direction: record 0x02 with input 0x00 is flagged,
  // and 0x02 on both sides is not. It depends on numfmt using the same bit positions as the record
  // flags.
  if (Has(e.d.flags_a ^ e.p.numfmt, kEvalLeadingZero)) f.flags |= kWflagLeadingZero;
  if (Has(e.d.flags_a ^ e.p.numfmt, kEvalSpellOut)) f.flags |= kWflagSpellOut;
  if (Has(e.d.flags_d, kEvalSuffixSplit | kEvalSuffixJoined) || Has(e.d.flags_e, kEvalGeneratedRecords)) {
    f.flags |= kWflagGenerated;
  }
  if (Has(e.p.have, kHaveSecondaryNumber)) {
    if (check_secondary_number() != 0) f.flags |= kWflagSecondaryMisfit;
  } else if (IsRoute(e.d) && EvalEmpty(e.d.prim_low) && EvalEmpty(e.d.prim_high) && !EvalEmpty(e.p.ppnum)) {
    f.flags |= kWflagSecondaryMisfit;
  }
  if ((f.flags & kWflagSecondaryMisfit) != 0) f.notes |= kNoteSecondaryMisfit;
  if (!EvalEqual(e.p.punit, e.d.unit)) f.notes |= kNoteUnitDiffers;
  if (!Has(e.d.flags_f, kEvalUniqueZip) && (!EvalEmpty(e.p.ppre1) || !EvalEmpty(e.p.ppst2)) &&
      (!EvalEmpty(e.d.pre_dir1) || !EvalEmpty(e.d.post_dir2)) &&
      (directional_conflict(&e.r, &e.p, 1) != 0 || directional_conflict(&e.r, &e.p, 0) != 0)) {
    f.notes |= kNoteOutsideCompass;
  }
}

// Step 18.
void StreetWeight(const Eval& e, const NameWeights& w) {
  WEIGHT_REC& f = e.r.wfull;
  // The full weight adds firm to name, while the street weight keeps the name alone: n 100 and f
  // 90 give 190 and 100. wstreet is copied from wfull first, so FullWeightFlags must already have
  // run.
  f.weight = static_cast<std::uint16_t>(w.n + w.f);
  WEIGHT_REC& s = e.r.wstreet;
  s = f;
  s.weight = static_cast<std::uint16_t>(w.n);
  std::uint16_t cleared = kWflagStreetCleared;
  // Routes are also forgiven a different last line at street level, so flags 0x0060 leave 0 for a
  // route but 0x0020 for a street.
  if (IsRoute(e.d)) cleared |= kWflagOtherLastLine;
  s.flags = static_cast<std::uint16_t>(f.flags & ~cleared);
}

void PushPosition(const Eval& e) {
  // With no stack or a full one, the position is left out silently and none of the three counters
  // moves; callers that need the answer counted must check for that.
  if (e.k.stack == nullptr || e.s.stack_count >= RESPONSE_STACK_SIZE) return;
  STACK_ENTRY& entry = e.k.stack[e.s.stack_count];
  entry.block = e.d.block;
  entry.offset = e.d.offset;
  entry.spare[0] = entry.spare[1] = 0;
  ++e.s.stack_count;
  ++e.s.new_entries;
  ++e.v.pass_entries;
}

void KeepInSlot(const Eval& e, CANDIDATE_REC* slot, char state) {
  *slot = e.r;
  // State and pattern are set after the whole record is copied, since the copy would overwrite
  // them. The slot is a snapshot: flags raised on the record later do not reach it.
  slot->slotstate = state;
  slot->pattern = static_cast<std::int16_t>(e.k.pattern);
}

// Step 20: a new best full weight empties the stack and takes slot 0.
void NewBestFull(const Eval& e) {
  // Must run before the record's own position is pushed, so that this position becomes entry 0 of
  // the emptied stack. Slot 0 is stored as demoted here, whereas ZipMoveTakesFirstSlot stores it
  // as a candidate.
  e.v.best_full = e.r.wfull;
  e.s.stack_count = 0;
  KeepInSlot(e, &e.k.slots[0], SLOT_DEMOTED);
  e.s.new_entries = 0;
  e.v.pass_entries = 0;
}

// Step 22: false drops with message 12.
bool FirmPasses(const Eval& e) {
  const WEIGHT_REC& f = e.r.wfull;
  // First way to pass: the input add-on lies within the firm's range and a primary number is
  // present. Slot 3 is the firm slot of candidate_slot_of, and it is filled at once, ahead of the
  // later contests.
  if (!Has(f.notes, kNoteAddonOutside) && Has(e.p.have, kHavePrimaryNumber)) {
    KeepInSlot(e, &e.k.slots[3], SLOT_CANDIDATE);
    e.k.scanflags |= kScanFirmAddon;
    return true;
  }
  const bool lowFirm = (e.r.evalflags & EVAL_FIRM_WEIGHT_LOW) != 0;
  const bool secondaryMisfit = (f.flags & kWflagSecondaryMisfit) != 0;
  const bool hasSecondary = Has(e.p.have, kHaveSecondaryNumber);
  // Second way: a unique ZIP Code firm may pass despite a poor name when the input has no add-on
  // and the secondary number fits, or is absent on both sides.
  if (Has(e.d.flags_f, kEvalUniqueZip) && lowFirm && e.p.addon < 0 &&
      ((hasSecondary && !secondaryMisfit) || (!hasSecondary && !HasSecondaryRange(e.d)))) {
    return true;
  }
  if (EvalEmpty(e.p.adl2) || lowFirm) return false;
  return !(hasSecondary && HasSecondaryRange(e.d) && secondaryMisfit);
}

void NewBestStreet(const Eval& e) {
  SCAN_VALUES& v = e.v;
  v.best_street = e.r.wstreet;
  // Slots 2 to 8 are all those candidate_slot_of can return, so no candidate of a worse street
  // survives. Slot 0 belongs to the full-weight ranking and is left alone.
  for (int i = 2; i <= 8; ++i) e.k.slots[i].slotstate = SLOT_EMPTY;
  bounded_copy(v.best_zip, e.d.zip_code, sizeof v.best_zip);
  bounded_copy(v.best_carrier, e.d.carr_rt, sizeof v.best_carrier);
  // 2 stands for answers sharing ZIP Code and carrier route, until SpreadOfAnswers lowers it. That
  // function runs right after this one and finds the new best equal to itself.
  e.k.respkind = 2;
  bounded_copy(v.best_predir, e.d.pre_dir1, sizeof v.best_predir);
  bounded_copy(v.best_prename, e.d.pre_dir2, sizeof v.best_prename);
  bounded_copy(v.best_postname, e.d.post_dir1, sizeof v.best_postname);
  bounded_copy(v.best_postdir, e.d.post_dir2, sizeof v.best_postdir);
  bounded_copy(v.best_sufname, e.d.suffix1, sizeof v.best_sufname);
  bounded_copy(v.best_suffix, e.d.suffix2, sizeof v.best_suffix);
  v.same_street = 1;
  v.addon_taken = 0;
}

void SpreadOfAnswers(const Eval& e) {
  SCAN_VALUES& v = e.v;
  // The value only goes down: 1 when the carrier routes differ within one ZIP Code, 0 once the ZIP
  // Codes differ. Only a new best street raises it again.
  if (e.k.respkind != 0) {
    if (EvalEqual(v.best_zip, e.d.zip_code)) {
      if (!EvalEqual(v.best_carrier, e.d.carr_rt)) e.k.respkind = 1;
    } else {
      e.k.respkind = 0;
    }
  }
  // Unlike the respkind test above, records of unique ZIP Codes are left out, so their differing
  // components do not clear same_street.
  if (v.same_street == 1 && !Has(e.d.flags_f, kEvalUniqueZip) &&
      !(EvalEqual(e.d.zip_code, v.best_zip) && EvalEqual(e.d.pre_dir1, v.best_predir) &&
        EvalEqual(e.d.pre_dir2, v.best_prename) && EvalEqual(e.d.post_dir1, v.best_postname) &&
        EvalEqual(e.d.post_dir2, v.best_postdir) && EvalEqual(e.d.suffix1, v.best_sufname) &&
        EvalEqual(e.d.suffix2, v.best_suffix))) {
    v.same_street = 0;
  }
}

int LowAddon(const ADDR_DETAIL& d) { return d.addon_low != 0 ? d.addon_low : d.addon_high; }

// Steps 37 to 43: the record takes or contests its slot.
void TakeOrContestSlot(const Eval& e, CANDIDATE_REC* slot) {
  if ((e.r.evalflags & EVAL_ORDERED_BY_ADDON) != 0 && (slot->evalflags & EVAL_ORDERED_BY_ADDON) != 0) {
    const ADDR_DETAIL& sd = slot->detail;
    // Puts the two records in add-on order by rewriting the top two stack positions, this record
    // first when its add-on is lower. It relies on those positions belonging to this record and
    // the slot's. The slot is emptied afterwards in either case, so this record takes it.
    if ((e.d.addon_low < sd.addon_low || e.d.addon_high < sd.addon_high) && e.k.stack != nullptr &&
        e.s.stack_count >= 2) {
      STACK_ENTRY* top = e.k.stack + e.s.stack_count - 2;
      top[0] = STACK_ENTRY{e.d.block, e.d.offset, {0, 0}};
      top[1] = STACK_ENTRY{sd.block, sd.offset, {0, 0}};
    }
    slot->slotstate = SLOT_EMPTY;
  }
  if (slot->slotstate == SLOT_EMPTY) {
    // A high-rise record with a secondary range that the input does not satisfy, or gives no
    // number for, enters as demoted, so it holds the slot without being a full candidate.
    const bool demoted = IsType(e.d, REC_HIGH_RISE) && !EvalEmpty(e.d.sec_high) &&
                         (EvalEmpty(e.p.psnum) || (e.r.wfull.flags & kWflagSecondaryMisfit) != 0);
    KeepInSlot(e, slot, demoted ? SLOT_DEMOTED : SLOT_CANDIDATE);
    return;
  }
  if (slot->slotstate != SLOT_CANDIDATE) return;
  const ADDR_DETAIL& sd = slot->detail;
  // An equally good record that differs in high add-on, ZIP Code or carrier route makes the slot
  // ambiguous. The record already there stays but is demoted.
  if (!(e.d.addon_high == sd.addon_high && EvalEqual(e.d.zip_code, sd.zip_code) && EvalEqual(e.d.carr_rt, sd.carr_rt))) {
    slot->slotstate = SLOT_DEMOTED;
  }
  // The input has two secondary numbers, and check_secondary_number reads psnum, so they are
  // swapped to test the second one. If both fit this record, the slot is demoted. Both are then
  // put back, because later records are tested against the same parse.
  if (Has(e.p.notes3, kNotes3SecondSecondary) && check_secondary_number() == 0) {
    char kept[sizeof e.p.psnum];
    bounded_copy(kept, e.p.psnum, sizeof kept);
    bounded_copy(e.p.psnum, e.p.psnum2, sizeof e.p.psnum);
    bounded_copy(e.p.psnum2, kept, sizeof e.p.psnum2);
    if (check_secondary_number() == 0) slot->slotstate = SLOT_DEMOTED;
    bounded_copy(e.p.psnum2, e.p.psnum, sizeof e.p.psnum2);
    bounded_copy(e.p.psnum, kept, sizeof e.p.psnum);
  }
  // When the input has no add-on, a unique ZIP Code record in the slot yields to the newer record,
  // which inherits the state just decided.
  if (e.p.addon < 0 && Has(sd.flags_f, kEvalUniqueZip)) {
    const char state = slot->slotstate;
    *slot = e.r;
    slot->slotstate = state;
  }
}

// Steps 17 to 43; returns a message number to drop with, -2 to return
// silently, or -1 when done.
// A record that is not a ZIP move, equal to a first slot holding a ZIP move
// of the same ZIP Code, takes that slot's place: the stack starts again from
// this record.
bool ZipMoveTakesFirstSlot(const Eval& e) {
  CANDIDATE_REC& slot0 = e.k.slots[0];
  if (Has(e.d.flags_f, kEvalZipMove) || !Has(slot0.detail.flags_f, kEvalZipMove) ||
      !EvalEqual(e.d.zip_code, slot0.detail.zip_code)) {
    return false;
  }
  e.v.best_full = e.r.wfull;
  e.s.stack_count = 0;
  KeepInSlot(e, &slot0, SLOT_CANDIDATE);
  e.s.new_entries = 0;
  e.v.pass_entries = 0;
  PushPosition(e);
  // The stack was just emptied, so a push that counted nothing means there is no stack. The record
  // is still counted as one entry.
  if (e.s.new_entries == 0) {
    e.s.new_entries = 1;
    e.v.pass_entries = 1;
  }
  return true;
}

// The add-on rules of PO box and firm records: the trace code of a refusal,
// else 0 with the slot emptied where this record takes it.
int BoxOrFirmAddonRule(const Eval& e, CANDIDATE_REC* slot) {
  // Once a box or firm record containing the input add-on was taken, the rest are refused until a
  // better street or a better full weight clears addon_taken.
  if (e.v.addon_taken == 1) return TRACE_ADDON_TAKEN;
  if (!Has(e.r.wfull.notes, kNoteAddonOutside)) {
    e.v.addon_taken = 1;
    slot->slotstate = SLOT_EMPTY;
  }
  if (slot->slotstate == SLOT_CANDIDATE && e.v.addon_taken == 0 &&
      EvalEqual(slot->detail.zip_code, e.d.zip_code) && EvalEqual(slot->detail.carr_rt, e.d.carr_rt)) {
    // Within one ZIP Code and carrier route the lowest add-on wins, and the earlier record wins a
    // tie: against 1500 in the slot, 1400 takes over and 1500 is refused.
    if (LowAddon(slot->detail) <= LowAddon(e.d)) return TRACE_FIRM_ADDON_ORDER;
    slot->slotstate = SLOT_EMPTY;
  }
  return 0;
}

// Ranks in three stages: last-line score, full weight against the best of the scan, street weight
// against the best street. Returns a message number, -2 for a silent drop or -1 when done. A
// record refused after the full-weight stage may already have changed best_full, slot 0 and the
// stack, and those changes stay.
int RankRecord(const Eval& e, const NameWeights& w, std::uint8_t* memory) {
  FullWeightFlags(e);
  StreetWeight(e, w);
  e.v.llscore = last_line_score(&e.r, &e.p, &e.k);
  e.r.wfull.llscore = e.r.wstreet.llscore = static_cast<std::int8_t>(e.v.llscore);
  // An equal score passes unless it is 0. With a best of 5, a 5 goes on and a 4 is dropped; with a
  // best of 0, another 0 is dropped, though it would pass over a negative best.
  if (e.v.llscore <= e.v.best_llscore && (e.v.llscore == 0 || e.v.llscore < e.v.best_llscore)) {
    return TRACE_LAST_LINE_WEIGHT;
  }
  if (e.v.llscore > e.v.best_llscore) e.v.best_llscore = e.v.llscore;
  int r = compare_weights(&e.r.wfull, &e.v.best_full, 0);
  if (r > 0) NewBestFull(e);
  // Ties are pushed as well as new bests, so the stack gathers the positions of records with equal
  // full weight.
  if (r >= 0) PushPosition(e);
  if (IsType(e.d, REC_FIRM) && !FirmPasses(e)) return TRACE_FIRM_RECORD;
  if (IsType(e.d, REC_HIGH_RISE)) {
    // An input with a secondary number is judged by its fit; without one, the record misses as
    // soon as it has a secondary range of its own.
    const bool missed = Has(e.p.have, kHaveSecondaryNumber) ? (e.r.wfull.flags & kWflagSecondaryMisfit) != 0
                                                           : HasSecondaryRange(e.d);
    if (missed) e.r.evalflags |= EVAL_HIGH_RISE_SECONDARY_MISSED;
  }
  CANDIDATE_REC* slot = &e.k.slots[candidate_slot_of(&e.r, &e.p)];
  if (r == 0 && ZipMoveTakesFirstSlot(e)) {
    slot->slotstate = SLOT_EMPTY;
    // The ZIP move's replacement has won, so the tie-breaking against the slot below must not run
    // for it.
    r = 1;
  }
  // A tie with the scan's best is settled against the record in the same slot, then by
  // break_address_tie. A loser leaves silently, but its position stays on the stack. High-rise
  // defaults skip this contest.
  if (r == 0 && !Has(e.d.flags_e, kEvalHighRiseDefault) && e.v.addon_taken == 0) {
    r = compare_weights(&e.r.wfull, &slot->wfull, 1);
    if (r == 0) r = break_address_tie(&e.p, &e.r, slot);
    if (r < 0) return -2;
    if (r > 0) slot->slotstate = SLOT_EMPTY;
  }
  r = compare_weights(&e.r.wstreet, &e.v.best_street, 0);
  // A record with a secondary name may lose on street weight yet match the best full weight
  // through its firm part, so it gets a second comparison on the full weight before being refused.
  if (Has(e.p.have, kHaveSecondaryLine) && !EvalEmpty(e.d.sec_name) && r < 0) {
    r = compare_weights(&e.r.wfull, &e.v.best_full, 0);
  }
  // The unit-designator tie test reads the record's own unit as the second
  // designator, so it never decides a tie.
  const char* second_unit = e.d.unit;
  if (r == 0 && !EvalEmpty(e.d.unit) && !EvalEqual(e.d.unit, e.p.punit) && !EvalEmpty(second_unit) &&
      !EvalEqual(second_unit, e.d.unit) && EvalEqual(second_unit, e.p.punit)) {
    r = 1;
  }
  if (r < 0) return TRACE_WORSE_STREET;
  if (r > 0) NewBestStreet(e);
  SpreadOfAnswers(e);
  // NewBestStreet would have emptied this slot, so an occupied one means the street weight did not
  // win outright and the full weights decide. On equality both remain for TakeOrContestSlot.
  if (slot->slotstate != SLOT_EMPTY) {
    const int r2 = compare_weights(&e.r.wfull, &slot->wfull, 0);
    if (r2 < 0) return TRACE_WORSE_SLOT;
    if (r2 > 0) {
      e.v.addon_taken = 0;
      slot->slotstate = SLOT_EMPTY;
    }
  }
  if (e.k.pattern != 4 && e.k.pattern != 2 &&
      (!Has(e.d.flags_b, kEvalPrimaryRange)) != (!Has(e.p.have, kHavePrimaryNumber))) {
    return TRACE_PRIMARY_STATUS;
  }
  if (IsType(e.d, REC_PO_BOX) || IsType(e.d, REC_FIRM)) {
    const int refused = BoxOrFirmAddonRule(e, slot);
    if (refused != 0) return refused;
  }
  EvalTrace(e, TRACE_POTENTIAL_CANDIDATE);
  // Tells the tests of later records that a candidate exists; both the pattern tests and the
  // alternate-parse test read it.
  memory[0] = memory[1] = 1;
  TakeOrContestSlot(e, slot);
  return -1;
}

}  // namespace

// Gives a slot from 2 to 8, so 0 is never returned. Routes and high-rises are split by whether
// they have a range: 4 or 5, and 6 or 7. Military high-rises are split by the primary range
// instead of the secondary. General delivery shares slot 8 with streets.
int candidate_slot_of(const CANDIDATE_REC* record, const PARSED_ADDR* parsed) {
  const ADDR_DETAIL& d = record->detail;
  switch (d.rec_type_bits) {
    case REC_PO_BOX:
      return 2;
    case REC_FIRM:
      return 3;
    case REC_HIGHWAY_CONTRACT:
    case REC_RURAL_ROUTE:
      return Has(d.flags_b, kEvalPrimaryRange) ? 4 : 5;
    case REC_HIGH_RISE:
      if (is_military_code(parsed->namekey[0]) != 0) return Has(d.flags_b, kEvalPrimaryRange) ? 6 : 7;
      return Has(d.flags_c, kEvalSecondaryRange) ? 6 : 7;
    default:
      return 8;
  }
}

int record_type_ignored(std::uint8_t rectype) {
  if (rtswitch_any(nullptr) == 0) return 0;
  // The letter depends on the current scan record as well as on the type passed in, so rectype
  // must be that record's type. A route without a high number is 'X' rather than 'R', and a
  // high-rise without one 'D' rather than 'H'.
  const ADDR_DETAIL& d = scan_state().rec->detail;
  char letter = 0;
  switch (rectype) {
    case REC_GENERAL_DELIVERY: letter = 'G'; break;
    case REC_PO_BOX: letter = 'P'; break;
    case REC_HIGHWAY_CONTRACT:
    case REC_RURAL_ROUTE: letter = EvalEmpty(d.prim_high) ? 'X' : 'R'; break;
    case REC_STREET: letter = 'S'; break;
    case REC_HIGH_RISE: letter = EvalEmpty(d.sec_high) ? 'D' : 'H'; break;
    case REC_FIRM: letter = 'F'; break;
    default: return 0;
  }
  return rtswitch_is_on(nullptr, static_cast<unsigned char>(letter));
}

// The scan state's record, address and context must be set beforehand, as they are dereferenced
// unchecked; a null scan_word counts as no suffix split off. Cheap tests run first, and the record
// is ranked only after they and the name tests pass.
void evaluate_record(const std::int32_t* scan_word, std::uint8_t* memory) {
  SCAN_STATE& s = scan_state();
  const Eval e{s, scan_values(), *s.rec, s.rec->detail, *s.cur_addr, *s.cur_ctx};
  if (record_type_ignored(e.d.rec_type_bits) != 0) return EvalTrace(e, TRACE_IGNORE_SWITCH);
  if (!PassesPatternTests(e, memory) || !PassesScanWord(e, scan_word != nullptr ? *scan_word : 0)) return;
  // Stored before the tests because NameAndFirmWeights may replace mpnum, and before ranking
  // because slot copies take both numbers with them.
  bounded_copy(e.r.mpnum, e.p.ppnum, sizeof e.r.mpnum);
  bounded_copy(e.r.msnum, e.p.psnum, sizeof e.r.msnum);
  if (const int message = RecordTests(e, memory); message >= 0) return EvalTrace(e, message);
  NameWeights weights;
  const int message = NameAndFirmWeights(e, &weights);
  if (message >= 0) return EvalTrace(e, message);
  if (message == -2) return;
  const int ranked = RankRecord(e, weights, memory);
  if (ranked >= 0) EvalTrace(e, ranked);
}

}  // namespace zemmitt
