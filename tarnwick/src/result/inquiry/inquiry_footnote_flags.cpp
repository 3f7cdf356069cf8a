// The 32 footnote bytes of the inquiry block from a finished lookup: each
// letter a to z at its own place when its condition holds, blanks
// elsewhere (f0 to f5 stay blank).
#include <cstring>
#include <string_view>

#include "database/access/directory_accessors.h"
#include "lookup/address_lookup_interface.h"
#include "lookup/afbuf.h"
#include "lookup/lookup_result.h"
#include "result/inquiry/inquiry_field_copy.h"
#include "result/inquiry/inquiry_formatting.h"
#include "support/fixed_text.h"

namespace {
namespace footnote_flags {

using inquiry_fields::FieldText;

// Only these low six bits of recordTypeCode decide a match, so a code of 0x40 counts as unmatched
// although it is not zero.
constexpr std::int32_t kFootnoteTypeBits = 0x3F;
constexpr std::int32_t kTermNoDelivery = 53;
constexpr std::int32_t kTermDirectionalMismatch = 127;
constexpr std::int32_t kTermEarlyWarning = 128;
constexpr std::int32_t kPoBoxRecord = 48;
constexpr std::int32_t kZipLineType = 8;
constexpr int kNotFoundRetcc = 21;
// The value 22 is also a boundary: a retcc above it makes FootnoteFacts::above true, so 31 and 32
// pass while 21, 22 and the lower codes do not.
constexpr int kMultipleRetcc = 22;
constexpr std::size_t kZipDigits = 5;

// The letter's byte of the footnote block.
char& Letter(ZIP4_PARM& parm, char letter) { return reinterpret_cast<char*>(&parm.foot)[letter - 'A']; }

// A marked byte holds its own letter and an unmarked one a blank; Marked compares with the letter
// itself. The offset is taken from 'A', so these three helpers need a capital letter.
void Mark(ZIP4_PARM& parm, char letter) { Letter(parm, letter) = letter; }
void Unmark(ZIP4_PARM& parm, char letter) { Letter(parm, letter) = ' '; }
bool Marked(ZIP4_PARM& parm, char letter) { return Letter(parm, letter) == letter; }

// The number of the leading digits of the first five characters.
std::int32_t LeadingZip(std::string_view text) {
  // Stops at the first character that is not a digit: "12345-6789" gives 12345, "123A5" gives 123,
  // and an empty text gives 0, which the conditions below take as no input ZIP.
  std::int32_t value = 0;
  for (std::size_t i = 0; i < text.size() && i < kZipDigits && text[i] >= '0' && text[i] <= '9'; ++i) {
    value = value * 10 + (text[i] - '0');
  }
  return value;
}

// Values worked out once in FormatFootnoteFlagsOf and shared by the Mark methods. The two
// references tie it to the caller's result and city record, so it must not outlive them.
struct FootnoteFacts {
  const LookupResult& r;
  const RecordLocator& matchedCity;
  int retcc = 0;
  bool nineDigit = false;
  // Comes from the record type, while above comes from the retcc in the block; the two can differ,
  // which is why several letters test both.
  bool matched = false;
  std::int32_t zip = 0;
  std::int32_t inputZip = 0;
  bool above = false;  // retcc above 22: a match
};

// Must run before MarkMatchKinds, which may take back the H set here. The T condition reads ppnum
// from the block, so the parsed number has to be there already.
void MarkZipAndCandidates(ZIP4_PARM& parm, const FootnoteFacts& f) {
  const LookupResult& r = f.r;
  const ResultFootnoteConditions& c = r.footnoteConditions;
  const bool noPrimary = FixedText(r.primaryNumber).empty();
  const bool nonDeliverable = r.terminationCode == kTermNoDelivery || r.nonDeliverable != 0;
  // Both ZIP Codes must be known and differ: 12345 given and 12346 assigned marks A, while a
  // missing one is 0 and marks nothing.
  if (!f.nineDigit && f.inputZip != 0 && f.zip != 0 && f.zip != f.inputZip &&
      r.cityFlags[LookupResult::kNoZipCorrectedFootnote] == 0) {
    Mark(parm, 'A');
  }
  if (!f.nineDigit && r.pipeline.cityStateZipInvalid != 0 && f.retcc <= kMultipleRetcc) Mark(parm, 'C');
  if (nonDeliverable && f.above && f.matched) Mark(parm, 'D');
  if (!f.nineDigit && f.retcc == kMultipleRetcc && noPrimary) Mark(parm, 'E');
  if (f.retcc == kNotFoundRetcc && r.terminationCode != kTermEarlyWarning) Mark(parm, 'F');
  if (f.matched && f.above && r.nineDigit.firmLineUsed != 0 && (r.recordTypeLetter == 'F' || r.recordTypeLetter == 'H')) {
    Mark(parm, 'G');
  }
  if (f.above && r.SecondaryMissingOnKind()) Mark(parm, 'H');
  if (!f.nineDigit && f.retcc == kMultipleRetcc && (noPrimary || c.componentChangeFlag != 0)) Mark(parm, 'I');
  const bool anyPrimary = !noPrimary || !FieldText(parm.ppnum).empty();
  if (!f.nineDigit && f.retcc == kMultipleRetcc && r.magnetStreet != 0 &&
      anyPrimary) {
    Mark(parm, 'T');
  }
}

void MarkAddressChanges(ZIP4_PARM& parm, const FootnoteFacts& f) {
  const LookupResult& r = f.r;
  const ResultFootnoteConditions& c = r.footnoteConditions;
  // Unlike the dual address beside it, a record of type 48 with secondary text gets J and N
  // whatever the retcc is.
  const bool boxWithText =
      (r.recordTypeCode & kFootnoteTypeBits) == kPoBoxRecord && !FixedText(r.parsed.parsedSecondaryText).empty();
  if ((r.dualAddress != 0 && f.above) || boxWithText) {
    Mark(parm, 'J');
    Mark(parm, 'N');
  }
  if (!f.nineDigit && (r.terminationCode == kTermDirectionalMismatch || c.footnoteKFlag != 0)) Mark(parm, 'K');
  if (!f.nineDigit && r.GetSuppressFootnoteL() == 0 && c.componentChangeFlag != 0 && f.above) Mark(parm, 'L');
  if (f.above && r.noStreetChangeFootnote == 0 && r.statusBytes[LookupResult::kStreetNameChanged] != 0) {
    Mark(parm, 'M');
  }
  // M rules out the search for N below, but an N that was set together with J above stays.
  if (Marked(parm, 'M') || !f.above || !f.matched) return;
  const std::string_view delivery = FixedText(r.deliveryLine);
  const std::string_view line1 = FieldText(parm.iadl1);
  // An added sign is looked for with its blanks, a dropped one as a bare '#'. Input "12 OAK ST #4"
  // with the delivery line "12 OAK ST # 4" therefore counts as added, and with "12 OAK ST 4" as
  // dropped.
  const bool signAdded = delivery.find(" # ") != std::string_view::npos && line1.find(" # ") == std::string_view::npos;
  const bool signDropped = delivery.find('#') == std::string_view::npos && line1.find('#') != std::string_view::npos;
  if (r.ComponentsDiffer() || c.unitChanged != 0 || r.dualAddress != 0 || c.secondAddressFlag != 0 || signAdded ||
      signDropped || r.hasTwoPoundSigns != 0) {
    Mark(parm, 'N');
  }
}

void MarkMatchKinds(ZIP4_PARM& parm, const FootnoteFacts& f) {
  const LookupResult& r = f.r;
  if (f.retcc == kMultipleRetcc || r.nineDigit.highriseWithoutUnit != 0) Mark(parm, 'O');
  // An integer field that holds a character code, hence the comparison with letters.
  const std::int32_t better = r.aliasTypeCode;
  if (f.above && (better == 'O' || better == 'A')) Mark(parm, 'P');
  if (r.uniqueZip != 0 && f.above) Mark(parm, 'Q');
  if (r.terminationCode == kTermEarlyWarning && f.retcc <= kMultipleRetcc) Mark(parm, 'R');
  // S and H exclude each other and S wins, so this has to come after the step that sets H.
  if (f.above &&
      (r.SecondaryMatchedOnKind() || r.footnoteSFlag != 0 || r.statusBytes[LookupResult::kBaseAlternateFlag] != 0)) {
    Mark(parm, 'S');
    Unmark(parm, 'H');
  }
}

// U: the ZIP's city was not the one given; V: the city or state was
// changed; B: the city was corrected.
void MarkLastLine(ZIP4_PARM& parm, const FootnoteFacts& f) {
  const LookupResult& r = f.r;
  const ResultFootnoteConditions& c = r.footnoteConditions;
  const std::string_view parsedState = FixedText(r.parsed.parsedName32);
  const std::string_view parsedCity = FixedText(r.parsed.parsedCity);
  const bool zipGiven = !FixedText(r.inputZip).empty();
  // V is chosen first: a state other than the result's, or no city given, is enough. The ZIP's
  // city is looked up just when the state agrees, a city and a ZIP were given and the city came
  // from a record.
  if (f.matched && f.above && c.cityResolveFailed == 0) {
    if (parsedState != FixedText(r.stateName) || parsedCity.empty()) {
      Mark(parm, 'V');
    } else if (zipGiven && c.cityFromRecord != 0) {
      if (DirectoryImageAccessors::ZipHasCity(f.matchedCity.CityEntry(), f.matchedCity.StateIndex(), f.zip) <= 0) {
        Mark(parm, 'V');
      } else if (c.zipCityMarked == 0) {
        Mark(parm, 'U');
        Unmark(parm, 'B');
      }
    }
    // Not an alternative to the branches above: without a given ZIP, a V set there for a differing
    // state can stand beside this U.
    if (!zipGiven && c.zipCityMarked == 0 && c.cityFromRecord != 0) {
      Mark(parm, 'U');
      Unmark(parm, 'B');
    }
  }
  // The city already written to the block is compared here, so dctya must be filled first. B is a
  // fallback for an address that got neither U nor V.
  const std::string_view city = FieldText(parm.dctya);
  if (!Marked(parm, 'U') && !Marked(parm, 'V') && f.above && !city.empty() &&
      (c.cityCorrected != 0 || (c.cityFromRecord == 0 && !parsedCity.empty() && parsedCity != city))) {
    Mark(parm, 'B');
  }
  // A last chance for V when the given and the assigned ZIP differ. It replaces a B that the step
  // above may just have set for a corrected city; a U ends the method before that.
  if (!f.matched || Marked(parm, 'U') || !f.above) return;
  const bool inputCity = !parsedState.empty() && !parsedCity.empty() && c.inputCityKept == 0;
  const bool zipCity = zipGiven && r.cityFlags[LookupResult::kCityNameValue] != 1;
  if ((inputCity || zipCity) && f.inputZip != 0 && f.zip != 0 && f.zip != f.inputZip && c.cityFromRecord != 0) {
    Mark(parm, 'V');
    Unmark(parm, 'B');
  }
}

void MarkLastFootnotes(ZIP4_PARM& parm, const FootnoteFacts& f) {
  const LookupResult& r = f.r;
  const ResultFootnoteConditions& c = r.footnoteConditions;
  if ((c.footnoteXFlagA != 0 || c.footnoteXFlagB != 0) && f.above && f.matched) Mark(parm, 'X');
  if ((r.GetDpvFootnoteFlag("F1") != 0 || r.recordKind == kZipLineType) && f.above) Mark(parm, 'Y');
  if (r.zipMoveMark != 0 && f.above) Mark(parm, 'Z');
}

}  // namespace footnote_flags
}  // namespace

