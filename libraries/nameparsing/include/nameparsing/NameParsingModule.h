#pragma once
// The name-parsing module a batch task holds: it owns the word map, builds
// it once and normalises the five name parts of each record with it.

#include <optional>

#include "nameparsing/NameToken.h"
#include "nameparsing/NameWordInfoMap.h"
#include "nameparsing/ParsedName.h"

namespace NameParsingModule {

class CNameParsingModule {
 public:
  CNameParsingModule() = default;
  CNameParsingModule(const CNameParsingModule&) = delete;
  CNameParsingModule& operator=(const CNameParsingModule&) = delete;
  virtual ~CNameParsingModule() = default;

  // Builds the word map; 0 on success.
  int Initialize(int option);
  // Tokenizes the five parts of the name into result.
  void ParseName(const CParsedName& name, CNameParseOptions options, CIntermediateName& result) const;

  bool IsInitialized() const { return isInitialized_; }
  const CNameWordInfoMap& WordMap() const { return map_; }

 private:
  CNameWordInfoMap map_;
  bool isInitialized_ = false;
};

// A batch record's normalisation of name in place: parsed with the options
// the batch passes, cased by casingMode when one is given, written back.
void NormaliseName(const CNameParsingModule& module, CParsedName& name, std::optional<int> casingMode);

}  // namespace NameParsingModule
