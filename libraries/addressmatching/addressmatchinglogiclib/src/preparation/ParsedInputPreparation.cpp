#include "matchinglogic/ParsedInputPreparation.h"

#include <algorithm>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <boost/container/small_vector.hpp>

#include "matchinglogic/CountryNames.h"
#include "matchinglogic/MatchingInput.h"
#include "matchinglogic/MatchingOutput.h"
#include "parsing/AddressBlockParser.h"
#include "parsing/LineLayoutMap.h"
#include "parsing/MatchingPrefs.h"
#include "parsing/TextUtilities.h"
#include "platform/text.h"

namespace AddressMatching::MatchingLogic {

namespace {

// What the block's lines and its country field say about the country.
struct CountryFinding {
  std::string text;  // the country to resolve
  int line = -1;     // the block line that named it; -1 none
  bool domestic = true;
};

bool StartsWithLayoutMarker(std::string_view piece) {
  return piece.substr(0, std::char_traits<char>::length(Parsing::CLineLayoutMap::kMarker)) ==
         Parsing::CLineLayoutMap::kMarker;
}

// The lines of a usual input: the lines seen by the duplicate test are kept
// inside its list up to this many.
constexpr std::size_t kLinesKeptInline = 8;

// Whether the text ends in a ZIP Code: five digits, or five digits, a
// hyphen and four digits, as its last word.
bool EndsInZipCode(std::string_view text) {
  const std::size_t blank = text.find_last_of(' ');
  const std::string_view word = blank == std::string_view::npos ? text : text.substr(blank + 1);
  const auto digits = [](std::string_view part) {
    return std::all_of(part.begin(), part.end(), [](char c) { return c >= '0' && c <= '9'; });
  };
  if (word.size() == 5) return digits(word);
  return word.size() == 10 && word[5] == '-' && digits(word.substr(0, 5)) && digits(word.substr(6));
}

// A line that writes the delivery address and, after its last comma, a last
// line ending in a ZIP Code ("151 MAIN ST, SPRINGFIELD IL 62704"): the two
// parts, each trimmed; false for any other line.
bool SplitTrailingLastLine(std::string_view line, std::string& delivery, std::string& lastLine) {
  const std::size_t comma = line.rfind(',');
  if (comma == std::string_view::npos) return false;
  std::string head = Parsing::TrimmedCopy(line.substr(0, comma));
  std::string tail = Parsing::TrimmedCopy(line.substr(comma + 1));
  if (head.empty() || tail.find(' ') == std::string::npos || !EndsInZipCode(tail)) return false;
  delivery = std::move(head);
  lastLine = std::move(tail);
  return true;
}

// Field input without a last line whose one address line also writes the
// last line after a comma: the last line moves into its own line.
void SplitLastLineOutOfAddressLine(AddressLineList& lines) {
  constexpr std::size_t kLine1 = 2, kLine2 = 3, kLastLine = 4;
  if (lines.size() != 5 || !Parsing::TrimmedCopy(lines[kLastLine]).empty()) return;
  const bool first = !Parsing::TrimmedCopy(lines[kLine1]).empty();
  const bool second = !Parsing::TrimmedCopy(lines[kLine2]).empty();
  if (first == second) return;
  std::string& line = lines[first ? kLine1 : kLine2];
  std::string delivery, lastLine;
  if (!SplitTrailingLastLine(line, delivery, lastLine)) return;
  line = std::move(delivery);
  lines[kLastLine] = std::move(lastLine);
}

}  // namespace

bool IsUncutBlock(const CMatchingInput& input) {
  std::string delivery, lastLine;
  return input.HasNoAddressFields() && !Parsing::TrimmedCopy(input.AddressBlock).empty() &&
         Parsing::FindLineSeparator(input.AddressBlock.c_str()) == nullptr &&
         !SplitTrailingLastLine(input.AddressBlock, delivery, lastLine);
}

int FindLastNonEmptyLine(const AddressLineList& lines) {
  for (int i = static_cast<int>(lines.size()) - 1; i >= 0; --i) {
    if (!Parsing::TrimmedCopy(lines[static_cast<std::size_t>(i)]).empty()) return i;
  }
  return -1;
}

void CParsedInputPreparation::CollectInputLines(const CMatchingInput& input, const CMatchingPrefs& prefs,
                                                CMatchingOutput& /*output*/, AddressLineList& lines,
                                                LastLineOptions& options) {
  lines.push_back(input.Urbanization);
  lines.push_back(input.Business);
  lines.push_back(prefs.lineOrderOption ? input.AddressLine2 : input.AddressLine1);
  lines.push_back(prefs.lineOrderOption ? input.AddressLine1 : input.AddressLine2);
  lines.push_back(input.GetLastLine());
  options.acceptLowestLine = prefs.lastLineOption ? 0 : 1;
  options.searchByComponents = 1;
}

void CParsedInputPreparation::SplitAddressBlock(const CMatchingInput& input, Parsing::CAddressBlockParser& parser,
                                                CMatchingPrefs& prefs, CMatchingOutput& output, AddressLineList& lines,
                                                LastLineOptions& options) const {
  const std::string& block = input.AddressBlock;
  const char* separator = block.empty() ? nullptr : Parsing::FindLineSeparator(block.c_str());
  if (separator == nullptr) {
    // A block of one line that writes its last line after a comma is the
    // block of those two lines.
    std::string delivery, lastLine;
    if (!block.empty() && SplitTrailingLastLine(block, delivery, lastLine)) {
      lines = {std::move(delivery), std::move(lastLine)};
      return;
    }
    output.ResultCode = kResultBlockNotParsed;
    return;
  }
  output.LineSeparator = separator;
  lines.clear();
  const std::string_view cut(separator);
  bool mapLoaded = false;
  std::size_t from = 0;
  while (true) {
    const std::size_t at = block.find(cut, from);
    const std::string_view piece =
        std::string_view(block).substr(from, at == std::string::npos ? std::string::npos : at - from);
    if (StartsWithLayoutMarker(piece)) {
      // The map reads the whole block, so loading it once for every such
      // piece would give the same map at a cost that grows with the square
      // of the block.
      if (!mapLoaded) parser.LoadLayoutMap(block, output.LineSeparator);
      mapLoaded = true;
      prefs.taggedBlock = true;
    } else {
      lines.emplace_back(piece);
    }
    if (at == std::string::npos) break;
    from = at + cut.size();
  }
  options.acceptLowestLine = 0;
  options.searchByComponents = 1;
}

void CParsedInputPreparation::ResolveCountry(bool treatAsForeign, std::string_view countryText,
                                             std::string& countryName, bool& found, bool& domestic) {
  domestic = true;
  found = false;
  countryName = kDomesticCountryName;
  if (countryText.empty()) return;
  std::string key;
  std::string name;
  if (LookupCountryFuzzy(countryText, key, name)) {
    found = true;
    domestic = name == kDomesticCountryName;
    countryName = std::move(name);
  } else if (treatAsForeign) {
    domestic = false;
    countryName = countryText;
  }
}

void CParsedInputPreparation::MarkDuplicateLines(Parsing::CAddressBlockParser& parser, const AddressLineList& lines) {
  // One pass with the keys seen so far: a line repeats an earlier line that
  // was not marked before the pass (lines marked during the pass repeat a
  // key already seen, so they need not be looked at again). Marking line i
  // marks no other line, so a line's mark when the pass reaches it is its
  // mark from before the pass.
  const int last = static_cast<int>(lines.size()) - 1;
  // A handful of lines: the keys seen (the trimmed lines, compared without
  // case) are searched one by one.
  boost::container::small_vector<std::string_view, kLinesKeptInline> seen;
  for (int i = 0; i < last; ++i) {
    if (parser.IsLineMarkedUsed(i)) continue;
    const std::string_view key = Parsing::TrimmedView(lines[static_cast<std::size_t>(i)]);
    if (key.empty()) continue;
    const auto same = [key](std::string_view other) { return platform::EqualsNoCaseAscii(key, other); };
    if (std::find_if(seen.begin(), seen.end(), same) != seen.end()) {
      parser.MarkLineUsed(i);
    } else {
      seen.push_back(key);
    }
  }
}

void CParsedInputPreparation::PrepareParsedInput(const CMatchingInput& input, Parsing::CAddressBlockParser& parser,
                                                 CMatchingPrefs& prefs, CMatchingOutput& output) const {
  output.Clear();
  // The calling thread's lines, their room kept from address to address:
  // the parser takes its copy of them below, and no step here prepares
  // another input meanwhile.
  thread_local AddressLineList lines;
  lines.clear();
  LastLineOptions options;
  CollectInputLines(input, prefs, output, lines, options);
  prefs.addressBlock = false;
  prefs.taggedBlock = false;

  CountryFinding country;
  country.text = input.Country;
  output.CountrySource = 2;
  const bool blockInput = input.HasNoAddressFields();
  if (!blockInput) SplitLastLineOutOfAddressLine(lines);
  if (blockInput) {
    SplitAddressBlock(input, parser, prefs, output, lines, options);
    const int lastLine = FindLastNonEmptyLine(lines);
    if (prefs.UseCountry && country.text.empty() && lastLine >= 0) {
      std::string key;
      std::string name;
      if (LookupCountry(lines[static_cast<std::size_t>(lastLine)], key, name)) {
        country.text = lines[static_cast<std::size_t>(lastLine)];
        country.line = lastLine;
      }
      output.CountrySource = 1;
    }
    prefs.addressBlock = true;
    prefs.blockOption = true;
  }

  if (prefs.UseCountry) {
    std::string name;
    bool found = false;
    ResolveCountry(prefs.INTERNAL_CT_TREAT_UNKNOWN_COUNTRY_AS_FOREIGN && !input.Country.empty(), country.text, name,
                   found, country.domestic);
    if (country.domestic) {
      output.Country = output.CountrySource == 1 && country.text.empty() ? country.text : name;
      if (found && output.CountrySource == 1 && country.line >= 0) {
        lines.erase(lines.begin() + country.line);
      }
    } else {
      output.Country = found ? name : country.text;
      output.ResultCode = kResultForeignAddress;
    }
  } else {
    output.Country = input.Country;
  }

  parser.SetBlockInput(prefs.addressBlock ? 1 : 0);
  parser.SetLines(lines);
  if (!blockInput) parser.SetFirmLine(input.Business.empty() ? -1 : 1);
  MarkDuplicateLines(parser, lines);
  parser.PrepareLastLine(country.domestic ? 1 : 0, true, options.acceptLowestLine != 0, options.searchByComponents != 0,
                         cityState_, table_);
  if (!blockInput && country.domestic) parser.RepairAddressLines();
}

}  // namespace AddressMatching::MatchingLogic
