#pragma once
// A looked-up record as one line of text: every field, texts in brackets,
// so that two lookups compare as texts.

#include <memory>
#include <string>

#include "moravex/IKvReverse9List.h"

namespace moravextest {

inline std::string TextOf(std::unique_ptr<IKvString> text) { return text ? text->GetString() : "<null>"; }

inline std::string Padded(std::string text, std::size_t width) {
  text.resize(width, ' ');
  return text;
}

// Every field of a record as "name=value" lines, texts in brackets.
inline std::string Describe(IKvReverse9Info& r) {
  auto t = [](std::unique_ptr<IKvString> s) { return "[" + TextOf(std::move(s)) + "]"; };
  return "type=" + std::string(1, r.GetRecordType()) + " code=" + std::to_string(r.GetRecordTypeCode()) +
         " pre=" + t(r.GetPreDirectional()) + " plow=" + t(r.GetPrimaryLow()) + " phigh=" + t(r.GetPrimaryHigh()) +
         " poe=" + std::string(1, r.GetPrimaryOddEven()) + " unit=" + t(r.GetUnitDesignator()) +
         " slow=" + t(r.GetSecondaryLow()) + " shigh=" + t(r.GetSecondaryHigh()) +
         " soe=" + std::string(1, r.GetSecondaryOddEven()) + " street=" + t(r.GetStreetName()) +
         " post=" + t(r.GetPostDirectional()) + " suffix=" + t(r.GetSuffix()) + " route=" + t(r.GetCarrierRoute()) +
         " lln=" + t(r.GetLastLineNumber()) + " addon=" + std::to_string(r.GetAddonLow()) + "-" +
         std::to_string(r.GetAddonHigh()) + " city=" + t(r.GetCity()) + " state=" + t(r.GetState()) +
         " urb=" + t(r.GetUrbanization());
}

}  // namespace moravextest
