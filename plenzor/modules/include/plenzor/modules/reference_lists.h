#pragma once
// Reference data of the shared modules, present from load to unload: the
// table of written state names with its indexes, and the constant address
// vocabulary and text lists.

#include <bitset>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "plenzor/modules/string_list.h"

namespace plenzor::shared {

struct TStateInfo {
  std::string Code;  // at most two characters
  std::string Name;
};

struct TMultiWordRef {
  std::string Word;
  std::bitset<192> States;
};

// Built at load; empty before load and after unload.
const std::vector<TStateInfo>& StateInfos();
const std::vector<std::uint8_t>& StateSortIndex();
const std::vector<TMultiWordRef>& MultiWordRefs();
const TStringList& StateCodes();
void LoadStateNames();
void UnloadStateNames();

struct WordPair {
  const char* shortForm;
  const char* longForm;
};

// Lengths of an abbreviation pair: short, long, and long minus short.
struct PairLengths {
  int shortLength = 0;
  int longLength = 0;
  int difference = 0;
};

// The address vocabulary with the values derived from it at load.
struct AddressVocabulary {
  std::span<const WordPair> abbreviationPairs;
  std::span<const PairLengths> abbreviationLengths;
  std::span<const WordPair> namePlacePairs;
  std::span<const char* const> wordStrings;       // directions, street words, street types, "OF"
  int streetWordCount = 0;                         // words of wordStrings[1]
  int streetTypeCount = 0;                         // words of wordStrings[2]
  std::span<const char* const> stateCodeStrings;
  std::span<const char* const> floorWords;
  std::span<const char* const> unitWords;
  std::span<const char* const> unitsWithNumber;
  std::span<const char* const> unitsWithoutNumber;
};
// Empty spans and zero counts before load and after unload.
const AddressVocabulary& Vocabulary();
void LoadVocabulary();
void UnloadVocabulary();

// The constant text lists, each in its stored order.
struct TextLists {
  std::span<const char* const> engineNames, engineErrorCategories, resultTexts, inputTexts, footnoteTexts,
      recordTypes, returnTexts, dataPathNames, dpvFootnoteCodes, dpvFootnoteCodes2, dpvFileStems, hashErrors,
      mailCategories, fieldTypeNames, fieldTypeShortNames;
};
const TextLists& ConstantTexts();

}  // namespace plenzor::shared