// Reads retcc, dctya, ppnum and iadl1 back from the block, so FormatMainFields and
// FormatParsedComponents have to fill it first. All bytes are blanked before any letter is marked,
// so nothing remains from an earlier answer.
int FormatFootnoteFlagsOf(ZIP4_PARM& parm, const LookupResult& result, const RecordLocator& matchedCity) {
  std::memset(&parm.foot, ' ', sizeof parm.foot);
  footnote_flags::FootnoteFacts f{result, matchedCity};
  f.retcc = parm.retcc;
  f.nineDigit = result.GetNineDigitMatch() != 0;
  f.matched = (result.recordTypeCode & footnote_flags::kFootnoteTypeBits) != 0;
  f.zip = result.assignedCodes.zip;
  f.inputZip = footnote_flags::LeadingZip(FixedText(result.inputZip));
  f.above = f.retcc > footnote_flags::kMultipleRetcc;
  footnote_flags::MarkZipAndCandidates(parm, f);
  footnote_flags::MarkAddressChanges(parm, f);
  footnote_flags::MarkMatchKinds(parm, f);
  // A nine-digit match skips this step, which leaves U, V and B blank.
  if (!f.nineDigit) footnote_flags::MarkLastLine(parm, f);
  footnote_flags::MarkLastFootnotes(parm, f);
  return 1;
}

int FormatFootnoteFlags(ZIP4_PARM& parm, vqm::AddressLookupInterface& lookup, const LookupResult& result) {
  return FormatFootnoteFlagsOf(parm, result, lookup.Afbuf().result_city);
}
