// The footnote letters of a result, one case per rule.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "lookup/engine_records.h"
#include "result/line_builder.h"
#include "result/result_footnotes.h"
#include "support/strutil.h"

namespace zemmitt {
namespace {

// Feeds set_footnotes one small change at a time and checks which letters it leaves. Each row of
// the table starts from a plain exact match that earns no letter, and its function alters the
// parsed input, the match context, the built line or the record. set_footnotes reads all four and
// writes foot in the match context, one byte per letter indexed from A. Y and Q are checked as raw
// bytes because they can hold a blank.
struct FootnoteInput {
  PARSED_ADDR parsed{};
  MATCH_CTX match{};
  LINE_REC line{};
  CANDIDATE_REC record{};
};

// An exact street match whose line 1 is the input line: no letters.
void PlainExactMatch(FootnoteInput& in) {
  in = FootnoteInput{};
  // Return code 31 is the base for most rows; 32 is used for the default matches, and 11, 21 and
  // 22 for results without a single match.
  in.match.retcc = 31;
  in.match.nfinance = 1;
  ADDR_DETAIL& d = in.record.detail;
  d.rec_type_bits = REC_STREET;
  // A block other than -1 keeps the made-up-record letters W and X away.
  d.block = 4;
  d.addon_high = 1000;
  bounded_copy(d.zip_code, "62701", sizeof d.zip_code);
  bounded_copy(in.parsed.zip, "62701", sizeof in.parsed.zip);
  // Bit 0x08 says that a ZIP Code was given. A row that drops it, leaving 0xC0, gets no A even
  // though the record's ZIP Code differs.
  in.parsed.have = 0x08 | 0x40 | 0x80;
  // Full weight keeps M away; a weight of 90 is enough to set it.
  in.record.wstreet.weight = 100;
  bounded_copy(in.parsed.adl1, "150 N MAIN ST", sizeof in.parsed.adl1);
  bounded_copy(in.line.line1, "150 N MAIN ST", sizeof in.line.line1);
}

// The set letters A-Z in order, except the bytes of Y and Q.
std::string Letters(const MATCH_CTX& m) {
  // A set byte must equal its own letter and an unset one must be zero, so a wrong byte fails here
  // instead of being skipped.
  std::string out;
  for (int k = 0; k < 26; ++k) {
    const char letter = static_cast<char>('A' + k);
    if (letter == 'Y' || letter == 'Q') continue;
    if (m.foot[k] == letter) {
      out += letter;
    } else {
      EXPECT_EQ(m.foot[k], 0) << letter;
    }
  }
  return out;
}

// The functions capture nothing, so they convert to a plain pointer. The bytes y and q are zero
// when there is no single match, and a blank or the letter when there is one.
struct FootnoteCase {
  const char* name;
  void (*change)(FootnoteInput&);
  const char* letters;
  char y;
  char q;
};

const FootnoteCase kFootnoteCases[] = {
    {"plain exact match", [](FootnoteInput&) {}, "", ' ', ' '},
    {"no finance number", [](FootnoteInput& in) { in.match.retcc = 21, in.match.nfinance = 0, in.match.respkind = 1; }, "C", 0, 0},
    {"not found", [](FootnoteInput& in) { in.match.retcc = 21; }, "F", 0, 0},
    {"last line not valid", [](FootnoteInput& in) { in.match.retcc = 11; }, "F", 0, 0},
    {"multiple", [](FootnoteInput& in) { in.match.retcc = 22; }, "I", 0, 0},
    {"multiple of several kinds", [](FootnoteInput& in) { in.match.retcc = 22, in.match.respkind = 2; }, "EI", 0, 0},
    {"multiple on a magnet street", [](FootnoteInput& in) { in.match.retcc = 22, in.record.detail.flags_f = 0x04; }, "IT", 0, 0},
    {"multiple, street ambiguous and add-on", [](FootnoteInput& in) { in.match.retcc = 22, in.match.scanflags = 0x05; }, "IKO", 0, 0},
    {"city name changed", [](FootnoteInput& in) { in.match.ctlflags = 0x04; }, "B", ' ', ' '},
    {"not the mailing name", [](FootnoteInput& in) { in.match.ctlflags = 0x08; }, "U", ' ', ' '},
    {"no city name matched", [](FootnoteInput& in) { in.match.ctlflags = 0x10; }, "V", ' ', ' '},
    {"two last-line bits", [](FootnoteInput& in) { in.match.ctlflags = 0x0C; }, "", ' ', ' '},
    {"other ZIP Code", [](FootnoteInput& in) { bounded_copy(in.record.detail.zip_code, "62702", 6); }, "A", ' ', ' '},
    {"other ZIP Code, none given", [](FootnoteInput& in) { bounded_copy(in.record.detail.zip_code, "62702", 6), in.parsed.have = 0xC0; }, "", ' ', ' '},
    {"no add-on", [](FootnoteInput& in) { in.record.detail.addon_high = 10000; }, "D", ' ', ' '},
    {"high-rise secondary matched", [](FootnoteInput& in) { in.record.detail.rec_type_bits = 64, in.record.detail.flags_c = 0x20, in.record.wfull.flags = 0x40, in.parsed.have |= 0x20, bounded_copy(in.record.msnum, "5", 9); }, "S", ' ', ' '},
    {"high-rise without secondary", [](FootnoteInput& in) { in.record.detail.rec_type_bits = 64, in.record.detail.flags_c = 0x20; }, "H", ' ', ' '},
    {"high-rise default with secondary", [](FootnoteInput& in) { in.match.retcc = 32, in.record.detail.rec_type_bits = 64, in.parsed.have |= 0x20; }, "S", ' ', ' '},
    {"high-rise default without secondary", [](FootnoteInput& in) { in.match.retcc = 32, in.record.detail.rec_type_bits = 64; }, "H", ' ', ' '},
    {"route default with its number", [](FootnoteInput& in) { in.match.retcc = 32, in.record.detail.rec_type_bits = 16, in.match.scanflags = 0x04; }, "OS", ' ', ' '},
    {"box word found", [](FootnoteInput& in) { in.parsed.notes = 0x20; }, "J", ' ', ' '},
    {"component penalty", [](FootnoteInput& in) { in.record.wstreet.penalty = 1; }, "L", ' ', ' '},
    {"similar street name", [](FootnoteInput& in) { in.record.wstreet.weight = 90; }, "M", ' ', ' '},
    {"line standardized", [](FootnoteInput& in) { bounded_copy(in.parsed.adl1, "150 NORTH MAIN STREET", 51); }, "N", ' ', ' '},
    {"line 1 given as line 2", [](FootnoteInput& in) { std::strcpy(in.parsed.adl2, in.parsed.adl1), in.parsed.adl1[0] = 0; }, "", ' ', ' '},
    {"two-line record, line 2 changed", [](FootnoteInput& in) { in.record.detail.flags_c = 0x80, bounded_copy(in.line.line2, "STE 5", 51); }, "N", ' ', ' '},
    {"own add-on", [](FootnoteInput& in) { in.record.detail.flags_e = 0x08; }, "P", ' ', ' '},
    {"made up in a PO Box ZIP Code", [](FootnoteInput& in) { in.match.ctlflags = 0x20, in.record.detail.block = -1; }, "W", ' ', ' '},
    {"made up in a unique ZIP Code", [](FootnoteInput& in) { in.match.ctlflags = 0x40, in.record.detail.block = -1; }, "X", ' ', 'Q'},
    {"city default with the input add-on", [](FootnoteInput& in) { in.match.ctlflags = 0x40, in.record.detail.block = -1, in.match.scanflags = 0x08; }, "", ' ', 'Q'},
    {"unique ZIP record", [](FootnoteInput& in) { in.record.detail.flags_f = 0x01; }, "", ' ', 'Q'},
    {"military record", [](FootnoteInput& in) { in.record.detail.key[3] = 0xF2; }, "", 'Y', ' '},
    {"military ZIP Code", [](FootnoteInput& in) { in.match.ctlflags = 0x80; }, "", 'Y', ' '},
};

TEST(ResultFootnotes, EachRuleSetsItsLetter) {
  for (const FootnoteCase& c : kFootnoteCases) {
    SCOPED_TRACE(c.name);
    FootnoteInput in;
    // Each row gets a fresh base, so no letter or changed field carries over to the next one.
    PlainExactMatch(in);
    c.change(in);
    set_footnotes(&in.parsed, &in.match, &in.line, &in.record);
    EXPECT_EQ(Letters(in.match), c.letters);
    EXPECT_EQ(in.match.foot['Y' - 'A'], c.y);
    EXPECT_EQ(in.match.foot['Q' - 'A'], c.q);
  }
}

}  // namespace
}  // namespace zemmitt
