// The footnote letters of a result.
#include "result/result_footnotes.h"

#include <cstring>

#include "data/military.h"

namespace zemmitt {
namespace {

constexpr std::uint8_t kFootHaveZip = 0x08;
constexpr std::uint8_t kFootHaveSecondary = 0x20;
constexpr std::uint8_t kFootNotesBoxWord = 0x20;
constexpr std::uint8_t kFootMagnetStreet = 0x04;      // flags6
constexpr std::uint8_t kFootUniqueZipRecord = 0x01;   // flags6
constexpr std::uint8_t kFootSecondaryRange = 0x20;    // flags3
constexpr std::uint8_t kFootTwoLineRecord = 0x80;     // flags3
constexpr std::uint8_t kFootOwnAddon = 0x08;          // flags4, flags5
constexpr std::uint16_t kFootSecondaryMatched = 0x40;
constexpr std::uint8_t kFootScanStreetAmbiguous = 0x01;
constexpr std::uint8_t kFootScanEvalAddon = 0x04;
constexpr std::uint8_t kFootScanCityDefault = 0x08;

// The letter is used directly as an index, so it must lie between 'A' and 'Z'.
void SetFoot(char* foot, char letter) { foot[footnote_slot(letter)] = letter; }

bool FootMadeUp(const ADDR_DETAIL& d) { return d.block == -1; }

void UnmatchedFootnotes(MATCH_CTX* m, const ADDR_DETAIL& d) {
  // Tested before the result code, so 'C' stands alone whatever that code is.
  if (m->nfinance == 0) {
    SetFoot(m->foot, 'C');
    return;
  }
  if (m->retcc != RESULT_MULTIPLE) {
    SetFoot(m->foot, 'F');
    return;
  }
  // Only a multiple response gets this far. 'I' is set in any case, and the four letters below are
  // added independently of each other.
  SetFoot(m->foot, 'I');
  if ((d.flags_f & kFootMagnetStreet) != 0) SetFoot(m->foot, 'T');
  if ((m->scanflags & kFootScanStreetAmbiguous) != 0) SetFoot(m->foot, 'K');
  if (m->respkind > 0) SetFoot(m->foot, 'E');
  if ((m->scanflags & kFootScanEvalAddon) != 0) SetFoot(m->foot, 'O');
}

// A built line counts as unchanged if it equals either input line, whichever of the two it came
// from. The comparison is exact, including case and blanks.
bool LineIsOneOf(const char* line, const PARSED_ADDR* p) {
  return std::strcmp(line, p->adl2) == 0 || std::strcmp(line, p->adl1) == 0;
}

void SecondaryFootnotes(const PARSED_ADDR* p, MATCH_CTX* m, const CANDIDATE_REC* rec) {
  const ADDR_DETAIL& d = rec->detail;
  const bool streetish = d.rec_type_bits == REC_STREET || d.rec_type_bits == REC_HIGH_RISE;
  if (m->retcc == RESULT_EXACT && streetish && (d.flags_c & kFootSecondaryRange) != 0) {
    if ((rec->wfull.flags & kFootSecondaryMatched) != 0) SetFoot(m->foot, 'S');
    // 'H' needs the number to be missing on both sides: none in the input and none taken into the
    // result.
    if ((p->have & kFootHaveSecondary) == 0 && rec->msnum[0] == '\0') SetFoot(m->foot, 'H');
  }
  if (m->retcc == RESULT_DEFAULT) {
    // The input bit that counts as a secondary number depends on the record: the ordinary one for
    // non-military street and high-rise records, another for the rest. A default match thus gets
    // either 'S' or 'H'.
    const std::uint8_t needed = streetish && is_military_code(d.key[3]) == 0 ? 0x20 : 0x80;
    SetFoot(m->foot, (p->have & needed) != 0 ? 'S' : 'H');
    if ((m->scanflags & kFootScanEvalAddon) != 0) SetFoot(m->foot, 'O');
  }
}

}  // namespace

void set_footnotes(const PARSED_ADDR* parsed, MATCH_CTX* match, const LINE_REC* line, const CANDIDATE_REC* record) {
  const ADDR_DETAIL& d = record->detail;
  // Results below an exact match take only the letters of UnmatchedFootnotes; the 'Y' and 'Q'
  // bytes are not written for them.
  if (match->retcc < RESULT_EXACT) {
    UnmatchedFootnotes(match, d);
    return;
  }
  char* foot = match->foot;
  // A letter is set only when exactly one of the three bits is on; a combination such as 0x0C
  // matches no case.
  switch (match->ctlflags & 0x1C) {
    case 0x04: SetFoot(foot, 'B'); break;
    case 0x08: SetFoot(foot, 'U'); break;
    case 0x10: SetFoot(foot, 'V'); break;
    default: break;
  }
  if ((parsed->have & kFootHaveZip) != 0 && std::strncmp(d.zip_code, parsed->zip, 5) != 0) SetFoot(foot, 'A');
  if (d.addon_high == ADDON_NONE) SetFoot(foot, 'D');
  SecondaryFootnotes(parsed, match, record);
  if ((parsed->notes & kFootNotesBoxWord) != 0) SetFoot(foot, 'J');
  const bool penalized = record->wstreet.penalty != 0;
  const bool weak = record->wstreet.weight < 100;
  if (penalized) SetFoot(foot, 'L');
  if (weak) SetFoot(foot, 'M');
  // 'N' reports a changed line only when the street matched in full; otherwise 'L' or 'M' already
  // tells of the difference.
  if (!penalized && !weak) {
    bool changed = !LineIsOneOf(line->line1, parsed);
    if ((d.flags_c & kFootTwoLineRecord) != 0) changed = changed || !LineIsOneOf(line->line2, parsed);
    if (changed) SetFoot(foot, 'N');
  }
  if (((d.flags_d | d.flags_e) & kFootOwnAddon) != 0) SetFoot(foot, 'P');
  if ((match->ctlflags & 0x20) != 0 && FootMadeUp(d)) SetFoot(foot, 'W');
  if ((match->ctlflags & 0x40) != 0 && FootMadeUp(d)) {
    SetFoot(foot, 'X');
    // Takes the 'X' just set back again for a street record found with the city default; a zero
    // byte means the letter is not set.
    if ((match->scanflags & kFootScanCityDefault) != 0 && d.rec_type_bits == REC_STREET) foot[footnote_slot('X')] = 0;
  }
  // These two bytes are assigned in both cases, unlike the other letters, so a value from before
  // is replaced by the letter or a blank.
  foot[footnote_slot('Y')] = (is_military_code(d.key[3]) != 0 || (match->ctlflags & 0x80) != 0) ? 'Y' : ' ';
  foot[footnote_slot('Q')] = ((d.flags_f & kFootUniqueZipRecord) != 0 || (match->ctlflags & 0x40) != 0) ? 'Q' : ' ';
}

}  // namespace zemmitt
