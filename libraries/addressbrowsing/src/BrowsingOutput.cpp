/*
 * Holds the fields a browse adds to a matching result and derives a component key and a browse
 * level from them. An answer is such an output plus a serial number drawn from one process-wide
 * atomic counter. Copying an answer draws a new number too, so the copy counts as a row of its
 * own.
 */
#include "addressbrowsing/BrowsingOutput.h"

#include <atomic>

#include "matchinglogic/RecordTypeCodes.h"

namespace AddressBrowsing {

namespace {

// Serial numbers up to 11 are left for rows the dialog makes itself.
std::atomic<int> lastAnswerSerial{11};

// fetch_add returns the value before the step, hence the + 1: the first answer gets 12.
int NextAnswerSerial() { return lastAnswerSerial.fetch_add(1) + 1; }

}  // namespace

void CBrowsingOutput::Clear() {
  m_primaryLow.Empty();
  m_primaryHigh.Empty();
  m_secondaryLow.Empty();
  m_secondaryHigh.Empty();
  m_primaryParity = kNoRange;
  m_secondaryParity = kNoRange;
  m_recordType = kNoRecordType;
  m_cityCode = 0;
  m_cityFlag = false;
  m_zipAgreement = ZipAgreement::NotCompared;
  m_financeNumber.Empty();
  CMatchingOutput::Clear();
}

std::string CBrowsingOutput::GetComponentKey(std::string_view separator) const {
  const std::string components = CMatchingOutput::GetComponentKey(separator);
  CString text;
  // The tilde is a placeholder: with separator "|", a primary range 1 to 9 and no secondary range,
  // the key starts "p:1-9|s:-|".
  text.Format("p:%s-%s~s:%s-%s~%s", m_primaryLow.GetString(), m_primaryHigh.GetString(), m_secondaryLow.GetString(),
              m_secondaryHigh.GetString(), components.c_str());
  text.Replace("~", std::string(separator).c_str());
  return text.str();
}

// The deepest filled field decides, so the tests must run from record type up to city.
int CBrowsingOutput::GetBrowseLevel() const {
  if (m_recordType != kNoRecordType) return 8;
  if (!StreetName.empty()) return 4;
  if (!City.empty()) return 2;
  return 1;
}

void CBrowsingOutput::SetRecordType(const char* letter) {
  m_recordType = AddressMatching::MatchingLogic::RecordTypeFromLetter(letter != nullptr ? letter : "");
}

void CBrowsingOutput::SetPrimaryRange(const char* low, const char* high) {
  m_primaryLow = low;
  m_primaryHigh = high;
}

void CBrowsingOutput::SetSecondaryRange(const char* low, const char* high) {
  m_secondaryLow = low;
  m_secondaryHigh = high;
}

CAddressBrowsingAnswer::CAddressBrowsingAnswer() : m_serial(NextAnswerSerial()) {}

// Members are copied by hand, so a new member must be added here or copies lose it.
CAddressBrowsingAnswer::CAddressBrowsingAnswer(const CAddressBrowsingAnswer& other)
    : CBrowsingOutput(other),
      m_matchMark(other.m_matchMark),
      m_stateText(other.m_stateText),
      m_typedPrimary(other.m_typedPrimary),
      m_typedSecondary(other.m_typedSecondary),
      m_zipPlus4Label(other.m_zipPlus4Label),
      m_streetLine(other.m_streetLine),
      m_streetNameLine(other.m_streetNameLine) {
  m_serial = NextAnswerSerial();
}

}  // namespace AddressBrowsing
