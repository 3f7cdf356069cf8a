/*
 * Turns one delimited output record of the engine into the fields of the caller's address block.
 * ParseFields reads the record strictly in field order through OutputFields; the Read functions
 * store values in the block or keep them in Working, and the later steps derive the return code,
 * footnotes, misc, secondary line and last line from both. Order matters: a reader that took one
 * field too many or too few would shift all that follow, and later steps rely on what earlier ones
 * stored. An exception ends the parse with result 1 and may leave the block partly filled.
 */
#include "output_record.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "block_text.h"
#include "detail_record.h"
#include "inquiry_record.h"
#include "platform/ascii.h"
#include "platform/text.h"

namespace quorbit {
namespace {

constexpr std::size_t kLineWidth = 50;
constexpr std::size_t kExtraWidth = 128;
constexpr int kErrorCodeWidth = 10;

// The record's fields one after another; once the record is exhausted
// every further field is empty. The record ends at its terminator.
class OutputFields {
 public:
  // Without a record delimiter the whole text is taken. The views handed out point into the
  // caller's record, which must outlive them.
  explicit OutputFields(std::string_view record) : rest_(record.substr(0, record.find(kRecordDelimiter))) {}

  std::string_view Next() {
    if (done_) return {};
    std::size_t end = rest_.find(kFieldDelimiter);
    std::string_view field = rest_.substr(0, end);
    // The field with no delimiter behind it is the last. done_ is needed because an empty rest_
    // can still stand for one real, empty field: a record ending in a delimiter has one more field
    // after it.
    if (end == std::string_view::npos) {
      done_ = true;
    } else {
      rest_.remove_prefix(end + 1);
    }
    return field;
  }
  // Next consumes the whole field, so what is cut off here never turns up in the following read.
  std::string_view Text(std::size_t width) { return Cut(Next(), width); }
  // Callers that want an empty field to leave the block as it is pass the block's present value as
  // fallback.
  char Flag(char fallback = '\0') {
    std::string_view field = Next();
    return field.empty() ? fallback : field[0];
  }
  void Skip(int count) {
    for (int i = 0; i < count; ++i) Next();
  }

