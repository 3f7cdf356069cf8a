#pragma once
// Turns a finished lookup into its standardized output: the ZIP Code text,
// the delivery line (street, PO Box, route, general delivery forms, with
// alternate street names, units and private mailboxes), the second, third
// and urbanization lines, the output city and state, the last line and the
// unit designator texts, and the private-mailbox adjustments of the DPV
// footnotes. One builder serves one call on the engine's thread; it reads
// the engine and writes only into the lookup's result.

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class AFBUF;
class AmsDatabase;
class InputTextTable;
class LookupResult;
class ZIP5;
class StandardCitiesFile;
struct LexiconEntryList;
struct LineSplitRecord;
struct StandardizationFields;
struct StandardizationInputs;
struct WordAlternative;
namespace vqm {
class HeaderInfo;
class LookupData;
}  // namespace vqm

class StandardizationBuilder {
 public:
  // Lines and composed texts hold at most this many characters.
  static constexpr std::size_t kLineLimit = 127;
  // The longest delivery line the line-length rule accepts.
  static constexpr std::size_t kLineLengthLimit = 30;

  // Records the inputs and, unless setUpOnly is non-zero, builds the whole
  // standardization into the lookup's result.
  static StandardizationBuilder Build(vqm::LookupData& lookupData, ZIP5& engine, std::int32_t mode,
                                      const StandardCitiesFile* standardCities, std::uint8_t setUpOnly);

  // The delivery line, choosing among the alternate street names; answers
  // the last composition's answer.
  int ComposeWithAlternateNames(std::string& line);
  // The delivery line with the given alternate-name record (or none): 1
  // when it was made as a "PO BOX " or route line from the box fields.
  int ComposeDeliveryLine(std::string& line, vqm::HeaderInfo* alternate);
  // A line rebuilt from the input's box or route line, normally spelled:
  // 1 when a box or route designator was written in standard spelling.
  int RebuildInputLine(std::string& line);
  // The LACSLink query's form of the delivery line into out (128
  // characters, zero-ended): the matched address as the delivery line
  // writes it, with a private mailbox after " # " and no alternate name but
  // the primary one; dropLeadingPair drops the first two characters of a
  // PO Box's secondary text. Nothing is written when the result has no ZIP
  // Code.
  void BuildLacsLinkQueryLine(char* out, std::uint8_t dropLeadingPair);

  // What the composition chose, for the rest of the build.
  const std::string& UnitDesignator() const { return unitDesignator_; }
  const std::string& PreDirectional() const { return preDirectional_; }
  const std::string& Suffix() const { return suffix_; }
  const std::string& PostDirectional() const { return postDirectional_; }
  bool CityReplaced() const { return cityReplaced_ != 0; }

 private:
  StandardizationBuilder(vqm::LookupData& lookupData, ZIP5& engine, std::int32_t mode);

  // Takes the match's primary text, address kind and box or route number
  // from the result members the matching writes.
  void TakeMatchTexts();
  // Takes the input lines the matching recorded (street, PO Box, route,
  // unit and PMB lines) for every line index the standardization has not
  // been given yet.
  void TakeRecordedLines();
  // The full build, in its order.
  void BuildAll();
  void StoreZipText();
  void CopyInputLines();
  void AdjustPmbFootnotes(const std::string& line);
  bool SingleLineLeavesCity() const;
  void ChooseOutputCity(bool& storeLastLine);
  std::string InputCityText() const;
  std::string LastLineCity(bool& abbreviated);
  void AppendLastLineZip(std::string& line);
  void ApplyStandardCities(std::string& city, bool abbreviated);
  void BuildLastLine();
  void CopyDualAddressLines();
  void CopyLacsLinkLines();
  void BuildUrbanizationLine();
  void TrimUrbanizationLine();
  void BuildSecondLine();
  int SecondLineIndex() const;
  // Whether the composed delivery line holds the secondary number as a
  // word of its own.
  bool DeliveryLineHoldsSecondary() const;
  // Whether the delivery line carries a unit the input gave on a line of
  // its own (a second address line joined to the street's).
  bool DeliveryLineJoinsUnitLine() const;
  void AssignLineRoles();
  void CopyInputLine(std::array<char, 128>& field, int position) const;
  void RestorePunctuation(std::array<char, 128>& field, int position) const;
  bool FirstWordTest() const;
  bool ThirdLineTest(int a) const;
  bool ThirdLineWordGroupTest(int a, std::int32_t type) const;
  void StoreUnitDesignatorTexts();
  int GroupLexiconKind(int group, int n) const;
  int GroupLexiconCount(int group) const;

