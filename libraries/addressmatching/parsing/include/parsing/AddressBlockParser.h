#pragma once
// One address as a list of text lines, and the answers the matching core
// asks of it: which line is the delivery line and which of its readings is
// current, the parts of that reading (primary number, directionals, street,
// suffix, units, private mailbox, urbanization), which lines hold the firm,
// the urbanization, a separate unit or mailbox and the last line, and what
// the last line resolves to in the City-State data.
//
// The parser neither splits nor classifies words itself: the matching
// module's token-list processor tokenizes each line and reads a line as a
// delivery line, a secondary line or a last line; the parser decides which
// lines to offer, in which order, and keeps the results. Lines are tokenized
// and parsed the first time a step needs them, and only once.
//
// Lines of field input: 0 urbanization, 1 firm, 2 and 3 the address lines,
// 4 the last line composed from city, state and ZIP Code. Lines of a block:
// the block's lines in order, without a leading layout descriptor.
//
// A parser serves one address on one thread; it holds no lock. It never owns
// the token processor.

#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "datafiles/CityStateFile.h"
#include "datafiles/LastLineInfo.h"
#include "parsing/KeptGroupSifts.h"
#include "parsing/LastLineParts.h"
#include "parsing/LineLayoutMap.h"
#include "parsing/NameComparison.h"
#include "parsing/ParseCandidate.h"
#include "parsing/ParsedAddressInterface.h"
#include "parsing/PhoneticTokenGroup.h"
#include "parsing/PreparedName.h"
#include "parsing/TokenRuleOptions.h"
#include "parsing/WordSplitting.h"

namespace AddressMatching::Parsing {

class CSemanticStringTable;
class CTokenListProcessor;

// One address line with what the parser learnt of it.
class CAddressLineEntry {
 public:
  CAddressLineEntry() = default;
  explicit CAddressLineEntry(const std::string& lineText) : text(lineText) {}

  // Flags cleared, both parses emptied, tokens and text emptied.
  void Reset();
  // As Reset, then the line takes the text (it is tokenized and parsed again
  // on demand).
  void ResetWithText(const std::string& lineText);
  // The entry becomes a new entry of the text, as the constructor makes it;
  // the storage of its words and readings is kept for reuse.
  void Renew(const std::string& lineText);

  // The parts read from the line as a secondary line (made on first use,
  // then kept with the entry for the lines it is renewed with).
  CParseCandidate& SecondaryParts();

  std::uint8_t deliveryParsed = 0;  // parsed as a delivery line, neighbour joins tried
  CParseCandidateList parseInfo;
  std::uint8_t secondaryParsed = 0;
  std::optional<CParseCandidate> secondaryParts;
  std::uint8_t tokenized = 0;
  CPhoneticTokenGroup tokens;
  std::string text;

 private:
  // SecondaryParts was asked for since the kept reading was last emptied as
  // a new one: while not, the kept reading is as a new one is.
  std::uint8_t secondaryPartsUsed_ = 0;
};

// Last-line components (CLastLineComponent) are the lines recognised as the
// last line (kind 20, text empty) or as its city (17), state (18) or ZIP
// Code (19).

class CAddressBlockParser : public MatchingLogic::CParsedAddressInterface {
 public:
  CAddressBlockParser() = default;
  ~CAddressBlockParser() override = default;
  CAddressBlockParser(const CAddressBlockParser&) = delete;
  CAddressBlockParser& operator=(const CAddressBlockParser&) = delete;

  // Loading an address.
  // Attaches the processor (not owned) and sets block input to 0.
  void SetTokenProcessor(CTokenListProcessor* processor);
  void SetBlockInput(std::uint8_t blockInput) { blockInput_ = blockInput; }
  // 1 when a firm name is present (field input), else -1.
  void SetFirmLine(int line) { firmLine_ = line; }
  // Clears everything of the previous address, then (only with a processor
  // attached) appends one line per text.
  void SetLines(const std::deque<std::string>& texts);
  void Clear();
  // Forgets everything of the previous address, as a new parser would
  // (preferred and firm line, layout map and block input included), but
  // keeps the token processor: one parser serves address after address.
  void Reset();
  void ResetSelection();
  bool HasSelectedLine() const { return selectedLine_ != -1; }
  // Passes a block that begins with a layout descriptor to the layout map.
  void LoadLayoutMap(const std::string& blockText, const std::string& separator);

