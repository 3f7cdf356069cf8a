// Result steps: the output lines of a result and its eLOT lookup.
#include "result/result_lines.h"

#include <cstring>

#include "data/elot_file.h"
#include "lookup/engine_dispatch.h"
#include "lookup/engine_state.h"
#include "result/line_builder.h"
#include "rules/standardize_rules.h"
#include "support/config.h"
#include "support/strutil.h"

namespace zemmitt {

namespace {

constexpr std::uint8_t kResultMarkLine2 = 0x80;  // line 2 is the input's own
constexpr std::uint8_t kResultMarkLine3 = 0x40;  // line 3 is the input's own
constexpr std::uint8_t kResultSecondaryFormats = 0x30;
constexpr std::uint8_t kResultPrimaryBits = 0x60;
constexpr std::uint8_t kResultPrimaryShown = 0x20;
constexpr std::uint8_t kResultPrimaryHidden = 0x40;
constexpr std::uint8_t kResultSecondaryKeyed = 0x80;
constexpr std::uint8_t kResultSecondaryHighBits = 0x60;
constexpr std::uint8_t kResultHighRiseOrFirm = REC_HIGH_RISE | REC_FIRM;
constexpr std::uint8_t kResultUnitFormatBit = 0x10;
constexpr std::uint8_t kResultHighwayKey = 0xF0;
constexpr std::uint8_t kResultHighwayKind = 8;
constexpr std::uint8_t kResultUnitPattern = 2;
constexpr std::size_t kResultLineSize = 51;
constexpr std::size_t kResultCitySize = 29;
constexpr std::size_t kResultStateSize = 31;
constexpr std::size_t kResultMiscSize = 129;

bool ResultEmpty(const char* text) { return text[0] == '\0'; }

bool ResultRouteRecord(const ADDR_DETAIL& r) {
  return r.rec_type_bits == REC_RURAL_ROUTE || r.rec_type_bits == REC_HIGHWAY_CONTRACT;
}

// The three route digits of a rural-route or highway-contract record.
void ResultRouteDigits(const ADDR_DETAIL& r, char* out) {
  char digits[8] = {};
  unpack_bcd(r.key + 5, 2, digits, 3);
  // Three digits are unpacked and the terminator is set behind them, so out needs 4 bytes.
  digits[3] = '\0';
  bounded_copy(out, digits, 4);
}

// Exactly one of the primary-number bits is set: the record shows its
// high number.
bool ResultShowsPrimary(std::uint8_t flags) {
  // 0x20 or 0x40 alone gives true; 0x00 and 0x60 give false.
  const std::uint8_t bits = flags & kResultPrimaryBits;
  return bits == kResultPrimaryShown || bits == kResultPrimaryHidden;
}

// The filling of the line record from the result record that both
// delivery-line steps share.
void ResultFillFromRecord(LINE_REC& l, const ADDR_DETAIL& r, const ENGINE_REQ& q) {
  l.milcode = r.key[3];
  std::memcpy(l.milnum, r.key + 4, sizeof l.milnum);
  // For other record types the route of the line record is left as it was.
  if (ResultRouteRecord(r)) ResultRouteDigits(r, l.route);
  l.rectype = r.rec_type_bits;
  // The flag bytes are replaced whole, so a caller that adjusts them must do so after this call.
  l.flags1 = r.flags_a;
  l.flags2 = r.flags_b;
  l.flags3 = r.flags_c;
  l.flags4 = r.flags_d;
  l.flags5 = r.flags_e;
  bounded_copy(l.predir, r.pre_dir1, sizeof l.predir);
  bounded_copy(l.prename, r.pre_dir2, sizeof l.prename);
  bounded_copy(l.sufname, r.suffix1, sizeof l.sufname);
  bounded_copy(l.suffix, r.suffix2, sizeof l.suffix);
  bounded_copy(l.postname, r.post_dir1, sizeof l.postname);
  bounded_copy(l.postdir, r.post_dir2, sizeof l.postdir);
  // The stored standardized parts reach the output as they are when flags1 marks the name as
  // built; otherwise build_street_name overwrites them.
  bounded_copy(l.outpredir, r.std_pre_dir, sizeof l.outpredir);
  bounded_copy(l.outstreet, r.std_str_name, sizeof l.outstreet);
  bounded_copy(l.outsuffix, r.std_suffix, sizeof l.outsuffix);
  bounded_copy(l.outpostdir, r.std_post_dir, sizeof l.outpostdir);
  bounded_copy(l.street, r.str_name, sizeof l.street);
  l.width1 = static_cast<std::uint8_t>(q.iadl1_max);
  l.width2 = q.iadl2_max;
  l.width3 = static_cast<std::uint8_t>(q.iadl3_max);
  bounded_copy(l.carrier, r.carr_rt, sizeof l.carrier);
}

// The candidate slot whose mpnum the running 'S' request of the DPV
// multiple-response resolution stands for (its stack index is the first
// byte of line 1); slot 0 when that index lies outside the slots.
const CANDIDATE_REC* ResultRestandardizedSlot(const EngineRecords& e) {
  // Read as unsigned, so a byte of 128 or more cannot become a negative index that passes the
  // upper-bound test.
  const int index = static_cast<unsigned char>(e.request->iadl1[0]);
  return index < CANDIDATE_SLOTS ? candidate_slot(e.request, index) : e.result;
}

void ResultInquiryPrimary(const EngineRecords& e, LINE_REC& l) {
  const PARSED_ADDR& p = *e.parsed;
  // A number in the input wins over the record's: the matched number of the result is shown, and
  // the flags are forced to "shown", so 0x00, 0x40 and 0x60 in the two bits all become 0x20.
  if ((p.have & HAVE_PRIMARY) != 0) {
    bounded_copy(l.primary, e.result->mpnum, sizeof l.primary);
    l.flags2 = static_cast<std::uint8_t>((l.flags2 | kResultPrimaryShown) & ~kResultPrimaryHidden);
    // While a multiple response is being resolved, the number of the candidate slot replaces that
    // of the result.
    if (engine_state().multiple_response != 0) {
      bounded_copy(l.primary, ResultRestandardizedSlot(e)->mpnum, sizeof l.primary);
    }
    return;
  }
  // Without an input number the line stays without one, unless the record itself shows its high
  // number.
  l.primary[0] = '\0';
  const ADDR_DETAIL& r = e.result->detail;
  if (ResultShowsPrimary(r.flags_b)) bounded_copy(l.primary, r.prim_high, sizeof l.primary);
}

// A record found by the unit pattern: its secondary number stands in for
// the input's when it has only a high one.
void ResultUnitPattern(const EngineRecords& e, LINE_REC& l, std::uint8_t* mark) {
  PARSED_ADDR& p = *e.parsed;
  const ADDR_DETAIL& r = e.result->detail;
  // Besides the line record this changes the parse, so steps that read p.have later see the
  // secondary number as present or absent according to the record.
  if ((r.flags_c & kResultSecondaryHighBits) == FLAG_C_SECONDARY_HIGH) {
    p.have |= HAVE_SECONDARY;
    p.unitfmt = static_cast<std::uint8_t>(p.unitfmt & ~kResultUnitFormatBit);
    bounded_copy(l.secnum, r.sec_high, sizeof l.secnum);
    if ((r.flags_d & FLAG_D_UNIT) != 0) bounded_copy(l.unit, r.unit, sizeof l.unit);
  } else {
    // With any other combination of the bits, number and unit are dropped, even those that came
    // from the input.
    l.secnum[0] = l.unit[0] = '\0';
    p.have = static_cast<std::uint8_t>(p.have & ~HAVE_SECONDARY);
  }
  if (e.request->mode == REQUEST_MODE_INQUIRY) {
    *mark |= kResultMarkLine2;
    bounded_copy(e.request->dadl2, p.adl1, kResultLineSize);
  }
  // Refreshed because build_inquiry_lines copied p.have into the line record before this function
  // changed it.
  l.inflags = p.have;
}

void ResultInquiryOutput(const EngineRecords& e, const LINE_REC& l, std::uint8_t mark) {
  ENGINE_REQ& q = *e.request;
  const ADDR_DETAIL& r = e.result->detail;
  q.dadl1[0] = '\0';
  bounded_copy(q.dadl1, l.line1, kResultLineSize);
  if ((l.flags3 & kResultSecondaryKeyed) != 0 && (r.rec_type_bits & kResultHighRiseOrFirm) != 0 &&
      q.operation == REQUEST_ADDRESS_INQUIRY) {
    if (!ResultEmpty(q.iadl1) && !ResultEmpty(q.iadl2)) bounded_copy(q.dadl2, l.line2, kResultLineSize);
  } else if ((mark & kResultMarkLine2) == 0) {
    bounded_copy(q.dadl2, l.line2, kResultLineSize);
  }
  if ((mark & kResultMarkLine3) == 0) bounded_copy(q.dadl3, l.line3, kResultLineSize);
  bounded_copy(q.county, r.county_no, sizeof q.county);
}

// Words left over in a Puerto Rico inquiry that are the output
// urbanization are no leftover.
void ResultLeftover(const EngineRecords& e) {
  PARSED_ADDR& p = *e.parsed;
  ENGINE_REQ& q = *e.request;
  // The leftover needs only to be a part of the urbanization: "GLADIOLAS" is cleared when dprurb
  // is "URB LAS GLADIOLAS". If the input named an urbanization of its own, the leftover stays.
  if (!ResultEmpty(p.leftover) && std::strcmp(q.dstas, "PR") == 0 && ResultEmpty(q.iprurb) &&
      !ResultEmpty(q.dprurb) && std::strstr(q.dprurb, p.leftover) != nullptr) {
    p.leftover[0] = '\0';
  }
  // Copied after the test above, so a cleared leftover gives an empty misc.
  bounded_copy(q.misc, p.leftover, kResultMiscSize);
}

}  // namespace

void build_inquiry_lines() {
  const EngineRecords e = engine_records();
  if (e.request == nullptr) return;
  ENGINE_REQ& q = *e.request;
  PARSED_ADDR& p = *e.parsed;
  LINE_REC& l = *e.line;
  const ADDR_DETAIL& r = e.result->detail;
  std::uint8_t mark = 0;
  if ((p.have2 & HAVE2_LINE3) != 0) {
    mark |= kResultMarkLine3;
    bounded_copy(q.dadl3, p.line3raw, kResultLineSize);
  }
  if ((p.have & HAVE_SECOND_LINE) != 0) {
    mark |= kResultMarkLine2;
    bounded_copy(q.dadl2, p.secraw, kResultLineSize);
  }
  // Must come before the adjustments below, since it overwrites all five flag bytes.
  ResultFillFromRecord(l, r, q);
  l.inflags = p.have;
  // These two bits tell build_street_name how to expand the secondary text. They are cleared here
  // and set again from the source that supplies the text, the parse or the record.
  l.flags1 = static_cast<std::uint8_t>(l.flags1 & ~kResultSecondaryFormats);
  bounded_copy(l.secnum, e.result->msnum, sizeof l.secnum);
  // The record's unit designator takes precedence over the one in the input.
  bounded_copy(l.unit, (r.flags_d & FLAG_D_UNIT) != 0 ? r.unit : p.punit, sizeof l.unit);
  bounded_copy(l.unit2, p.punit2, sizeof l.unit2);
  bounded_copy(l.secnum2, p.psnum2, sizeof l.secnum2);
  // A second line in the input wins over the record's secondary name. The name is used only for a
  // DPC inquiry or outside inquiry mode.
  if ((p.have & HAVE_SECOND_LINE) != 0) {
    l.flags3 |= LINE_F3_INPUT_SECONDARY;
    l.flags1 |= p.numfmt & kResultSecondaryFormats;
    bounded_copy(l.sectext, p.secline, sizeof l.sectext);
  } else if ((q.operation == REQUEST_DPC_INQUIRY || q.mode != REQUEST_MODE_INQUIRY) && !ResultEmpty(r.sec_name)) {
    l.flags1 |= r.flags_a & kResultSecondaryFormats;
    bounded_copy(l.sectext, r.sec_name, sizeof l.sectext);
  }
  if ((p.have2 & HAVE2_LINE3) != 0) bounded_copy(l.line3text, p.line3, sizeof l.line3text);
  // Runs after the fill, because it overrides the primary bits that the fill copied from the
  // record.
  ResultInquiryPrimary(e, l);
  // Runs after secnum, unit and inflags are set, as it replaces all three.
  if (e.match->pattern == kResultUnitPattern) ResultUnitPattern(e, l, &mark);
  p.mode = '4';
  build_address_lines(&p, &l);
  // Reads the finished lines, so it has to follow the build.
  ResultInquiryOutput(e, l, mark);
  ResultLeftover(e);
}

void build_record_lines() {
  const EngineRecords e = engine_records();
  if (e.request == nullptr) return;
  ENGINE_REQ& q = *e.request;
  PARSED_ADDR& p = *e.parsed;
  LINE_REC& l = *e.line;
  ADDR_DETAIL& r = e.result->detail;
  if (ResultRouteRecord(r)) {
    // The street name of a route record becomes its route number.
    char route[4];
    // Written into the candidate record itself, and before the fill, which copies str_name into
    // the street of the line record. The four bytes include the terminator.
    ResultRouteDigits(r, route);
    std::memcpy(r.str_name, route, sizeof route);
  }
  ResultFillFromRecord(l, r, q);
  // The primary number shown here is the record's, so the input's primary bit is hidden from the
  // build while p.have itself stays unchanged.
  l.inflags = static_cast<std::uint8_t>(p.have & ~HAVE_PRIMARY);
  l.secnum[0] = '\0';
  if (ResultShowsPrimary(r.flags_b)) bounded_copy(l.primary, r.prim_high, sizeof l.primary);
  // The secondary text comes from the record when it carries a name, otherwise from the input.
  if ((r.flags_c & FLAG_C_SECONDARY_NAME) != 0) {
    bounded_copy(l.sectext, r.sec_name, sizeof l.sectext);
  } else {
    bounded_copy(l.sectext, p.secline, sizeof l.sectext);
  }
  p.action = 'O';
  p.mode = '4';
  build_address_lines(&p, &l);
  // Unlike build_inquiry_lines, all three output lines are replaced; no input line is kept.
  bounded_copy(q.dadl1, l.line1, kResultLineSize);
  bounded_copy(q.dadl2, l.line2, kResultLineSize);
  bounded_copy(q.dadl3, l.line3, kResultLineSize);
  bounded_copy(q.county, r.county_no, sizeof q.county);
}

void build_result_last_line() {
  const EngineRecords e = engine_records();
  if (e.request == nullptr) return;
  ENGINE_REQ& q = *e.request;
  PARSED_ADDR& p = *e.parsed;
  LINE_REC& l = *e.line;
  // Emptied first because not every path below fills them: an unmatched result, or one with the
  // add-on "ND", sets no zip4.
  l.state[0] = l.zip4[0] = '\0';
  if (q.retcc > RESULT_NOT_FOUND) {
    bounded_copy(l.city, e.match->vcity, kResultCitySize);
    bounded_copy(l.state, e.match->vstate, kResultStateSize);
    bounded_copy(l.zip, e.result->detail.zip_code, sizeof l.zip);
    // "ND" stands for no add-on and must not be printed as one.
    if (std::strcmp(q.addon, "ND") != 0) bounded_copy(l.zip4, q.addon, sizeof l.zip4);
  } else if ((p.have & HAVE_STATE) != 0 && (p.have & HAVE_CITY) != 0) {
    bounded_copy(l.city, p.city, kResultCitySize);
    bounded_copy(l.state, p.state, kResultStateSize);
    if ((p.have & HAVE_ZIP) != 0) bounded_copy(l.zip, p.zip, sizeof l.zip);
  } else {
    return;
  }
  p.mode = '2';
  build_address_lines(&p, &l);
  bounded_copy(q.dlast, l.lastline, kResultLineSize);
}

int build_unmatched_line1() {
  const EngineRecords e = engine_records();
  if (e.request == nullptr) return 0;
  ENGINE_REQ& q = *e.request;
  PARSED_ADDR& p = *e.parsed;
  LINE_REC& l = *e.line;
  // Must come before dlvkind is copied to rectype, which chooses the kind of line built.
  if (p.namekey[0] == kResultHighwayKey) p.dlvkind = kResultHighwayKind;
  // namekey begins where a record's key has its fourth byte: namekey[0] takes the place of key[3],
  // and namekey + 1 that of key + 4.
  l.milcode = p.namekey[0];
  std::memcpy(l.milnum, p.namekey + 1, sizeof l.milnum);
  bounded_copy(l.route, p.prote, sizeof l.route);
  l.inflags = p.have;
  l.rectype = p.dlvkind;
  // With no record to draw on, the format bytes of the parse fill the flag bytes that
  // ResultFillFromRecord takes from the record.
  l.flags1 = p.numfmt;
  // Forces the primary number to be shown, in the same way as ResultInquiryPrimary.
  l.flags2 = static_cast<std::uint8_t>((p.suffmt | kResultPrimaryShown) & ~kResultPrimaryHidden);
  l.flags3 = p.dirfmt;
  l.flags4 = p.unitfmt;
  bounded_copy(l.primary, p.ppnum, sizeof l.primary);
  bounded_copy(l.secnum, p.psnum, sizeof l.secnum);
  bounded_copy(l.predir, p.ppre1, sizeof l.predir);
  bounded_copy(l.prename, p.ppre2, sizeof l.prename);
  bounded_copy(l.sufname, p.psuf1, sizeof l.sufname);
  bounded_copy(l.suffix, p.psuf2, sizeof l.suffix);
  bounded_copy(l.postname, p.ppst1, sizeof l.postname);
  bounded_copy(l.postdir, p.ppst2, sizeof l.postdir);
  bounded_copy(l.unit, p.punit, sizeof l.unit);
  bounded_copy(l.unit2, p.punit2, sizeof l.unit2);
  bounded_copy(l.secnum2, p.psnum2, sizeof l.secnum2);
  bounded_copy(l.street, p.ppnam, sizeof l.street);
  l.width1 = static_cast<std::uint8_t>(q.iadl1_max);
  l.width2 = q.iadl2_max;
  p.mode = '4';
  build_address_lines(&p, &l);
  // Only this case writes dadl1 here; for other addresses the built line goes to the override
  // alone.
  if (std::strncmp(l.line1, "PO BOX", 6) == 0 && std::strncmp(p.adl1, "BUZON", 5) == 0) {
    // A Spanish box line stays as written.
    bounded_copy(l.line1, p.adl1, kResultLineSize);
    bounded_copy(q.dadl1, p.adl1, kResultLineSize);
  }
  // Copied last, so the override also receives the Spanish line when it has replaced the built
  // one.
  bounded_copy(engine_line1_override(), l.line1, LINE1_OVERRIDE_SIZE);
  return 0;
}

void lookup_elot(ENGINE_REQ* request) {
  // Unless the setting is "Y", the request's eLOT fields are left as they are.
  if (config_value_is("ELOTFLAG", -1, "Y", -1) == 0) return;
  // Without an add-on there is nothing to look up: the fields are blanked and the file is not
  // read.
  if (std::strcmp(request->addon, "ND") == 0) {
    std::memcpy(request->elot_num, "    ", sizeof request->elot_num);
    request->elot_code = ' ';
    return;
  }
  // Emptied first, so that a failed read never leaves an earlier result.
  request->elot_num[0] = '\0';
  elot_file_op('R', request, engine_elot_zip_record());
  // The return value of the read is not used; a number that is still empty is the sign that
  // nothing was found, and it is reported as "0000" with code 'D'.
  if (request->elot_num[0] == '\0') {
    std::memcpy(request->elot_num, "0000", sizeof request->elot_num);
    request->elot_code = 'D';
  }
}

}  // namespace zemmitt
