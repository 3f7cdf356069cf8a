#pragma once
// The browse output: one entry of a browse (a state, a city, a street, or a
// ZIP+4 range with its address ranges) as the matching output record and the
// fields a browse adds. The browse dialog keeps every entry it shows as an
// answer: a browse output with a serial number, a match mark and display
// texts.
//
// Answer serial numbers come from one process-wide atomic counter whose
// first value is 12; 0 to 11 are left for rows the dialog makes itself.

#include <string>
#include <string_view>

#include "matchinglogic/MatchingOutput.h"
#include "platform/cstring.h"

namespace AddressBrowsing {

using CString = platform::CString;

// ZIP+4 record types: 0 F, 1 G, 2 H, 3 P, 4 R, 5 S.
constexpr int kNoRecordType = 6;
// Range parities: 0 both, 1 even, 2 odd.
constexpr int kNoRange = 3;
// Whether the entry's last line agrees with the searched ZIP Code.
namespace ZipAgreement {
constexpr int Differs = 0;
constexpr int Agrees = 1;
constexpr int NotCompared = 2;
}  // namespace ZipAgreement

class CBrowsingOutput : public AddressMatching::MatchingLogic::CMatchingOutput {
 public:
  CBrowsingOutput() { Clear(); }
  CBrowsingOutput(const CBrowsingOutput&) = default;
  CBrowsingOutput& operator=(const CBrowsingOutput&) = default;
  ~CBrowsingOutput() override = default;

  // The ranges, parities, record type, codes and finance number back to
  // none, then the matching output cleared; the last-line id, the state name
  // and the note stay.
  void Clear() override;
  // "p:low-high~s:low-high~" and the matching output's component key, every
  // '~' replaced by the separator.
  std::string GetComponentKey(std::string_view separator) const override;
  // 8 for a ZIP+4 range, 4 for a street, 2 for a city, 1 for a state.
  int GetBrowseLevel() const;
  void SetRecordType(const char* letter);
  void SetPrimaryRange(const char* low, const char* high);
  void SetSecondaryRange(const char* low, const char* high);

  int m_lastLineId = -1;
  CString m_stateName;
  // The firm of the resolved input after the firm casing.
  CString m_note;
  CString m_primaryLow;
  CString m_primaryHigh;
  int m_primaryParity = kNoRange;
  CString m_secondaryLow;
  CString m_secondaryHigh;
  int m_secondaryParity = kNoRange;
  int m_recordType = kNoRecordType;
  // The city's four-bit code and flag from its city-state record.
  int m_cityCode = 0;
  bool m_cityFlag = false;
  int m_zipAgreement = ZipAgreement::NotCompared;
  // The ZIP+4 record's finance number, six digits.
  CString m_financeNumber;
};

class CAddressBrowsingAnswer : public CBrowsingOutput {
 public:
  CAddressBrowsingAnswer();
  // Every field of the source, and a serial number of its own.
  CAddressBrowsingAnswer(const CAddressBrowsingAnswer& other);
  CAddressBrowsingAnswer& operator=(const CAddressBrowsingAnswer&) = delete;
  ~CAddressBrowsingAnswer() override = default;

  // ZIP Code, '-' and add-on (the '-' also without add-on); built once.
  CString GetZipPlus4Label();
  // The delivery line with the typed primary and secondary numbers: the
  // number only for a marked row (the typed one, else the range's low), the
  // unit only for a row marked 1; box and rural-route rows put the number
  // after the street name.
  CString GetDeliveryLine(const CString& primary, const CString& secondary) const;
  // "CITY, ST" and the ZIP Code, or for a marked row the ZIP+4 label.
  CString GetLastLine();
  // Delivery line, "\r\n", last line.
  CString GetResultText(const CString& primary, const CString& secondary);
  // When the stored typed primary fits the range: the output's first
  // delivery line and last line become those of the typed numbers.
  void ApplyNumbers(const CString& primary, const CString& secondary);
  CString GetCityState() const;
  // Directionals, street name, suffix and the firm; built once.
  CString GetStreetLine();
  // Street name, suffix, post-directional; built once.
  CString GetStreetNameLine();
  // Whether the number lies in the primary range (a row without range takes
  // any, a general-delivery row too); single tells whether it was a range of
  // one number.
  bool PrimaryInRange(const CString& number, bool& single) const;
  bool SecondaryInRange(const CString& number) const;
  // Same street name, directionals, suffix, state and city (case counts).
  bool IsSameStreet(const CAddressBrowsingAnswer* other) const;
  // "ZIP-ADDON" into ZIP Code and add-on; without '-' only the ZIP Code.
  void SplitZipPlus4(const CString& text);

  int m_serial;
  // 0 none; 1 or 2 when the row matches the searched address.
  int m_matchMark = 0;
  CString m_stateText;
  CString m_typedPrimary;
  CString m_typedSecondary;
  CString m_zipPlus4Label;
  CString m_streetLine;
  CString m_streetNameLine;
};

}  // namespace AddressBrowsing
