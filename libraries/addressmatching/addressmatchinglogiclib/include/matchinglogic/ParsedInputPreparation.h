#pragma once
// Before any match attempt, one matching input becomes the address lines of
// an address-block parser: the output is cleared, a block is cut into lines
// at its line separator (a leading "X-X-X-X" layout descriptor goes to the
// parser's layout map instead) or the separate fields become the five lines
// urbanization, firm, the two address lines and the last line; the country is
// resolved (and with it whether the address is foreign); repeated lines are
// marked as used; the parser finds and resolves the last line and repairs the
// address lines of field input.
//
// Afterwards the output holds the country, where it came from, the block's
// line separator and, for a foreign address (113) or a block that could not
// be cut (114), the result code. The matching module owns one preparation
// over its City-State data and semantic string table; a preparation keeps no
// state between addresses.

#include <cstdint>
#include <deque>
#include <string>
#include <string_view>

namespace AddressMatching::DataFiles {
class CCityStateDataInterface;
}

namespace AddressMatching::Parsing {
class CAddressBlockParser;
class CSemanticStringTable;
}  // namespace AddressMatching::Parsing

namespace AddressMatching::MatchingLogic {

class CMatchingInput;
class CMatchingOutput;
class CMatchingPrefs;

// The lines handed to the parser.
using AddressLineList = std::deque<std::string>;

// The two option bytes of the parser's last-line search: whether the lowest
// line with words is taken as the last line without trying the lines above
// it, and whether city, state and ZIP Code are searched on lines of their own.
struct LastLineOptions {
  std::uint8_t acceptLowestLine = 0;
  std::uint8_t searchByComponents = 1;
};

// Result codes set here.
constexpr std::int32_t kResultForeignAddress = 113;
constexpr std::int32_t kResultBlockNotParsed = 114;

// An address block of words that is not cut into lines: one line without a
// separator that writes no last line after a comma (result code 114).
bool IsUncutBlock(const CMatchingInput& input);

// Index of the last line that is not empty once trimmed; -1 when none.
int FindLastNonEmptyLine(const AddressLineList& lines);

class CParsedInputPreparation {
 public:
  // Either may be null: without City-State data no last line resolves;
  // without the table the component search of the last line is skipped.
  CParsedInputPreparation(DataFiles::CCityStateDataInterface* cityState, const Parsing::CSemanticStringTable* table)
      : cityState_(cityState), table_(table) {}

  void PrepareParsedInput(const CMatchingInput& input, Parsing::CAddressBlockParser& parser, CMatchingPrefs& prefs,
                          CMatchingOutput& output) const;

  // Cuts the input's block into lines (nothing, and result code 114, for an
  // empty block or one without a line separator, unless that one line writes
  // its last line after a comma: then the two parts).
  void SplitAddressBlock(const CMatchingInput& input, Parsing::CAddressBlockParser& parser, CMatchingPrefs& prefs,
                         CMatchingOutput& output, AddressLineList& lines, LastLineOptions& options) const;

  // Appends urbanization, firm, the two address lines (line 2 first when the
  // line-order option is set) and the last line.
  static void CollectInputLines(const CMatchingInput& input, const CMatchingPrefs& prefs, CMatchingOutput& output,
                                AddressLineList& lines, LastLineOptions& options);

  // "US" and domestic unless the text names another country; a text that
  // names none is foreign only when treatAsForeign is set.
  static void ResolveCountry(bool treatAsForeign, std::string_view countryText, std::string& countryName, bool& found,
                             bool& domestic);

  // Marks every line but the last that repeats an earlier one (letter case
  // and surrounding white space ignored) as used.
  static void MarkDuplicateLines(Parsing::CAddressBlockParser& parser, const AddressLineList& lines);

 private:
  DataFiles::CCityStateDataInterface* cityState_;
  const Parsing::CSemanticStringTable* table_;
};

}  // namespace AddressMatching::MatchingLogic
