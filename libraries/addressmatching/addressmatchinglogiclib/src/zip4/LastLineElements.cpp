#include <string>

#include "datafiles/LastLineInfo.h"
#include "matchinglogic/ElementList.h"
#include "matchinglogic/MatchingOutput.h"
#include "matchinglogic/Zip4CandidateMatcher.h"

namespace AddressMatching::MatchingLogic {

namespace {

// Element tags of the last line's ZIP Code parts (record field ids).
namespace LastLineElementTags {
constexpr int Zip5 = 348;
constexpr int AddOn = 343;
constexpr int ZipPlus4 = 19;
}  // namespace LastLineElementTags

// Joins a part to the line with one blank; an empty part leaves it as it is.
void AppendLastLineWord(const std::string& part, std::string& line) {
  CElementList untagged;
  AppendTrimmedElement(0, part, line, untagged);
}

}  // namespace

void CZip4CandidateMatcher::BuildLastLineElements(const DataFiles::CLastLineInterface& lastLine,
                                                  CMatchingOutput& output) {
  // The line only places the elements: the calling thread's text, its
  // storage kept from answer to answer.
  thread_local std::string line;
  line.clear();
  AppendLastLineWord(lastLine.GetCityText(), line);
  AppendLastLineWord(lastLine.GetStateText(), line);

  CElementList elements;
  elements.reserve(3);
  const int before = static_cast<int>(line.size());
  AppendTrimmedElement(LastLineElementTags::Zip5, lastLine.GetZipText(), line, elements);
  AppendTrimmedElement(LastLineElementTags::AddOn, lastLine.GetAddOnText(), line, elements);

  // The ZIP part runs from the first of its words to the end of the line.
  const int after = static_cast<int>(line.size());
  int offset = before;
  if (after > before && before != 0) offset = before + 1;
  elements.push_back({LastLineElementTags::ZipPlus4, offset, after - offset});

  output.SwapLastLineElements(elements);
}

}  // namespace AddressMatching::MatchingLogic
