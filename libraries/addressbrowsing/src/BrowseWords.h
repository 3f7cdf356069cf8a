#pragma once
// The texts the browse items take from the process-wide semantic string
// table: names from key lists and word forms. Empty while no table is
// loaded.

#include <cstdint>

#include "datafiles/NormStringKey.h"
#include "platform/cstring.h"

namespace AddressBrowsing {

// The word format of sort texts: the plain abbreviation.
constexpr int kPlainWordFormat = 0;
// The casing kind of the state-name field.
constexpr int kStateNameCasing = 1;

platform::CString KeyListText(const AddressMatching::DataFiles::CNormStringKeyList& keys);
platform::CString WordForm(std::int32_t id, int form);
// The input as the semantic string table classifies a lone word.
std::uint32_t WordClassBits(const platform::CString& word);

}  // namespace AddressBrowsing
