// Host bytes in the five name fields of a batch record through the name
// parser: tokenized over the built word map, re-cased in every mode and
// written back. Nothing may crash or read outside a text; casing keeps the
// tokens and their keys; upper and lower case equal the written-back text
// upper- or lower-cased as a whole; no token is empty; the written-back text
// grows at most by the rewrites of joint salutations.
//
// The input is four length bytes and then the field bytes: the first four
// fields take as many bytes as their length byte says (as far as there are
// bytes), the suffix takes the rest.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "nameparsing/NameParsingModule.h"
#include "platform/text.h"

namespace {

namespace NP = NameParsingModule;

constexpr std::size_t kNameFuzzMaxInput = 1 << 16;

const NP::CNameParsingModule& NameFuzzModule() {
  static NP::CNameParsingModule* module = [] {
    auto* built = new NP::CNameParsingModule();
    if (built->Initialize(0) != 0) std::abort();
    return built;
  }();
  return *module;
}

std::vector<std::string> SplitNameFuzzFields(const std::uint8_t* data, std::size_t size) {
  std::vector<std::string> fields(5);
  if (size < 4) {
    fields[1].assign(reinterpret_cast<const char*>(data), size);
    return fields;
  }
  std::size_t at = 4;
  for (std::size_t i = 0; i < 4; ++i) {
    const std::size_t length = std::min<std::size_t>(data[i], size - at);
    fields[i].assign(reinterpret_cast<const char*>(data + at), length);
    at += length;
  }
  fields[4].assign(reinterpret_cast<const char*>(data + at), size - at);
  return fields;
}

std::string WrittenBack(const NP::CIntermediateName& tokens) {
  NP::CParsedName name;
  name.AssignFromIntermediate(tokens);
  return name.GetSalutationText() + '\x1F' + name.GetFirstName() + '\x1F' + name.GetMiddleName() + '\x1F' +
         name.GetLastName() + '\x1F' + name.GetSuffixText();
}

std::vector<std::string> AllKeys(const NP::CIntermediateName& tokens) {
  std::vector<std::string> keys;
  for (const NP::CNameTokenList* list :
       {&tokens.Salutation(), &tokens.First(), &tokens.Middle(), &tokens.Last(), &tokens.Suffix()}) {
    for (const NP::CNameToken& token : list->Tokens()) {
      if (token.Text().empty()) std::abort();
      keys.push_back(token.Key());
    }
  }
  return keys;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size > kNameFuzzMaxInput) return 0;
  const std::vector<std::string> fields = SplitNameFuzzFields(data, size);
  NP::CParsedName name;
  name.AddSalutation(fields[0]);
  name.SetFirstName(fields[1]);
  name.SetMiddleName(fields[2]);
  name.SetLastName(fields[3]);
  name.AddSuffix(fields[4]);
  NP::CIntermediateName written;
  NameFuzzModule().ParseName(name, NP::CNameParseOptions(2, 2, true, false, 1), written);
  const std::string asWritten = WrittenBack(written);
  const std::vector<std::string> keys = AllKeys(written);
  // "MRMRS" (5 bytes) becomes "Mr and Mrs " (11): no rewrite more than
  // triples its text, and joining adds one blank per token at most.
  if (asWritten.size() > 4 * size + 8) std::abort();

  for (int mode : {NP::NameCase::Upper, NP::NameCase::Lower, NP::NameCase::Proper, 7}) {
    NP::CIntermediateName cased = written;
    cased.ApplyCase(mode);
    if (AllKeys(cased) != keys) std::abort();
    const std::string text = WrittenBack(cased);
    if (mode == NP::NameCase::Upper && text != platform::ToUpperAscii(asWritten)) std::abort();
    if (mode == NP::NameCase::Lower && text != platform::ToLowerAscii(asWritten)) std::abort();
    if (mode == 7 && text != asWritten) std::abort();
  }
  return 0;
}
