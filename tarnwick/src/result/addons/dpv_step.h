#pragma once
// The DPV step of one inquiry: fills the result's DPV detail record with
// the keys of the address (ZIP+4, carrier route, primary number, unit
// designator, secondary number), confirms it, retries with a primary
// number shortened by its trailing letter where allowed, decides what an
// unconfirmed address keeps, assigns the DPV footnotes and, with the
// "TDPS" product, derives a delivery point from the secondary number.

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "addons/dpv/acquisition.h"

class InputTextTable;
class LookupResult;

// What the step reads of the chosen match and of texts the result record
// does not name: the engine fills it when it fills the result from the
// match. The unit copies are written back by the step.
struct DpvStepMatch {
  std::string secondaryNumberText;
  std::string formattedPrimaryText;
  std::vector<std::string> alternativePrimaries;  // 11-character entries
  bool alternateDesignator = false;
  std::string alternateDesignatorText;            // 6 characters; a leading blank means none
  std::string unitText;
  std::array<std::string, 2> unitCopies;
  bool secondUnit = false;
  std::string secondUnitText;
  bool boxFlag = false;
  bool exclusionFlag = false;
  bool firstLookupFlag = false;
  bool secondLookupFlag = false;
  bool revert = false;
  bool secondRevert = false;
  bool conditionalRevert = false;
  bool revertConfirmation = false;
  int matchCount = 0;
  bool fallback = false;
  bool alternateMatch = false;
  int matchLevel = 0;
  int matchKind = 0;
  int routeKind = 0;
  bool furtherMatch1 = false;
  bool furtherMatch2 = false;
  std::array<bool, 3> retryMatch{};
  bool secondRetry = false;
};

class DpvStep {
 public:
  static constexpr int kLinePoBox = 1;
  static constexpr int kLineStreet = 2;
  static constexpr int kLineRuralRoute = 4;

  // Over a share of the DPV tables opened for the step.
  DpvStep(int lineType, LookupResult& result, const InputTextTable* table, int wordGroup, const int* recordType,
          DpvStepMatch& match);
  // Over the share the caller holds.
  DpvStep(dpv::Acquisition& tables, int lineType, LookupResult& result, const InputTextTable* table, int wordGroup,
          const int* recordType, DpvStepMatch& match);

  // 1 when the step ran or had nothing to do, 0 when the tables failed.
  int Run();

  // Held for the inquiry, not read by the step.
  const InputTextTable* InputTable() const { return table_; }
  int WordGroup() const { return wordGroup_; }

 private:
  void Evaluate();
  void Confirm();
  bool ConfirmAlternatives();
  void AssignFootnotes();
  std::string BuildPrimaryText() const;
  void BuildSecondaryTexts();
  void SetPrimaryField(const std::string& primary);
  void LookUp();
  void CompleteIndicators();
  void ComputeSecondaryDeliveryPoint();
  void RevertZip(int zip);

  // Over own when there is one, else over shared.
  DpvStep(std::unique_ptr<dpv::Acquisition> own, dpv::Acquisition* shared, int lineType, LookupResult& result,
          const InputTextTable* table, int wordGroup, const int* recordType, DpvStepMatch& match);

  std::unique_ptr<dpv::Acquisition> own_;
  dpv::Acquisition& tables_;
  const InputTextTable* table_;
  const int* recordType_;
  DpvDetailRecord& record_;
  int lineType_;
  int wordGroup_;
  LookupResult& result_;
  std::string primary_;
  std::string designator_;
  std::string secondary_;
  std::string route_;
  DpvStepMatch& match_;
};
