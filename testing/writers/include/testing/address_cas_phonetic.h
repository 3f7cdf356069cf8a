#pragma once
// The engine's phonetic key as the key function of written Address.cas files,
// so that the phonetic indexes and letter groups a test writes are the ones
// the engine looks up. Header only: include it from test programs that link
// the parsing library.

#include <string>
#include <string_view>

#include "datatypes/PhoneticKey.h"
#include "testing/address_cas.h"

namespace testkit {

inline char EnginePhoneticKey(std::string_view word) {
  return AddressMatching::DataTypes::CPhoneticKey(std::string(word)).GetKeyChar();
}

// Sets the description's key function to the engine's phonetic key.
inline AddressCas& UseEnginePhoneticKeys(AddressCas& cas) {
  cas.phoneticKey = EnginePhoneticKey;
  return cas;
}

}  // namespace testkit
