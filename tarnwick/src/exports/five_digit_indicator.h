#pragma once
// The five-digit indicator of an inquiry: whether the address is coded to
// its five-digit ZIP Code only ('Y'), not ('N'), or unknown (blank). With
// the caller's five-digit check on and no ZIP+4 found, the city's ZIP
// Codes decide; a city with a single ZIP Code then gives that ZIP Code to
// the result.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "tarnwick/tarnwick.h"

class LookupResult;
namespace vqm {
class AddressLookupInterface;
}

struct FiveDigitFacts {
  bool check = false;
  bool footnoteA1 = false;
  bool footnoteAA = false;
  int retcc = 0;
  bool addonGiven = false;
  std::int32_t stateNumber = -1;
  std::int32_t cityNumber = -1;
  std::int32_t resultZip = 0;
  // The input ZIP as the engine read it, as a number (0 when it is none).
  std::int32_t lastLineZip = 0;
  std::string resultCity;
  std::string inputCity;
};

struct FiveDigitAnswer {
  char indicator = ' ';
  // Above 0: the city's one ZIP Code, which becomes the result ZIP.
  std::int32_t newZip = 0;
};

// The ZIP Codes of a city (city number, state number) in the directory's
// order.
using CityZipCollector = std::function<std::vector<std::int32_t>(std::int32_t, std::int32_t)>;
std::vector<std::int32_t> CollectDirectoryCityZips(std::int32_t city, std::int32_t state);

FiveDigitAnswer DecideFiveDigitIndicator(const FiveDigitFacts& facts, const CityZipCollector& cityZips);

// The facts of a finished lookup: the block's retcc and addon, the result,
// and the city and state of the input last line as the engine found them.
FiveDigitFacts FiveDigitFactsOf(const ZIP4_PARM& parm, const LookupResult& result,
                                vqm::AddressLookupInterface& lookup);