  // Finds the last line among the lines and resolves it against the
  // City-State data. With search off only the value is handed to the
  // last-line information. acceptLowest takes the lowest line with words
  // without trying the lines above it; byComponents searches city, state
  // and ZIP Code on lines of their own first (it needs both the data and the
  // table). cityState may be null (nothing resolves then).
  void PrepareLastLine(int value, bool search, bool acceptLowest, bool byComponents,
                       DataFiles::CCityStateDataInterface* cityState, const CSemanticStringTable* table);

  // Rewrites address lines 2 and 3 of field input that split or repeat one
  // address; true when a rule changed them.
  bool RepairAddressLines();

  // The delivery line.
  bool ChooseDeliveryLine();
  bool SelectLine(int line);
  bool ChooseNextLine(bool allowLine1);
  int FindPrecedingLine(int line);
  void ApplyAnswerKind(bool streetOnly, bool keepAlternate, bool firstLineOnly);
  bool HasDualAddressForm();

  // The last line.
  const DataFiles::CLastLineInfo& GetLastLineInfo() const { return lastLineInfo_; }
  void CopyLastLineInfoTo(DataFiles::CLastLineInfo& info) const { info = lastLineInfo_; }
  const std::deque<CLastLineComponent>& GetLastLineComponents() const { return components_; }
  bool HasLastLineComponents() const { return !components_.empty(); }
  const std::string& GetLastLineCity() const { return lastLineCity_; }
  // City words the last-line search found beside the state or ZIP Code but
  // left out of the last line, as no city of the state has them: the input
  // named a city, one the data does not know. Empty otherwise.
  const std::string& GetUnplacedCityText() const { return unplacedCity_; }

  // Lines the matching module used.
  void MarkLineUsed(int line);
  bool IsLineMarkedUsed(int line) const;
  bool IsLineEmpty(int line);

  // Further state for the owner.
  std::uint8_t IsBlockInput() const { return blockInput_; }
  int GetFirmLine() const { return firmLine_; }
  int GetJoinedBoxLine() const { return joinedBoxLine_; }
  // The current reading and the parts of the separate unit or mailbox line;
  // null when none.
  const CParseCandidate* GetSelectedParts() const { return selectedParts_; }
  const CParseCandidate* GetSecondaryLineParts() const { return secondaryParts_; }
  // The readings of the delivery line; null when none is selected.
  const CParseCandidateList* GetSelectedLineInfo() const { return selectedLineInfo_; }

  // CParsedAddressInterface.
  int GetSelectedLine() const override { return selectedLine_; }
  bool HasAlternateLine() const override { return alternateLine_ >= 0; }
  int GetAlternateLine() const override { return alternateLine_; }
  int GetUnitLine() const override { return unitLine_; }
  int GetUrbanizationLine() const override { return urbanizationLine_; }
  int GetMailboxLine() const override { return mailboxLine_; }
  int GetPreferredLine() const override { return preferredLine_; }
  void SetPreferredLine(int line) override { preferredLine_ = line; }
  void ClearAlternateLine() override;
  void ClearSecondaryLines() override;
  void ClearUrbanizationLine() override { urbanizationLine_ = -1; }
  bool IsLineTaken(int line) const override;

  int GetLineCount() const override { return lineCount_; }
  void GetLineText(std::string& text, int line) const override;
  const CPhoneticTokenGroup& GetLineTokens(int line) override;
  int GetLineOfKind(int kind) const override;
  int GetKindOfLine(int line) const override;
  char GetLayoutFlag() const override;

