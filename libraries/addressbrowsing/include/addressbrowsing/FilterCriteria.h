#pragma once
// What the user typed that narrows the browse lists: a city text, a street
// text and a ZIP text, the phonetic codes of the two names, and three
// options. Names pass when they begin with the typed text (or, sounds-like,
// when their code begins with its code); never in the middle.

#include <memory>

#include "platform/cstring.h"

namespace AddressMatching::MatchingLogic {
class CMatchingModule;
}

namespace AddressBrowsing {

using CString = platform::CString;

class CFilterCriteria {
 public:
  CFilterCriteria() = default;
  virtual ~CFilterCriteria() = default;

  bool MatchesCityName(const CString& name) const;
  // The caller formats the ZIP Code ("%05d").
  bool MatchesZip(const CString& zipText) const;
  // The text's phonetic code with every vowel sound as A; empty without a
  // module.
  CString GetPhoneticCode(const CString& text) const;
  void UpdateCityCode();
  // The street code is kept in capitals, as the street code index stores it.
  void UpdateStreetCode();

  unsigned char m_takeFirstExact = 0;
  unsigned char m_useSecondTest = 0;
  unsigned char m_soundsLike = 0;
  CString m_cityText;
  CString m_cityPhoneticCode;
  CString m_streetText;
  CString m_streetPhoneticCode;
  CString m_zipText;
  std::shared_ptr<AddressMatching::MatchingLogic::CMatchingModule> m_module;
};

// Whether text begins with prefix, byte for byte; every text begins with
// the empty prefix.
bool BeginsWith(const CString& text, const CString& prefix);

}  // namespace AddressBrowsing
