#pragma once
// What the matching core asks about one parsed address: which line is the
// delivery line, which reading of it is current, its primary number,
// directionals, street, suffix, units, private mailbox and urbanization, and
// which lines play the other roles. The address-block parser implements it;
// the matching core sees the parser only through this interface and a few
// non-virtual operations of the parser.
//
// Getters of text give an empty text, getters of ids -1 and getters of flags
// false when there is nothing to read. Lines and units are addressed by
// index; an index outside its range reads as nothing and never fails.

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "datafiles/NormStringKey.h"
#include "datafiles/ZipPlus4DataInterface.h"
#include "datatypes/AddressNumber.h"
#include "parsing/AvailableTokenList.h"
#include "datatypes/PhoneticKey.h"
#include "parsing/PhoneticTokenGroup.h"
#include "datatypes/StreetMatchScore.h"

namespace AddressMatching::MatchingLogic {

class CParsedAddressInterface {
 public:
  virtual ~CParsedAddressInterface() = default;

  // Line roles.
  virtual int GetSelectedLine() const = 0;          // 0
  virtual bool HasAlternateLine() const = 0;        // 1
  virtual int GetAlternateLine() const = 0;         // 2
  virtual int GetUnitLine() const = 0;              // 3
  virtual int GetUrbanizationLine() const = 0;      // 4
  virtual int GetMailboxLine() const = 0;           // 5
  virtual int GetPreferredLine() const = 0;         // 6
  virtual void SetPreferredLine(int line) = 0;      // 7
  virtual void ClearAlternateLine() = 0;            // 8
  virtual void ClearSecondaryLines() = 0;           // 9
  virtual void ClearUrbanizationLine() = 0;         // 10
  virtual bool IsLineTaken(int line) const = 0;     // 11

  // Lines.
  virtual int GetLineCount() const = 0;                                           // 12
  virtual void GetLineText(std::string& text, int line) const = 0;                // 13
  virtual const Parsing::CPhoneticTokenGroup& GetLineTokens(int line) = 0;        // 14
  virtual int GetLineOfKind(int kind) const = 0;                                  // 15
  virtual int GetKindOfLine(int line) const = 0;                                  // 16
  virtual char GetLayoutFlag() const = 0;                                         // 17

  // The reading of the delivery line.
  virtual std::pair<int, int> GetCursor() const = 0;          // 18
  virtual bool SetCursor(int line, int alternative) = 0;      // 19
  virtual bool SelectFirstAlternativeAgain() = 0;             // 20
  virtual bool SelectFirstAlternative() = 0;                  // 21
  virtual bool SelectNextAlternative() = 0;                   // 22
  virtual bool HasSelectedAlternative() const = 0;            // 23
  virtual bool HasNoDeliveryLine() const = 0;                 // 24

  // Units.
  virtual bool SelectFirstUnit() = 0;                                 // 25
  virtual bool SelectNextUnit() = 0;                                  // 26
  virtual bool SelectLastUnit() = 0;                                  // 27
  virtual int GetUnitCount() const = 0;                               // 28
  virtual int GetTotalUnitCount() const = 0;                          // 29
  virtual bool HasUnitWithDesignatorId() const = 0;                   // 30
  virtual bool HasUnitWithDesignatorWords() const = 0;                // 31
  virtual std::pair<int, int> GetUnitCursor() const = 0;              // 32
  virtual int GetUnitDesignatorId() const = 0;                        // 33
  virtual void GetUnitDesignatorText(std::string& text) const = 0;    // 34
  virtual bool IsEarlyUnitLine() const = 0;                           // 35
  virtual void GetUnitNumber(DataTypes::CAddressNumber& number) const = 0;  // 36
  virtual bool IsUnitOnSelectedLine() const = 0;                      // 37

  // Line tests.
  virtual bool IsFirmLine(int line) const = 0;                          // 38
  virtual bool IsSingleWordUnitLine(int line) = 0;                      // 39
  virtual bool IsUnitLine(int line, bool allowReversed) = 0;            // 40
  virtual bool IsDesignatorCodeLine(int line) = 0;                      // 41
  virtual bool IsUnitInsideSelectedLine(int line) = 0;                  // 42

  // The delivery line's readings and the current reading.
  virtual bool IsSelectedLineComplete() const = 0;         // 43
  virtual bool IsSelectedLineBoxLine() const = 0;          // 44
  virtual bool GetFormFound() const = 0;                   // 45
  virtual bool HasJoinedLine() const = 0;                  // 46
  virtual bool IsSelectedLineStreetComplete() const = 0;   // 47
  virtual int GetCandidateKind() const = 0;                // 48
  virtual bool IsDerivedCandidate() const = 0;             // 49
  virtual bool IsFirstFormCandidate() const = 0;           // 50
  virtual bool GetMark1() const = 0;                       // 51
  virtual bool GetMark2() const = 0;                       // 52
  virtual bool GetMark3() const = 0;                       // 53
  virtual bool GetMark4() const = 0;                       // 54
  virtual bool GetMark5() const = 0;                       // 55
  virtual bool GetMark6() const = 0;                       // 56
  virtual bool GetMark7() const = 0;                       // 57
  virtual bool GetMark0() const = 0;                       // 58
  virtual bool GetMark8() const = 0;                       // 59
  virtual bool GetMark9() const = 0;                       // 60