  std::pair<int, int> GetCursor() const override { return {selectedLine_, selectedAlternative_}; }
  bool SetCursor(int line, int alternative) override;
  bool SelectFirstAlternativeAgain() override { return SelectFirstAlternative(); }
  bool SelectFirstAlternative() override { return SetCursor(selectedLine_, 0); }
  bool SelectNextAlternative() override;
  bool HasSelectedAlternative() const override { return selectedLine_ != -1 && selectedAlternative_ != -1; }
  bool HasNoDeliveryLine() const override { return selectedLine_ == -1; }

  bool SelectFirstUnit() override;
  bool SelectNextUnit() override;
  bool SelectLastUnit() override;
  int GetUnitCount() const override;
  int GetTotalUnitCount() const override;
  bool HasUnitWithDesignatorId() const override;
  bool HasUnitWithDesignatorWords() const override;
  std::pair<int, int> GetUnitCursor() const override { return {unitCursorLine_, unitCursorIndex_}; }
  int GetUnitDesignatorId() const override;
  void GetUnitDesignatorText(std::string& text) const override;
  bool IsEarlyUnitLine() const override;
  void GetUnitNumber(DataTypes::CAddressNumber& number) const override;
  bool IsUnitOnSelectedLine() const override;

  bool IsFirmLine(int line) const override;
  bool IsSingleWordUnitLine(int line) override;
  bool IsUnitLine(int line, bool allowReversed) override;
  bool IsDesignatorCodeLine(int line) override;
  bool IsUnitInsideSelectedLine(int line) override;

  bool IsSelectedLineComplete() const override;
  bool IsSelectedLineBoxLine() const override;
  bool GetFormFound() const override;
  bool HasJoinedLine() const override;
  bool IsSelectedLineStreetComplete() const override;
  int GetCandidateKind() const override;
  bool IsDerivedCandidate() const override;
  bool IsFirstFormCandidate() const override;
  bool GetMark1() const override { return Mark(1); }
  bool GetMark2() const override { return Mark(2); }
  bool GetMark3() const override { return Mark(3); }
  bool GetMark4() const override { return Mark(4); }
  bool GetMark5() const override { return Mark(5); }
  bool GetMark6() const override { return Mark(6); }
  bool GetMark7() const override { return Mark(7); }
  bool GetMark0() const override { return Mark(0); }
  bool GetMark8() const override { return Mark(8); }
  bool GetMark9() const override { return Mark(9); }

  void GetPrimaryNumber(DataTypes::CAddressNumber& number) const override;
  int GetPreDirectionalId() const override;
  void GetPreDirectionalText(std::string& text) const override;
  void GetStreetKeys(DataFiles::CNormStringKeyList& keys) const override;
  int GetStreetWordCount() const override;
  void GetStreetTokens(CAvailableTokenList& tokens) const override;
  void GetStreetText(std::string& text) const override;
  void GetStreetPhoneticKey(DataTypes::CPhoneticKey& key) const override;
  int GetSuffixId() const override;
  void GetSuffixText(std::string& text) const override;
  void GetSuffixTokens(CAvailableTokenList& tokens) const override;
  int GetPostDirectionalId() const override;
  void GetPostDirectionalText(std::string& text) const override;
  bool IsPostDirectionalO() const override;
  void GetRouteNumber(std::string& text) const override;
  int GetMailboxDesignatorId() const override;
  void GetMailboxNumber(std::string& text) const override;
  bool HasMailbox() const override;
  void GetPoundUnit(std::pair<std::string, std::string>& unit) const override;
  void GetExtraText(std::string& text) const override;
  void GetSecondaryExtraText(std::string& text) const override;
  int GetDroppedTextPart() const override;
  void GetUrbanization(std::string& text) override;
  void SetStreetKeys(const DataFiles::CNormStringKeyList& keys, const DataTypes::CPhoneticKey& key) override;
  void ScoreStreet(const DataFiles::CNormStringKeyList& candidate, DataTypes::CStreetMatchScore& score, int compareType) override;
  bool ScoreStreetForSearch(const DataFiles::CNormStringKeyList& candidate, DataTypes::CStreetMatchScore& score,
                            int compareType) override;
  void SiftStreetGroup(const DataFiles::CStreetGroup& group, int compareType, std::vector<std::uint8_t>& marks) override;
  bool ScoreSiftedStreet(const DataFiles::CStreetGroup& group, std::size_t index, DataTypes::CStreetMatchScore& score,
                         int compareType) override;
  void ScoreAlternateLine(const DataFiles::CNormStringKeyList& candidate, DataTypes::CStreetMatchScore& score,
                          int compareType) override;
  void ScoreUrbanization(const DataFiles::CNormStringKeyList& candidate, DataTypes::CStreetMatchScore& score) override;

