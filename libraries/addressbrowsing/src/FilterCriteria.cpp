/*
 * Decides by prefix whether a city name or ZIP text fits what was typed, comparing either letters
 * or phonetic codes. The codes of the typed texts are stored, so the update methods must run again
 * after a text changes.
 */
#include "addressbrowsing/FilterCriteria.h"

#include "parsing/PhoneticCodes.h"

namespace AddressBrowsing {

namespace {

// Every vowel sound written as the code A.
constexpr int kAllVowelsMode = 1;

}  // namespace

// Case counts here, and an empty prefix fits any text.
bool BeginsWith(const CString& text, const CString& prefix) {
  return text.GetLength() >= prefix.GetLength() && text.str().compare(0, prefix.str().size(), prefix.str()) == 0;
}

bool CFilterCriteria::MatchesCityName(const CString& name) const {
  if (m_cityText.IsEmpty()) return true;
  CString candidate = name;
  // Only the candidate is raised to upper case, so m_cityText must already be in upper case to
  // match.
  candidate.MakeUpper();
  if (m_soundsLike != 0) return BeginsWith(GetPhoneticCode(candidate), m_cityPhoneticCode);
  return BeginsWith(candidate, m_cityText);
}

bool CFilterCriteria::MatchesZip(const CString& zipText) const {
  return m_zipText.IsEmpty() || BeginsWith(zipText, m_zipText);
}

CString CFilterCriteria::GetPhoneticCode(const CString& text) const {
  // Without a module the code is empty.
  if (!m_module) return CString();
  return CString(AddressMatching::Parsing::BuildPhoneticCode(text.str(), kAllVowelsMode));
}

void CFilterCriteria::UpdateCityCode() {
  if (m_cityText.IsEmpty()) {
    m_cityPhoneticCode.Empty();
    return;
  }
  m_cityPhoneticCode = GetPhoneticCode(m_cityText);
}

void CFilterCriteria::UpdateStreetCode() {
  if (m_streetText.IsEmpty()) {
    m_streetPhoneticCode.Empty();
    return;
  }
  m_streetPhoneticCode = GetPhoneticCode(m_streetText);
  m_streetPhoneticCode.MakeUpper();
}

}  // namespace AddressBrowsing