  // Parts of the current reading.
  virtual void GetPrimaryNumber(DataTypes::CAddressNumber& number) const = 0;          // 61
  virtual int GetPreDirectionalId() const = 0;                                         // 62
  virtual void GetPreDirectionalText(std::string& text) const = 0;                     // 63
  virtual void GetStreetKeys(DataFiles::CNormStringKeyList& keys) const = 0;           // 64
  virtual int GetStreetWordCount() const = 0;                                          // 65
  virtual void GetStreetTokens(Parsing::CAvailableTokenList& tokens) const = 0;        // 66
  virtual void GetStreetText(std::string& text) const = 0;                             // 67
  virtual void GetStreetPhoneticKey(DataTypes::CPhoneticKey& key) const = 0;           // 68
  virtual int GetSuffixId() const = 0;                                                 // 69
  virtual void GetSuffixText(std::string& text) const = 0;                             // 70
  virtual void GetSuffixTokens(Parsing::CAvailableTokenList& tokens) const = 0;        // 71
  virtual int GetPostDirectionalId() const = 0;                                        // 72
  virtual void GetPostDirectionalText(std::string& text) const = 0;                    // 73
  virtual bool IsPostDirectionalO() const = 0;                                         // 74
  virtual void GetRouteNumber(std::string& text) const = 0;                            // 75
  virtual int GetMailboxDesignatorId() const = 0;                                      // 76
  virtual void GetMailboxNumber(std::string& text) const = 0;                          // 77
  virtual bool HasMailbox() const = 0;                                                 // 78
  virtual void GetPoundUnit(std::pair<std::string, std::string>& unit) const = 0;      // 79
  virtual void GetExtraText(std::string& text) const = 0;                              // 80
  virtual void GetSecondaryExtraText(std::string& text) const = 0;                     // 81
  // The part whose word the current reading cut short (a DroppedText value,
  // Parsing/ParseCandidate.h): 0 when the reading keeps every word whole.
  virtual int GetDroppedTextPart() const { return 0; }
  virtual void GetUrbanization(std::string& text) = 0;                                 // 82
  virtual void SetStreetKeys(const DataFiles::CNormStringKeyList& keys, const DataTypes::CPhoneticKey& key) = 0;  // 83

  // How well a candidate name of the data files matches what was read: the
  // street of the current reading, the whole alternate line, the
  // urbanization. A missing reading, line or candidate gives a reset score
  // (kind 0); two empty urbanizations count as an exact match.
  virtual void ScoreStreet(const DataFiles::CNormStringKeyList& candidate, DataTypes::CStreetMatchScore& score,
                           int compareType) = 0;  // 84
  virtual void ScoreAlternateLine(const DataFiles::CNormStringKeyList& candidate, DataTypes::CStreetMatchScore& score,
                                  int compareType) = 0;  // 85
  virtual void ScoreUrbanization(const DataFiles::CNormStringKeyList& candidate,
                                 DataTypes::CStreetMatchScore& score) = 0;  // 86

  // ScoreStreet for the street search, which keeps only candidates of kind 2
  // and above: false when the candidate stays below kind 2. A parser may
  // tell that without the whole comparison and then leaves a reset score.
  virtual bool ScoreStreetForSearch(const DataFiles::CNormStringKeyList& candidate,
                                    DataTypes::CStreetMatchScore& score, int compareType) {
    ScoreStreet(candidate, score, compareType);
    return score.kind >= 2;
  }
  // Marks (1), in the group's order, the streets whose ScoreStreetForSearch
  // under compareType may reach kind 2; every street it would score kind 2
  // or above is marked. A parser that cannot tell marks them all.
  virtual void SiftStreetGroup(const DataFiles::CStreetGroup& group, int /*compareType*/,
                               std::vector<std::uint8_t>& marks) {
    marks.assign(group.streets->size(), 1);
  }
  // ScoreStreetForSearch for the street at index of a group that
  // SiftStreetGroup just marked under the same compareType, with the same
  // result; a parser may spare the work the sift already did.
  virtual bool ScoreSiftedStreet(const DataFiles::CStreetGroup& group, std::size_t index,
                                 DataTypes::CStreetMatchScore& score, int compareType) {
    return ScoreStreetForSearch((*group.streets)[index].words, score, compareType);
  }
};

}  // namespace AddressMatching::MatchingLogic