 private:
  // The prepared names of the group's streets, from the processor's store
  // unless they are those last met; needs the processor.
  const CPreparedGroup& PreparedGroup(const DataFiles::CStreetGroup& group);
  // What the name comparisons keep of a reading's street words: the words
  // prepared for the quick test, and the joined variants and their codes
  // that the comparison makes on first use.
  struct CStreetInput {
    std::uint64_t wordsSerial = 0;
    CPreparedInput prepared;
    std::vector<std::string> joinedTexts;
    std::vector<std::string> joinedCodes;
  };
  // The selected reading's, made the first time its street words are
  // compared in this address (the readings of a line share one store).
  CStreetInput& SelectedStreetInput();
  bool IsValidLine(int line) const { return line >= 0 && line < GetLineCount(); }
  CAddressLineEntry& Entry(int line) { return lines_[static_cast<std::size_t>(line)]; }
  const CAddressLineEntry& Entry(int line) const { return lines_[static_cast<std::size_t>(line)]; }
  int WordCount(int line) { return GetLineTokens(line).GetCount(); }
  // No line, or a line of blanks only (its text as GetLineText gives it is
  // empty).
  bool IsBlankLine(int line) const;
  // Not taken and holding at least one word.
  bool IsUsable(int line);
  // The nearest usable line above line; -1 when none.
  int NearestUsableAbove(int line);
  bool Mark(int n) const;
  // The line joined into the delivery line; -1 when none.
  int JoinedLine() const;
  void ClearLastLineState();

  // Delivery-line choice.
  CTokenRuleOptions MakeRuleOptions() const;
  bool IsWeakCandidate(int line);
  bool IsUnitLike(int line);
  void SelectAsDeliveryLine(int line);
  // options: those the delivery line was parsed with.
  void FindSecondaryLine(const CTokenRuleOptions& options, const CParseCandidateList& deliveryInfo);
  int FindJoinNeighbour(int line);
  bool IsNeighbourRejected(int line, int neighbour, bool hasPrimaryNumber);
  void JoinNeighbourLine(int line);
  void JoinBoxLine(int line);
  // Parses the words of line followed by those of neighbour into the line's
  // readings, which record neighbour as their joined line.
  void ParseJoined(int line, int neighbour);
  void FindUrbanizationLine();

  // Units.
  bool SelectUnit(int line, int index);
  const CParseCandidate* UnitSource(int line) const;

  // Last-line search.
  void SearchLastLineByLines(bool acceptLowest, DataFiles::CCityStateDataInterface* cityState);
  void SearchLastLineByComponents(DataFiles::CCityStateDataInterface* cityState, const CSemanticStringTable& table);
  void ParseLastLineOf(int line, CLastLineParts& parts);
  // The last line written as city, state and ZIP Code, resolved into info.
  void ComposeLastLine(const std::string& city, const std::string& state, const std::string& zip,
                       DataFiles::CCityStateDataInterface* cityState, DataFiles::CLastLineInfo& info);
  // Resolves the text in composingText_ into info.
  void ResolveComposingText(DataFiles::CCityStateDataInterface* cityState, DataFiles::CLastLineInfo& info);
  // The parts the information keeps for its next resolution, so that they
  // are parsed in place instead of copied; fallback when it keeps parts of
  // another kind.
  static CLastLineParts& PartsToResolveIn(DataFiles::CLastLineInfo& info, CLastLineParts& fallback);
  // The same in the search's work area, which keeps the resolution of the
  // text composed last: composing that text again resolves nothing.
  DataFiles::CLastLineInfo& ComposedLastLine(const std::string& city, const std::string& state,
                                             const std::string& zip, DataFiles::CCityStateDataInterface* cityState);