 private:
  std::string_view rest_;
  bool done_ = false;
};

// What one call holds besides the block.
struct Working {
  std::string firm;
  std::string line2;
  std::string dual;
  std::string last;
  std::string extra;
  std::int64_t errorCode = 0;
  char dpvCoded = '\0';
  char matchedDefault = '\0';
};

// Anything but '0' or '1', an empty field included, becomes a blank here, while YesOrNo turns it
// into 'N'.
char YesNoBlank(char flag) { return flag == '1' ? 'Y' : flag == '0' ? 'N' : ' '; }
char YesOrNo(char flag) { return flag == '1' ? 'Y' : 'N'; }

char& Ext(ZIP4_PARM& parm, int index) { return parm.rsvd4[index]; }
std::string_view ExtText(const ZIP4_PARM& parm, int index, std::size_t size) {
  return FieldText(parm.rsvd4 + index, size);
}
void StoreExt(ZIP4_PARM& parm, int index, std::size_t size, std::string_view text, std::size_t limit) {
  StoreText(parm.rsvd4 + index, size, text, limit);
}

// Fields 1 to 8: the lines, city and abbreviated city.
void ReadLines(OutputFields& fields, ZIP4_PARM& parm, Working& work) {
  fields.Next();
  work.firm = fields.Text(kLineWidth);
  StoreText(parm.dadl1, fields.Text(kLineWidth));
  work.line2 = fields.Text(kLineWidth);
  work.dual = fields.Text(kLineWidth);
  work.last = fields.Text(kLineWidth);
  std::string city(fields.Text(28));
  std::string_view abbreviated = fields.Text(13);
  // The abbreviated city replaces the full name only when the caller prefers it and the engine
  // sent one; abcty receives it in either case.
  bool abbreviate = Ext(parm, Z4_RSVD4_ABCTY_PREF) == 'Y' && !abbreviated.empty();
  StoreText(parm.dctya, abbreviate ? abbreviated : std::string_view(city));
  StoreText(parm.abcty, abbreviated);
}

// Fields 9 to 12: county, county name, the first PO Box field, eLOT.
void ReadCountyAndLot(OutputFields& fields, ZIP4_PARM& parm) {
  std::string_view countyCode = fields.Text(5);
  // The first two characters are dropped: "36061" is stored as "061", and a code of two characters
  // or fewer leaves county empty.
  StoreText(parm.county, countyCode.size() > 2 ? countyCode.substr(2) : std::string_view());
  StoreExt(parm, Z4_RSVD4_COUNTY_NAME, Z4_COUNTY_NAME_SIZE, fields.Text(25), 25);
  fields.Next();
  std::string_view lot = fields.Text(10);
  // The first character is the code and up to four more are the number: "A0012" gives 'A' and
  // "0012". An empty field leaves both members as they were.
  if (!lot.empty()) {
    parm.elot_code = lot[0];
    StoreText(parm.elot_num, lot.substr(1), 4);
  }
}

// Fields 13 to 22: the parsed parts of the address.
void ReadParts(OutputFields& fields, ZIP4_PARM& parm) {
  StoreText(parm.ppre1, fields.Text(2));
  StoreText(parm.ppst2, fields.Text(2));
  std::string_view primary = fields.Text(10);
  StoreText(parm.ppnum, primary);
  StoreText(parm.mpnum, primary);
  parm.stack[0].rec_type = fields.Flag();
  std::string_view state = fields.Text(2);
  StoreText(parm.dstas, state);
  StoreText(parm.dstaa, state);
  std::string_view street = fields.Text(28);
  StoreText(parm.stack[0].str_name, street);
  StoreText(parm.ppnam, street);
  StoreText(parm.psuf2, fields.Text(4));
  std::string_view unit = fields.Text(8);
  StoreText(parm.psnum, unit);
  StoreText(parm.msnum, unit);
  StoreText(parm.punit, fields.Text(4));
  std::string_view designator = FieldText(parm.punit);
  // A designator without a unit number is dropped when the delivery line already shows it.
  if (FieldText(parm.psnum).empty() && Contains(FieldText(parm.dadl1), designator)) StoreText(parm.punit, "");
  StoreText(parm.dprurb, fields.Text(28));
}

// Field 23: ZIP Code and add-on.
void ReadZip(OutputFields& fields, ZIP4_PARM& parm) {
  std::string_view zip = fields.Text(10);
  // The ZIP Code is emptied when it cannot be written, so no value from before the call is left
  // standing.
  if (!WritePaddedField(parm.zipc, Cut(zip, 5))) StoreText(parm.zipc, "");
  // Only a full ten-character field such as "12345-6789" carries an add-on; it starts at index 6,
  // past the separator. Any other length empties addon.
  if (zip.size() != 10 || !WritePaddedField(parm.addon, zip.substr(6))) StoreText(parm.addon, "");
}

// Fields 24 to 31: carrier route, delivery point and DPV.
void ReadDeliveryPoint(OutputFields& fields, ZIP4_PARM& parm, Working& work) {
  StoreText(parm.cris, fields.Text(4));
  if (!WritePaddedField(parm.dpbc, fields.Text(3))) StoreText(parm.dpbc, "");
  work.dpvCoded = fields.Flag();
  Ext(parm, Z4_RSVD4_DPV_CMRA) = YesNoBlank(fields.Flag());
  Ext(parm, Z4_RSVD4_DPV_NOSTAT) = YesNoBlank(fields.Flag());
  Ext(parm, Z4_RSVD4_DPV_VACANT) = YesNoBlank(fields.Flag());
  Ext(parm, Z4_RSVD4_DPV_IND) = fields.Flag();
  std::string_view footnotes = fields.Text(10);
  StoreExt(parm, Z4_RSVD4_DPV_FOOT, Z4_DPV_FOOT_SIZE, footnotes, 10);
  // Relies on ReadCountyAndLot having stored the county; the footnotes must be exactly "AAF1" for
  // the "000" to be filled in.
  if (footnotes == "AAF1" && FieldText(parm.county).empty()) StoreText(parm.county, "000");
}

// The return code from the match state (after field 32).
void SetMatchReturnCode(ZIP4_PARM& parm, const Working& work) {
  if (work.matchedDefault == '1') {
    parm.retcc = 32;
    return;
  }
  if (work.dpvCoded == '1' || Ext(parm, Z4_RSVD4_DPV_IND) != ' ') {
    parm.retcc = 31;
    return;
  }
  parm.retcc = 21;
  std::string_view input1 = FieldText(parm.iadl1);
  // For result 21 the delivery line goes back to what the caller sent, unless the engine gave a
  // second line; that line goes to dadl3 when the caller had filled iadl2.
  if (FieldText(parm.dadl1) != input1 && work.line2.empty()) {
    StoreText(parm.dadl1, std::string(input1), kLineWidth);
  } else if (!work.line2.empty() && !FieldText(parm.iadl2).empty()) {
    StoreText(parm.dadl3, work.line2, kLineWidth);
  }
}

void AppendMailbox(ZIP4_PARM& parm, std::string_view number) {
  // Built in a copy because it is stored back into the field it comes from: "12 OAK ST" and "34"
  // give "12 OAK ST PMB 34", cut at 50 characters.
  std::string line(FieldText(parm.dadl1));
  (line += " PMB ") += number;
  StoreText(parm.dadl1, line, kLineWidth);
}

// The private mailbox (after field 34).
void ApplyPrivateMailbox(ZIP4_PARM& parm, Working& work) {
  std::string number(FieldText(parm.pmbnum));
  if (number.empty()) return;
  StoreText(parm.pmb, "PMB");
  if (Ext(parm, Z4_RSVD4_DPV_CMRA) == 'Y') {
    AppendMailbox(parm, number);
    return;
  }
  if (parm.retcc == 21) return;
  // The comparison uses an upper-case copy, so a mailbox written as "pmb 34" is recognised and not
  // added again.
  if (Contains(platform::ToUpperAscii(FieldText(parm.dadl1)), "PMB " + number)) return;
  AppendMailbox(parm, number);
  // The delivery line now shows the number; a second line that holds it is dropped so that it does
  // not reappear in the secondary line.
  if (!work.line2.empty() && Contains(work.line2, number)) work.line2.clear();
}

// Fields 32 to 40.
void ReadCodes(OutputFields& fields, ZIP4_PARM& parm, Working& work) {
  work.matchedDefault = fields.Flag();
  // Must follow the match flag just read and the DPV fields from ReadDeliveryPoint, and precede
  // the mailbox step, which tests retcc.
  SetMatchReturnCode(parm, work);
  WritePaddedField(parm.stack[0].congress_dist, fields.Text(3));
  StoreText(parm.pmbnum, fields.Text(8));
  ApplyPrivateMailbox(parm, work);
  work.errorCode = LeadingNumber(fields.Text(kErrorCodeWidth));
  work.extra = fields.Text(kExtraWidth);
  StoreText(parm.rsvd2 + Z4_RSVD2_STELNK_RC, Z4_STELNK_RC_SIZE, fields.Text(2), 2);
  StoreText(parm.llk_rc, fields.Text(2));
  parm.llk_ind = fields.Flag(parm.llk_ind);
  // Read before the request flag is tested, since the field has to be consumed even when the
  // caller did not ask for it.
  char residence = fields.Flag();
  if (Ext(parm, Z4_RSVD4_RDI_FLAG) == 'Y') Ext(parm, Z4_RSVD4_RDI_IND) = YesNoBlank(residence);
}

void StoreDouble(ZIP4_PARM& parm, int index, double value) {
  // Copied bytewise because an offset inside rsvd4 need not be aligned for a double.
  std::memcpy(parm.rsvd4 + index, &value, sizeof value);
}

// Fields 41 to 43, when the list has them.
void ReadGeocode(OutputFields& fields, ZIP4_PARM& parm, bool listHasGeocode) {
  // Two separate questions: listHasGeocode says whether the record carries the three fields,
  // WantsGeocode whether this block asked for them. The first decides about reading, the second
  // about storing; otherwise the fields from 44 on would shift.
  if (!listHasGeocode) return;
  std::string_view latitude = fields.Text(10);
  std::string_view longitude = fields.Text(10);
  std::string_view footnote = fields.Text(2);
  if (!WantsGeocode(parm)) return;
  StoreDouble(parm, Z4_RSVD4_LATITUDE, LeadingDecimal(latitude));
  StoreDouble(parm, Z4_RSVD4_LONGITUDE, LeadingDecimal(longitude));
  // Only the second character counts: '9' gives 'Y', '5' or '7' gives 'N', and anything else, a
  // shorter footnote included, gives a blank.
  char kind = footnote.size() > 1 ? footnote[1] : '\0';
  parm.rsvd2[Z4_RSVD2_GEO_IND] = kind == '9' ? 'Y' : (kind == '5' || kind == '7') ? 'N' : ' ';
}

void ReadCurrentYesNo(OutputFields& fields, ZIP4_PARM& parm, int index) {
  Ext(parm, index) = YesOrNo(fields.Flag(Ext(parm, index)));
}

// Fields 44 to 55.
void ReadDeliveryFlags(OutputFields& fields, ZIP4_PARM& parm) {
  char fiveDigit = fields.Flag();
  // Any other value leaves the indicator as it was.
  if (fiveDigit == '0' || fiveDigit == '1') Ext(parm, Z4_RSVD4_ZIP5_IND) = YesOrNo(fiveDigit);
  // The order of this list is the order of fields 45 to 50 in the record.
  for (int index : {Z4_RSVD4_POBOX_ONLY, Z4_RSVD4_DPV_PBSA, Z4_RSVD4_DPV_NSL, Z4_RSVD4_DPV_DNA,
                    Z4_RSVD4_DPV_THROWBACK, Z4_RSVD4_DPV_NDD}) {
    ReadCurrentYesNo(fields, parm, index);
  }
  StoreExt(parm, Z4_RSVD4_DPV_NDD_DAYS, Z4_DPV_NDD_DAYS_SIZE, fields.Text(7), 7);
  StoreExt(parm, Z4_RSVD4_DPV_NOSTAT_RSN, Z4_DPV_NOSTAT_RSN_SIZE, fields.Text(2), 2);
  Ext(parm, Z4_RSVD4_DPV_ENH) = fields.Flag(Ext(parm, Z4_RSVD4_DPV_ENH));
  ReadCurrentYesNo(fields, parm, Z4_RSVD4_DPV_DROP);
  char* original = parm.rsvd2 + Z4_RSVD2_ORIG_DP;
  if (!WritePaddedField(original, Z4_ORIG_DP_SIZE, fields.Text(2), '0')) {
    StoreText(original, Z4_ORIG_DP_SIZE, "", 0);
  }
}

// Step 5: the firm line.
void SetFirmLine(ZIP4_PARM& parm, const Working& work) {
  if (!work.firm.empty()) {
    StoreText(parm.dadl2, work.firm, kLineWidth);
  } else if (work.errorCode >= 111 && !FieldText(parm.iadl2).empty() && FieldText(parm.iadl1).empty()) {
    StoreText(parm.dadl2, std::string(FieldText(parm.iadl2)), kLineWidth);
  }
}

// Step 6: the return code from the engine's error code.
void RefineReturnCode(ZIP4_PARM& parm, std::int64_t code) {
  // Tested before the check for 21, so it also replaces a 31 or 32.
  if (code == 422) {
    parm.addon[0] = ' ';
    parm.retcc = 33;
    return;
  }
  // Only the general result 21 is narrowed: code 216 turns 21 into 11 but leaves 31 alone. Codes
  // without a branch keep 21.
  if (parm.retcc != 21) return;
  if (code == 111 || (code >= 211 && code <= 217)) {
    parm.retcc = 11;
  } else if (code == 112 || code == 219) {
    parm.retcc = 12;
  } else if (code == 218 || code == 220) {
    parm.retcc = 13;
  } else if (code >= 414 && code <= 421) {
    parm.retcc = 22;
  } else if (code == 313 || code == 113) {
    parm.retcc = 17;
  }
}

bool Within(std::int64_t code, int low, int high) { return code >= low && code <= high; }

// The letters the first matching row of the footnote table sets.
const char* FootnoteLetters(std::int64_t code, int retcc) {
  if (code == 25) return "A";
  if (code == 22) return "B";
  if (Within(code, 211, 220)) return "CV";
  if (code == 422) return "D";
  if (code == 414) return "O";
  if (Within(code, 415, 421)) return "I";
  if (Within(code, 100, 113) || Within(code, 411, 413) || code == 311 || code == 312 || retcc == 17) return "F";
  if (code == 93 || code == 494) return "H";
  if (Within(code, 32, 86) && retcc > 22) return "L";
  if (code == 31 && retcc > 22) return "M";
  if (Within(code, 21, 86)) return "N";
  if (code == 7) return "QX";
  if (code == 423) return "R";
  if (code == 92 || code == 96 || code == 492) return "S";
  if (code == 12) return "Z";
  return "";
}

// The letter serves as the offset from member a, so Z4_FOOT must hold one char for each letter, in
// alphabetical order and without gaps.
void SetFlag(Z4_FOOT& foot, char letter) { (&foot.a)[letter - 'A'] = letter; }

// Step 7: the footnote letters.
void SetFootnoteFlags(ZIP4_PARM& parm, const Working& work) {
  std::memset(&parm.foot, ' ', sizeof parm.foot);
  for (const char* letter = FootnoteLetters(work.errorCode, parm.retcc); *letter != '\0'; ++letter) {
    SetFlag(parm.foot, *letter);
  }
  // Compares the caller's firm line with the one SetFirmLine stored, so G marks a firm that
  // appears only in the answer.
  if (FieldText(parm.iadl2).empty() && !FieldText(parm.dadl2).empty() && parm.retcc > 22) SetFlag(parm.foot, 'G');
  if (Contains(ExtText(parm, Z4_RSVD4_DPV_FOOT, Z4_DPV_FOOT_SIZE), "F1")) SetFlag(parm.foot, 'Y');
  if (!work.dual.empty() && parm.retcc > 22) SetFlag(parm.foot, 'J');
}

// Step 8: DPV details that no longer apply are blanked.
void BlankDpvDetails(ZIP4_PARM& parm, const Working& work) {
  std::string_view footnotes = ExtText(parm, Z4_RSVD4_DPV_FOOT, Z4_DPV_FOOT_SIZE);
  char enhanced = Ext(parm, Z4_RSVD4_DPV_ENH);
  bool footY = parm.foot.y == 'Y';
  // An uncoded address loses its details unless the enhanced flag is 'R', a coded one when
  // footnote Y is set, and G1 or U1 blank them for either. Footnote Y comes from SetFootnoteFlags,
  // which has to run first.
  bool blank = (work.dpvCoded == '0' && enhanced != 'R') || (work.dpvCoded == '1' && footY) ||
               Contains(footnotes, "G1") || Contains(footnotes, "U1");
  if (blank) {
    for (int index : {Z4_RSVD4_DPV_DROP, Z4_RSVD4_DPV_NDD, Z4_RSVD4_DPV_PBSA, Z4_RSVD4_DPV_NSL, Z4_RSVD4_DPV_DNA,
                      Z4_RSVD4_DPV_THROWBACK, Z4_RSVD4_DPV_CMRA, Z4_RSVD4_DPV_VACANT, Z4_RSVD4_DPV_NOSTAT}) {
      Ext(parm, index) = ' ';
    }
    // With footnote Y the residence indicator survives this blanking; only an enhanced flag of 'R'
    // still clears it below.
    if (!footY) Ext(parm, Z4_RSVD4_RDI_IND) = ' ';
  }
  if (enhanced == 'R') Ext(parm, Z4_RSVD4_RDI_IND) = ' ';
}

// Step 9.1: a bare unit number gets its word.
void DecorateExtra(const ZIP4_PARM& parm, Working& work) {
  const std::string& extra = work.extra;
  // Only a single letter or a plain number qualifies, and only when the block has a unit
  // designator. For "12", record type 'R' gives "BOX 12", type 'P' leaves it alone, and other
  // types give "# 12", unless the delivery line already has the word or sign.
  bool bare = (extra.size() == 1 && platform::ascii::IsLetter(extra[0])) || platform::ascii::IsDigitWord(extra);
  if (!bare || FieldText(parm.punit).empty()) return;
  std::string_view line1 = FieldText(parm.dadl1);
  char type = parm.stack[0].rec_type;
  if (type == 'R') {
    if (!Contains(line1, "BOX")) work.extra = "BOX " + extra.substr(0, kExtraWidth - 5);
  } else if (type != 'P' && !Contains(line1, "#")) {
    work.extra = "# " + extra.substr(0, kExtraWidth - 3);
  }
}

// Step 9.3: misc takes the form in which it stands in an input line.
void MatchMiscToInput(ZIP4_PARM& parm) {
  std::string text(FieldText(parm.misc));
  const std::string_view inputs[] = {FieldText(parm.iadl1), FieldText(parm.iadl2), FieldText(parm.iadl3),
                                     FieldText(parm.ictyi)};
  // Blanks are removed one by one from the left until an input line contains the text: "# 12"
  // becomes "#12" for the input "5 OAK ST #12". When no form is found, misc keeps its first text.
  while (true) {
    for (std::string_view input : inputs) {
      if (Contains(input, text)) {
        StoreText(parm.misc, text);
        return;
      }
    }
    std::size_t blank = text.find(' ');
    if (blank == std::string::npos) return;
    text.erase(blank, 1);
  }
}

// Step 9: extra information, misc and the response count.
void SetMiscAndCount(ZIP4_PARM& parm, Working& work) {
  // An address that is not coded counts as no response and its misc is left untouched.
  if (work.dpvCoded != '1') {
    parm.respn = 0;
    return;
  }
  DecorateExtra(parm, work);
  // Text already in misc is kept. Otherwise the dual line is preferred, but only without a third
  // input line; failing that, the extra information is used.
  if (FieldText(parm.misc).empty()) {
    if (!work.dual.empty() && FieldText(parm.iadl3).empty()) {
      StoreText(parm.misc, work.dual);
    } else if (!work.extra.empty()) {
      StoreText(parm.misc, work.extra);
    }
  }
  if (!FieldText(parm.misc).empty()) MatchMiscToInput(parm);
  parm.respn = 1;
}

void SetSecondary(ZIP4_PARM& parm, std::string_view text) { StoreText(parm.dadl3, std::string(text), kLineWidth); }

// Case 1b: the second address line when the delivery line does not hold it.
void PlaceLineTwo(ZIP4_PARM& parm, const std::string& line2) {
  std::string line1(FieldText(parm.dadl1));
  // Storing line2 would show the same text twice, so the delivery line as the caller typed it is
  // used instead.
  if (line2 == line1) return SetSecondary(parm, FieldText(parm.iadl1));
  std::size_t at = line1.find(line2);
  if (at == std::string::npos) return SetSecondary(parm, line2);
  // A longer text found in the delivery line needs no second place, but a single character may be
  // part of a word. "B" counts as shown in "12 B ST" but not in "12 ABBEY RD", where a letter
  // precedes it.
  if (line2.size() != 1) return;
  bool letterBefore = at > 0 && platform::ascii::IsLetter(line1[at - 1]);
  bool letterAfter = at + 1 < line1.size() && platform::ascii::IsLetter(line1[at + 1]);
  if (at == 0 || letterBefore || letterAfter) SetSecondary(parm, line2);
}

// The words of the dual line that case 2c looks for in the delivery line.
std::vector<std::string> DualTestWords(const std::string& dual) {
  std::size_t blank = dual.find(' ');
  if (blank == std::string::npos) return {dual};
  std::vector<std::string> words{dual.substr(0, blank)};
  std::size_t start = blank + 1;
  if (start < dual.size() && (dual[start] == ' ' || dual[start] == '\n')) {
    std::size_t next = dual.find(' ', start + 1);
    std::size_t length = next == std::string::npos ? dual.size() - start : next;
    words.push_back(dual.substr(start, length));
  }
  return words;
}

// Case 2c: a coded address with both a second and a dual line.
void SplitDualFromLineTwo(ZIP4_PARM& parm, const std::string& line2, const std::string& dual) {
  std::size_t at = line2.find(dual);
  if (at == std::string::npos) return;
  std::string rest = line2;
  // Line two is split around the dual text: "BLDG C APT 4" with dual "BLDG C" leaves " APT 4",
  // which is stored without its leading blank.
  rest.erase(at, dual.size());
  if (rest.empty()) return SetSecondary(parm, dual);
  // The min covers a rest made only of blanks, where the search gives npos; the result is then an
  // empty line.
  SetSecondary(parm, std::string_view(rest).substr(std::min(rest.find_first_not_of(' '), rest.size())));
  std::string_view line1 = FieldText(parm.dadl1);
  for (const std::string& word : DualTestWords(dual)) {
    if (Contains(line1, word)) return;
  }
  StoreText(parm.misc, dual, kLineWidth);
}

// Case 5a: the third input line when the delivery line lacks it.
void PlaceInputLineThree(ZIP4_PARM& parm) {
  std::string input3(FieldText(parm.iadl3));
  std::string upper1 = platform::ToUpperAscii(FieldText(parm.dadl1));
  // Compared in upper case, so input that differs from the delivery line only in case is not
  // repeated.
  if (Contains(upper1, platform::ToUpperAscii(input3))) return;
  std::string_view primary = FieldText(parm.ppnum);
  bool inInput = Contains(input3, primary);
  bool inDelivery = Contains(upper1, primary);
  if (inInput && inDelivery) return;
  // A hyphenated number is compared without its hyphens: with primary number "1234", the input
  // "12-34 OAK ST" counts as holding it and is not stored.
  if (!inInput && Contains(input3, "-")) {
    std::string plain = input3;
    std::erase(plain, '-');
    if (!Contains(plain, primary)) SetSecondary(parm, input3);
    return;
  }
  if (parm.llk_rc[0] != 'A') SetSecondary(parm, input3);
}

// Step 10: the secondary line.
void SetSecondaryLine(ZIP4_PARM& parm, const Working& work) {
  const std::string& line2 = work.line2;
  const std::string& dual = work.dual;
  // The branches depend on which of line2, dual, the third input line and misc are filled, with
  // misc as SetMiscAndCount left it. The first four exclude one another, and one that matches but
  // stores nothing does not fall through to the last.
  std::string input3(FieldText(parm.iadl3));
  std::string misc(FieldText(parm.misc));
  bool coded = work.dpvCoded == '1';
  std::string line1(FieldText(parm.dadl1));
  if (!line2.empty() && dual.empty() && !input3.empty() && misc.empty()) {
    // Neither coded nor with a DPV indicator: the caller's own lines are echoed, and the delivery
    // line goes back to the input unless it already contains line2.
    if (!coded && Ext(parm, Z4_RSVD4_DPV_IND) == ' ') {
      SetSecondary(parm, input3);
      if (!Contains(line1, line2)) StoreText(parm.dadl1, std::string(FieldText(parm.iadl1)), kLineWidth);
    } else {
      PlaceLineTwo(parm, line2);
    }
  } else if (!dual.empty() && !input3.empty() && misc.empty()) {
    if (!coded) {
      // A third input line holding the primary number gives way to line2, unless line2 is just the
      // delivery line again.
      if (!Contains(input3, FieldText(parm.ppnum))) {
        SetSecondary(parm, input3);
      } else {
        SetSecondary(parm, line2 != line1 ? std::string_view(line2) : std::string_view(input3));
      }
    } else if (line2.empty()) {
      SetSecondary(parm, dual);
    } else {
      SplitDualFromLineTwo(parm, line2, dual);
    }
  } else if (!line2.empty() && dual.empty() && !misc.empty()) {
    if (!Contains(line1, line2) && !Contains(line2, misc)) SetSecondary(parm, line2);
  } else if (!line2.empty() && !dual.empty() && !misc.empty() && line2 == dual) {
    if (coded) SetSecondary(parm, line2);
  } else if (FieldText(parm.dadl3).empty()) {
    if (!input3.empty()) {
      PlaceInputLineThree(parm);
    } else if (!line2.empty() && (FieldText(parm.dadl2).empty() || line2 == dual)) {
      SetSecondary(parm, line2);
    }
  }
}

// Step 12: the last line.
void SetLastLine(ZIP4_PARM& parm, const Working& work) {
  std::string text;
  // With F1 among the footnotes the line is rebuilt from the block, as in "ALBANY NY 12207",
  // skipping empty parts. In other cases, or when nothing was built, the engine's last line is
  // used; if that is empty too, dlast stays unchanged.
  if (Contains(ExtText(parm, Z4_RSVD4_DPV_FOOT, Z4_DPV_FOOT_SIZE), "F1")) {
    text = FieldText(parm.dctya);
    if (!FieldText(parm.dstaa).empty()) (text += ' ') += FieldText(parm.dstaa);
    if (!FieldText(parm.zipc).empty()) (text += ' ') += FieldText(parm.zipc);
    if (work.errorCode == 422 && !FieldText(parm.addon).empty()) (text += '-') += FieldText(parm.addon);
  }
  if (!text.empty()) {
    StoreText(parm.dlast, text, kLineWidth);
  } else if (!work.last.empty()) {
    StoreText(parm.dlast, work.last, kLineWidth);
  }
}

void ParseFields(ZIP4_PARM& parm, std::string_view record, bool listHasGeocode) {
  OutputFields fields(record);
  Working work;
  ReadLines(fields, parm, work);
  ReadCountyAndLot(fields, parm);
  ReadParts(fields, parm);
  ReadZip(fields, parm);
  ReadDeliveryPoint(fields, parm, work);
  ReadCodes(fields, parm, work);
  ReadGeocode(fields, parm, listHasGeocode);
  ReadDeliveryFlags(fields, parm);
  // The field after number 55 goes whole to the detail step, before any of the derived values
  // below are worked out.
  ApplyDetailData(parm, fields.Next());

  // These steps build on each other: the refined return code selects footnotes, footnote Y steers
  // the DPV blanking, and misc must be settled before the secondary line is chosen.
  SetFirmLine(parm, work);
  RefineReturnCode(parm, work.errorCode);
  SetFootnoteFlags(parm, work);
  BlankDpvDetails(parm, work);
  SetMiscAndCount(parm, work);
  SetSecondaryLine(parm, work);
  // Compares the city as stored, which may already be the abbreviated form; when they differ the
  // byte is left as it was.
  if (FieldText(parm.dctya) == FieldText(parm.abcty)) Ext(parm, Z4_RSVD4_ABCTY_SAME) = 'Y';
  SetLastLine(parm, work);
}

}  // namespace

int ParseOutputRecord(ZIP4_PARM& parm, std::string_view record, bool listHasGeocode) {
  try {
    ParseFields(parm, record, listHasGeocode);
    return 0;
  } catch (...) {
    return 1;
  }
}

}  // namespace quorbit
