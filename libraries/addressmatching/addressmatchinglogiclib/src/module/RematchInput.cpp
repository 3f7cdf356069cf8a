// The input of a second match: a LACSLink-converted address combined with
// what the incoming address carried besides it, and the entry points that
// match an input again or search a parsed one.

#include <cstdio>
#include <string>
#include <vector>

#include "matchinglogic/AnswerStack.h"
#include "matchinglogic/DrillDownLogic.h"
#include "matchinglogic/MatchingInput.h"
#include "matchinglogic/MatchingModule.h"
#include "matchinglogic/MatchingOutput.h"
#include "matchinglogic/ParsedInputPreparation.h"
#include "matchinglogic/Zip4CandidateMatcher.h"
#include "parsing/AddressBlockParser.h"
#include "parsing/MatchingPrefs.h"
#include "parsing/SemanticStringTable.h"
#include "parsing/TextUtilities.h"
#include "platform/ascii.h"
#include "platform/text.h"

namespace AddressMatching::MatchingLogic {

namespace {

// Element kinds written in front of each entry of the block header; RematchBlockText puts them out
// as decimal numbers.
constexpr int kBlockLineKind = 112;
constexpr int kUrbanizationKind = 12;
constexpr int kLastLineKind = 20;
constexpr std::int32_t kConvertedWithNewNumber = 4;
constexpr const char* kLayoutHeader = "X-X-X-X";
constexpr const char* kMarkedLayoutHeader = "X-X-X-XA";

bool RematchIsBlank(char c) { return platform::ascii::IsSpace(c); }

std::string RematchTrimRight(std::string text) {
  Parsing::TrimRight(text);
  return text;
}

// The first whole-word occurrence of word in line from position from; npos
// when none.
std::size_t RematchFindWord(const std::string& line, const std::string& word, std::size_t from) {
  // A hit inside a longer word is passed over: for "st" in "12 stone st" the hit at 3 fails
  // because 'o' follows, and 9 is returned.
  for (std::size_t at = line.find(word, from); at != std::string::npos; at = line.find(word, at + 1)) {
    const bool startOk = at == 0 || RematchIsBlank(line[at - 1]);
    const std::size_t end = at + word.size();
    const bool endOk = end == line.size() || RematchIsBlank(line[end]);
    if (startOk && endOk) return at;
  }
  return std::string::npos;
}

// What follows the plain rendering's components in the line.
std::string RematchRemainder(const std::string& line, const CMatchingOutput& plain) {
  // Lower-casing ASCII keeps the length, so positions found in this copy also hold for the
  // original line, from which the result is cut.
  const std::string lowerLine = platform::ToLowerAscii(line);
  const std::string components[] = {plain.PreDirectional,  plain.PrimaryNumber,  plain.StreetName, plain.Suffix,
                                    plain.PostDirectional, plain.UnitDesignator, plain.UnitNumber};
  long position = -1;
  // The components are searched in the order they are written, each from the end of the one
  // before. In "123 MAIN ST APT 4 REAR" the position moves to 3, 8, 11, 15 and 17, leaving "
  // REAR". A component not found leaves the position as it was.
  for (const std::string& component : components) {
    if (component.empty()) continue;
    const std::size_t from = position < 0 ? 0 : static_cast<std::size_t>(position);
    const std::size_t at = RematchFindWord(lowerLine, platform::ToLowerAscii(component), from);
    if (at != std::string::npos) position = static_cast<long>(at + component.size());
  }
  // With no component found, the whole line counts as remainder.
  if (position < 0) return line;
  if (static_cast<std::size_t>(position) >= line.size()) return std::string();
  return line.substr(static_cast<std::size_t>(position));
}

// Joins with one space, trimming at the join; blank additions add nothing.
void RematchExtend(std::string& target, const std::string& addition) {
  const std::string added = Parsing::TrimmedCopy(addition);
  if (added.empty()) return;
  Parsing::TrimRight(target);
  if (!target.empty()) target += ' ';
  target += added;
}

// Match types 6 to 9, both ends included.
bool RematchIsRuralRouteType(std::int32_t matchType) { return matchType >= 6 && matchType <= 9; }

struct RematchElement {
  int kind;
  std::string text;
};

// The plain rendering's block cut into lines and classified.
std::vector<RematchElement> RematchBlockElements(const CMatchingOutput& plain, const CMatchingOutput& converted) {
  std::vector<RematchElement> elements;
  const std::string& separator = plain.LineSeparator;
  // Lines are cut at the last character of the separator, with a line break standing in when the
  // separator is empty.
  const char delimiter = separator.empty() ? '\n' : separator.back();
  std::size_t start = 0;
  const std::string& block = plain.AddressBlock;
  // The bound includes size(), so the text after the last delimiter is also visited, and an empty
  // block ends after one empty piece.
  while (start <= block.size()) {
    std::size_t end = block.find(delimiter, start);
    if (end == std::string::npos) end = block.size();
    const std::string piece = block.substr(start, end - start);
    start = end + 1;
    if (piece.empty()) continue;
    const std::string line = RematchTrimRight(piece);
    // A wholly empty piece was skipped above, but one that becomes empty by trimming keeps its
    // place as an empty element.
    if (line.empty()) {
      elements.push_back({kBlockLineKind, std::string()});
    } else if (platform::EqualsNoCaseAscii(line, plain.AddressLine1)) {
      elements.push_back({kBlockLineKind, RematchRemainder(line, plain)});
    } else if (platform::EqualsNoCaseAscii(line, plain.AddressLine2)) {
      // The converted street line takes the place of the plain second line, followed by what that
      // line held beyond its components. The tests run in order, so a line equal to both address
      // lines is treated as the first.
      std::string text = RematchTrimRight(converted.AddressLine1);
      RematchExtend(text, RematchRemainder(line, plain));
      elements.push_back({kBlockLineKind, text});
    } else if (platform::EqualsNoCaseAscii(line, plain.Urbanization)) {
      elements.push_back({kUrbanizationKind, converted.Urbanization});
    } else if (platform::EqualsNoCaseAscii(line, plain.LastLine)) {
      elements.push_back({kLastLineKind, converted.LastLine});
    } else {
      elements.push_back({kBlockLineKind, line});
    }
  }
  return elements;
}

std::string RematchBlockText(const CMatchingInput& incoming, const CMatchingOutput& plain,
                             const CMatchingOutput& converted) {
  std::string header = kLayoutHeader;
  // compare gives non-zero for a text shorter than the marked header, so a short or empty incoming
  // block gets the plain header.
  if (incoming.AddressBlock.compare(0, 8, kMarkedLayoutHeader) == 0) header += 'A';
  std::string data;
  for (const RematchElement& element : RematchBlockElements(plain, converted)) {
    const std::string text = RematchTrimRight(element.text);
    char entry[48];
    // Each entry is kind, offset and length, with the offset taken before the text is added. With
    // a one-character separator, a 10-character line of kind 112 gives "112:0:10," and the next
    // entry starts at offset 11, as the separator is counted too.
    std::snprintf(entry, sizeof entry, "%d:%zu:%zu,", element.kind, data.size(), text.size());
    header += entry;
    data += text;
    data += plain.LineSeparator;
  }
  return header + plain.LineSeparator + data;
}

}  // namespace

// Renders the first match's answer again in plain form, finds what its lines hold beyond the
// address components, and adds that to the converted address. The result is a new input in the
// same shape, block or lines, that prefs asks for.
void CMatchingModule::BuildLACSLinkInput(const CMatchingInput& incoming, Parsing::CAddressBlockParser& parser,
                                         const CMatchingPrefs& prefs, const CMatchingOutput& first,
                                         const CMatchingOutput& converted, CMatchingInput& result,
                                         CCASSAnswerStack& stack, bool keepUnit) {
  CMatchingOutput plain;
  plain.LineSeparator = first.LineSeparator;
  CMatchingPrefs plainPrefs = prefs;
  // The formats are set on a copy, so the caller's preferences do not change.
  plainPrefs.SetSuffixFormat(0);
  plainPrefs.SetPredirectionalFormat(0);
  plainPrefs.SetPostdirectionalFormat(0);
  plainPrefs.SetUnitDesignatorFormat(0);
  plainPrefs.SetPoBoxFormat(0);
  plainPrefs.SetHighwayContractFormat(0);
  plainPrefs.SetRuralRouteFormat(0);
  plainPrefs.dpvEnabled = false;
  plainPrefs.PRIMARY_ADDRESS_OUTPUT = 1;
  // Without a city-state reader plain keeps empty lines, so nothing is added to the converted
  // address.
  if (DataFiles::CCityStateFileInterface* cityState = dataFiles_.GetCityStateReader()) {
    CZip4CandidateMatcher::RunAnswerSelection(plainPrefs, incoming, parser, parser.GetLastLineInfo(), stack, plain,
                                              Services(*cityState));
  }

  const std::int32_t recordType = first.GetRecordType();
  const bool unitKind = recordType == 5 || recordType == 4 || recordType == 1;
  // Clearing the unit makes it count as remainder, which carries it over: "12 MAIN ST APT 4" then
  // leaves " APT 4" instead of nothing. With result code 4 and DPVCMRA other than 'Y' the unit is
  // not cleared, and so it is not carried over from here.
  if ((converted.LACSLinkResultCode != kConvertedWithNewNumber || first.DPVCMRA == 'Y') && keepUnit && unitKind) {
    plain.UnitDesignator.clear();
    plain.UnitNumber.clear();
    plain.SecondaryText.clear();
  }

  if (prefs.addressBlock) {
    // In block mode just AddressBlock is written; the separate line fields of result are left as
    // they came.
    result.AddressBlock = RematchBlockText(incoming, plain, converted);
    return;
  }
  result.Business = first.Business;
  result.LastLine = converted.LastLine;
  result.Urbanization = converted.Urbanization;
  // The lines change places: the converted first line becomes the second input line and the
  // converted second line the first, so each remainder is added to the line it came from in plain.
  result.AddressLine2 = converted.AddressLine1;
  result.AddressLine1 = converted.AddressLine2;
  RematchExtend(result.AddressLine1, RematchRemainder(plain.AddressLine1, plain));
  // For match types 6 to 9 the rest of the second line is left out, and the converted line stands
  // alone.
  if (!RematchIsRuralRouteType(first.MatchType)) {
    RematchExtend(result.AddressLine2, RematchRemainder(plain.AddressLine2, plain));
  }
  RematchExtend(result.Urbanization, RematchRemainder(plain.Urbanization, plain));
}

ErrorHandling::CGenericError CMatchingModule::RematchAddress(const CMatchingPrefs& prefs, CDrillDownLogic& drill,
                                                             Parsing::CAddressBlockParser& parser,
                                                             const CMatchingInput& input, CMatchingOutput& output,
                                                             CCASSAnswerStack& stack) {
  // A local copy keeps changes made during the match away from the caller's const preferences.
  CMatchingPrefs local = prefs;
  return MatchAddressImp(input, drill, parser, local, output, stack);
}

// Prepares the parsed input, chooses the delivery line and fills output as unmatched. The order
// matters, as the last step reads the parser that the first two have set up. It reports no error
// of its own.
ErrorHandling::CGenericError CMatchingModule::MatchParsedInput(const CMatchingInput& input,
                                                               Parsing::CAddressBlockParser& parser,
                                                               CMatchingPrefs& prefs, CMatchingOutput& output) {
  DataFiles::CCityStateFileInterface* cityState = dataFiles_.GetCityStateReader();
  CParsedInputPreparation(cityState, Parsing::GetSemanticStringTable())
      .PrepareParsedInput(input, parser, prefs, output);
  parser.ChooseDeliveryLine();
  // Preparation takes the reader as a pointer, but the fill needs a reference, so without
  // city-state data output keeps what preparation left in it.
  if (cityState != nullptr) {
    CZip4CandidateMatcher::FillUnmatchedOutput(prefs, input, parser, parser.GetLastLineInfo(), *cityState, output);
  }
  return ErrorHandling::CGenericError();
}

}  // namespace AddressMatching::MatchingLogic