  // Address-line repair: a line takes a new text (it is tokenized and parsed
  // again on demand).
  void SetLineText(int line, const std::string& text);

  // The first lineCount_ entries are the address's lines, made whole by
  // SetLines and never grown after, so entries keep their addresses. Entries
  // beyond them are left from longer addresses: their storage serves the
  // lines of later ones.
  std::vector<CAddressLineEntry> lines_;
  int lineCount_ = 0;
  int selectedLine_ = -1;
  int selectedAlternative_ = -1;
  CParseCandidateList* selectedLineInfo_ = nullptr;
  CParseCandidate* selectedParts_ = nullptr;
  CParseCandidate* secondaryParts_ = nullptr;
  int unitCursorLine_ = -1;
  int unitCursorIndex_ = -1;
  const CParsedUnit* currentUnit_ = nullptr;
  int alternateLine_ = -1;
  int firmLine_ = -1;
  int unitLine_ = -1;
  int mailboxLine_ = -1;
  int urbanizationLine_ = -1;
  int preferredLine_ = -1;
  int joinedBoxLine_ = -1;
  std::string lastLineCity_;
  std::string unplacedCity_;
  std::deque<CLastLineComponent> components_;
  // Per line of the address, whether the matching module used it; other
  // line numbers it marked as used are listed apart.
  std::vector<std::uint8_t> usedLines_;
  std::vector<int> usedOtherLines_;
  CTokenListProcessor* processor_ = nullptr;
  DataFiles::CLastLineInfo lastLineInfo_;
  // Set by the last-line steps, which alone change lastLineInfo_; cleared
  // when it is reset (a new information is as a reset one).
  bool lastLineInfoWritten_ = false;
  CLineLayoutMap layoutMap_;
  std::vector<std::string> alternateTextCache_;
  std::vector<std::string> alternateCodeCache_;
  std::uint8_t blockInput_ = 0;
  std::uint32_t mode_ = 0;
  CPhoneticTokenGroup emptyGroup_;
  // Work areas of the urbanization-line search, of the words of a composed
  // last line and of the last line's name entries, kept across addresses.
  DataFiles::CNormStringKeyList urbanizationKeys_;
  CPhoneticTokenGroup composedTokens_;
  DataFiles::CLastLineNameEntries nameEntries_;
  // Work areas of the component search: the parts and resolution of the
  // line examined and of the composed last lines, and the text whose
  // resolution composedInfo_ holds (while composedValid_ is set).
  CLastLineParts searchParts_;
  CLastLineParts composedParts_;
  DataFiles::CLastLineInfo lineInfo_;
  DataFiles::CLastLineInfo composedInfo_;
  std::string composedText_;
  std::string composingText_;
  bool composedValid_ = false;
  // Scores candidate cities through the processor while last lines resolve.
  std::unique_ptr<CCityNameScorer> cityScorer_;
  // The prepared names of the candidate streets this parser has scored and
  // the marks of the group sifts it ran, kept across its addresses.
  CCandidateNameCache candidateNames_;
  CKeptGroupSifts keptSifts_;
  // The prepared names of the street group last sifted or scored, held from
  // the processor's shared store, with the serials of the group and of the
  // semantic string table they were prepared under.
  std::shared_ptr<const CPreparedGroup> preparedGroup_;
  std::uint64_t preparedGroupSerial_ = 0;
  std::uint64_t preparedTableSerial_ = 0;
  // The street inputs of this address's compared readings, by the serial
  // number of their street word lists; the first streetInputCount_ are in
  // use, the rest keep their storage for the next address.
  std::vector<CStreetInput> streetInputs_;
  std::size_t streetInputCount_ = 0;
  static constexpr std::size_t kKeptStreetInputs = 64;
};

}  // namespace AddressMatching::Parsing
