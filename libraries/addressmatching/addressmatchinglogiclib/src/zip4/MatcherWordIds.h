#pragma once
// Semantic ids and word forms the ZIP+4 candidate matcher writes.

#include <cstdint>

namespace AddressMatching::MatchingLogic::MatcherWords {

constexpr std::int32_t kPoBoxId = 1994;
constexpr std::int32_t kRuralRouteId = 2181;
constexpr std::int32_t kHighwayContractId = 1336;
// BOX: never dotted, always cased.
constexpr std::int32_t kBoxId = 375;
// A unit designator after which an ordinal number loses its ending.
constexpr std::int32_t kOrdinalDesignatorId = 1125;

// Forms of a semantic id (role bits of the string table).
constexpr int kStateForm = 1;
constexpr int kDesignatorAbbreviationForm = 2;
constexpr int kStandardAbbreviationForm = 3;
constexpr int kPmbDesignatorForm = 4;
constexpr int kBoxAbbreviationForm = 5;
constexpr int kFullWordForm = 6;

// Format values of the word-form preferences.
constexpr int kFormatStandard = 0;
constexpr int kFormatDotted = 1;
constexpr int kFormatFullWord = 2;
constexpr int kFormatAsInput = 3;
constexpr int kFormatPoundSign = 42;

}  // namespace AddressMatching::MatchingLogic::MatcherWords
