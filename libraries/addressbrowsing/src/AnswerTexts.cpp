// The texts a browse answer shows and the tests of typed numbers against its ranges.

#include "addressbrowsing/BrowsingOutput.h"
#include "datatypes/AddressRange.h"
#include "generalcode/StringUtilities.h"

namespace AddressBrowsing {

namespace {

using AddressMatching::DataTypes::CAddressNumber;
using AddressMatching::DataTypes::CAddressRange;
using AddressMatching::DataTypes::CNumberMatch;

// Record types treated apart: only the box and the route have a line layout of their own, and only
// general delivery skips the primary range test.
constexpr int kGeneralDelivery = 1;
constexpr int kPostOfficeBox = 3;
constexpr int kRuralRoute = 4;

CString JoinWords(std::initializer_list<CString> words) {
  CString text;
  for (const CString& w : words) GeneralCode::AppendWordWithSpace(text, w);
  return text;
}

// The range from low to high (low alone when high has no section).
CAddressRange MakeRange(const CString& low, const CString& high, int parity) {
  CAddressRange range;
  range.low.Parse(low.str());
  CAddressNumber upper;
  upper.Parse(high.str());
  // A missing high end makes a range of one number: low 100 with an empty high gives 100 to 100.
  // The result no longer tells that high was missing, so PrimaryInRange asks the text again.
  range.high = upper.GetSectionCount() > 0 ? upper : range.low;
  range.oddEvenCode = parity;
  return range;
}

bool HasSection(const CString& text) {
  CAddressNumber n;
  n.Parse(text.str());
  return n.GetSectionCount() > 0;
}

bool RangeMatches(const CAddressRange& range, const CString& text) {
  CAddressNumber n;
  n.Parse(text.str());
  CNumberMatch match;
  return range.MatchNumber(n, match);
}

}  // namespace

CString CAddressBrowsingAnswer::GetZipPlus4Label() {
  // Built on the first call and kept, so ZipCode and AddOn must be set before it; later changes to
  // them do not show while the kept label is not empty.
  if (m_zipPlus4Label.IsEmpty()) m_zipPlus4Label = CString(ZipCode) + "-" + CString(AddOn);
  return m_zipPlus4Label;
}

// m_matchMark decides how much is shown: below 1 no number, from 1 up the given primary or else
// the low end of the range, and at exactly 1 the unit as well. With mark 2, an empty primary and a
// low of 100, the line carries 100 and no unit.
CString CAddressBrowsingAnswer::GetDeliveryLine(const CString& primary, const CString& secondary) const {
  CString number;
  if (m_matchMark >= 1) number = primary.IsEmpty() ? m_primaryLow : primary;
  CString line;
  if (m_recordType == kPostOfficeBox) {
    line = JoinWords({StreetName, number});
  } else if (m_recordType == kRuralRoute) {
    line = JoinWords({StreetName, "Box", number});
  } else {
    line = JoinWords({number, PreDirectional, StreetName, Suffix, PostDirectional});
  }
  if (m_matchMark == 1) {
    GeneralCode::AppendWordWithSpace(line, UnitDesignator);
    GeneralCode::AppendWordWithSpace(line, secondary.IsEmpty() ? m_secondaryLow : secondary);
  }
  return line;
}

CString CAddressBrowsingAnswer::GetLastLine() {
  CString line(City);
  line += ", ";
  GeneralCode::AppendWordWithSpace(line, State);
  GeneralCode::AppendWordWithSpace(line, m_matchMark <= 0 ? CString(ZipCode) : GetZipPlus4Label());
  return line;
}

CString CAddressBrowsingAnswer::GetResultText(const CString& primary, const CString& secondary) {
  return GetDeliveryLine(primary, secondary) + "\r\n" + GetLastLine();
}

void CAddressBrowsingAnswer::ApplyNumbers(const CString& primary, const CString& secondary) {
  bool single = false;
  // A typed number outside the range leaves both lines as they were; the secondary number is not
  // tested here.
  if (!PrimaryInRange(m_typedPrimary, single)) return;
  AddressLine1 = GetDeliveryLine(primary, secondary).str();
  LastLine = GetLastLine().str();
}

CString CAddressBrowsingAnswer::GetCityState() const {
  CString text(City);  // kept as it is, leading blanks too
  GeneralCode::AppendWordWithSpace(text, State);
  return text;
}

CString CAddressBrowsingAnswer::GetStreetLine() {
  if (m_streetLine.IsEmpty()) m_streetLine = JoinWords({PreDirectional, StreetName, Suffix, PostDirectional, Business});
  return m_streetLine;
}

CString CAddressBrowsingAnswer::GetStreetNameLine() {
  if (m_streetNameLine.IsEmpty()) m_streetNameLine = JoinWords({StreetName, Suffix, PostDirectional});
  return m_streetNameLine;
}

bool CAddressBrowsingAnswer::PrimaryInRange(const CString& number, bool& single) const {
  if (m_recordType == kGeneralDelivery) return true;
  // General delivery returns before this reset, so the caller must give single a start value.
  single = false;
  const CAddressRange range = MakeRange(m_primaryLow, m_primaryHigh, m_primaryParity);
  if (range.low.GetSectionCount() == 0 && range.high.GetSectionCount() == 0) return true;
  if (!RangeMatches(range, number)) return false;
  // Set only when a match was made on a range without a high end: low 100 with an empty high sets
  // it, low 100 with high 100 does not.
  single = !HasSection(m_primaryHigh);
  return true;
}

bool CAddressBrowsingAnswer::SecondaryInRange(const CString& number) const {
  if (m_primaryLow.IsEmpty()) return true;
  const CAddressRange range = MakeRange(m_secondaryLow, m_secondaryHigh, m_secondaryParity);
  // Without a unit range, only a text that holds no number section fits.
  if (range.low.GetSectionCount() == 0 && range.high.GetSectionCount() == 0) return !HasSection(number);
  return RangeMatches(range, number);
}

bool CAddressBrowsingAnswer::IsSameStreet(const CAddressBrowsingAnswer* other) const {
  // ZipCode and the number ranges are left out, so two ranges of one street count as the same
  // street.
  return other != nullptr && StreetName == other->StreetName && PreDirectional == other->PreDirectional &&
         Suffix == other->Suffix && PostDirectional == other->PostDirectional && State == other->State &&
         City == other->City;
}

void CAddressBrowsingAnswer::SplitZipPlus4(const CString& text) {
  CString zip = text;
  const int dash = zip.Find('-');
  if (!zip.IsEmpty() && dash >= 0) {
    // The first dash splits the text: 12345-6789 gives AddOn 6789 and ZipCode 12345. AddOn is
    // taken before zip is cut down, and keeps its old value when there is no dash.
    AddOn = zip.Mid(dash + 1).str();
    zip = zip.Left(dash);
  }
  ZipCode = zip.str();
}

}  // namespace AddressBrowsing