  StandardizationFields& Fields();
  const StandardizationFields& Fields() const;
  const StandardizationInputs& Inputs() const;
  // What the builder reads of the steps of the match, where they keep it
  // (standardization_step_values.cpp): whether an urbanization was read
  // from the input and where (0 none); the street-name span holds the
  // period the input scan recorded; where the box or route number of a box
  // or route line lies (-1 none); the route kind of the match (12 highway
  // contract); the workspace's recorded span (start 0 none) and its three
  // recorded positions; the street-candidate matcher's skip byte and the
  // codes of its choices that carry a secondary.
  bool UrbanizationRead() const;
  int UrbanizationPosition() const;
  bool StreetNameHoldsPeriod() const;
  int BoxPosition() const;
  std::int32_t RouteKind() const;
  int RecordedSpanStart() const;
  int RecordedSpanGroup() const;
  const std::array<std::int32_t, 3>& RecordedPositions() const;
  bool MatcherSkips() const;
  bool IsSecondaryChoiceText(const std::string& codes) const;
  bool HasPmbFootnote() const;
  // The box number of a PO Box or route match (the match keeps it in the
  // result's number text); empty for other matches.
  std::string_view BoxNumber() const;
  void ClearStrings();

  // Delivery line pieces.
  std::string CleanedSecondary();
  void ClearPmbEqualToPrimary();
  void ClearPmbOfSecondaryChoice(const std::string& secondary);
  std::string PmbText(const std::string& line);
  void ChooseDirectionals(vqm::HeaderInfo* alternate);
  bool ChooseUnitDesignator(std::string& secondary);
  int AppendByRecordType(std::string& line, const std::string& secondary, const std::string& pmbText,
                         bool suffixEqual, vqm::HeaderInfo* alternate);
  int AppendDefaultForm(std::string& line, const std::string& secondary, const std::string& pmbText,
                        bool suffixEqual, vqm::HeaderInfo* alternate);
  void AppendStreetForm(std::string& line, const std::string& secondary, const std::string& pmbText,
                        bool suffixEqual, vqm::HeaderInfo* alternate);
  std::string StreetNumber();
  std::string StreetNameFor(vqm::HeaderInfo* alternate);
  void AppendUnit(std::string& line, const std::string& secondary, const std::string& pmbText);
  void PlaceExtraText(std::string& line, const std::string& secondary, const std::string& pmbText);
  void AppendPmbFromSeveralWords(std::string& line, const std::string& extra, const std::string& secondary);
  void AppendPmbByKind(std::string& line, const std::string& secondary, const std::string& pmbText);
  void PutPmbOnThirdLine(const std::string& pmb);
  void TakeCodedParts(std::int32_t pre, std::int32_t suffix, std::int32_t post);
  void InsertPmbAtHash(std::string& line, const std::string& pmb);
  bool UrbanizationHoldsWord(std::string_view word) const;
  // Pieces of the LACSLink query line.
  std::string LacsQuerySecondary(std::uint8_t dropLeadingPair, std::string& pmbText);
  vqm::HeaderInfo* LacsQueryDirectionals();
  bool LacsQueryUnitDesignator(std::string& secondary);
  void AppendLacsQueryByRecordType(std::string& line, const std::string& secondary, const std::string& pmbText,
                                   bool suffixEqual, vqm::HeaderInfo* primaryName);
  void AppendLacsQueryStreetForm(std::string& line, const std::string& secondary, const std::string& pmbText,
                                 bool suffixEqual, vqm::HeaderInfo* primaryName);
  void AppendLacsQueryPmb(std::string& line, std::uint8_t dropLeadingPair);

  vqm::LookupData* lookupData_ = nullptr;
  LookupResult* result_ = nullptr;
  ZIP5* engine_ = nullptr;
  AmsDatabase* database_ = nullptr;
  AFBUF* afbuf_ = nullptr;
  InputTextTable* inputText_ = nullptr;
  const LexiconEntryList* lexicon_ = nullptr;
  const LineSplitRecord* lineSplit_ = nullptr;
  std::int32_t mode_ = 0;
  // The input lines in reverse order: position p holds input line n-1-p.
  std::vector<std::string> lines_;
  std::int32_t lineCount_ = 0;
  std::string unitDesignator_;
  const StandardCitiesFile* standardCities_ = nullptr;
  std::uint8_t cityReplaced_ = 0;
  std::uint8_t setUpOnly_ = 0;
  std::uint8_t urbanizationFromInput_ = 0;
  // 1 when the composed delivery line is kept against the input lines.
  int frozenLine_ = 0;
  std::string preDirectional_;
  std::string postDirectional_;
  std::string suffix_;
};

// The output form of a composed text: leading white space skipped, every
// run of white space one blank, letters upper-cased, no trailing blank.
void NormalizeOutputText(std::string& text);
// Appends as much of the piece as the line takes within kLineLimit.
void AppendBounded(std::string& line, std::string_view piece);
// A table text, empty for none.
std::string TextOrEmpty(const char* text);
// A street name's first " - " and first " / " lose their blanks.
void JoinNameSeparators(std::string& name);
// A secondary word the delivery line drops with its designator.
bool IsDroppedSecondaryWord(std::string_view word);
// The secondary reads as the street's suffix: equal to it, or two letters
// that abbreviate it (its first letter, then one of its later letters).
bool SecondaryMatchesSuffix(std::string_view secondary, std::string_view suffix);
