#pragma once
// The DPV query of the ZIP+4 candidate matcher: what it asks about one
// standardized address and how it is built from an answer, the result block
// it reads back, the small lookup interface behind which the DPV and DSF2
// readers sit, and the adapter onto those readers.

#include <array>
#include <cstdint>
#include <string>

namespace AddressMatching::DataFiles {
class CLastLineInterface;
class IDPVDataInterface;
struct DPVLookupInput;
struct DPVLookupResult;
}  // namespace AddressMatching::DataFiles

namespace AddressMatching::MatchingLogic {

class CMatchingInput;
class CMatchingOutput;

// The standardized address the matcher asks about.
struct CDPVQuery {
  std::string zip;
  std::string addOn;
  std::string primary;
  std::string predirectional;
  std::string street;
  std::string suffix;
  std::string postdirectional;
  std::string unitNumber;
  std::string unitDesignator;
  std::string pmbDesignator;
  std::string pmbNumber;
  char recordLetter = ' ';
  bool hasCarrierRoute = false;
  bool twoPoundSigns = false;
  bool uniqueZip = false;
  bool military = false;
  bool addOnSuppressed = false;
  bool secondaryLineTest = false;
  bool passThrough = false;
};

// The unit and PMB a query asks about. The module's lookup asks with the
// answer's own (Of); the matcher's confirmation with the unit of the answer
// built without the secondary and the PMB it reads from the leftover
// secondary.
struct CDPVQuerySecondary {
  std::string unitDesignator;
  std::string unitNumber;
  std::string pmbDesignator;
  std::string pmbNumber;

  static CDPVQuerySecondary Of(const CMatchingOutput& answer);
};

// The query about a standardized answer: its ZIP+4, primary number, street
// parts, record letter and flags, the unit and PMB of the secondary given,
// military from the last line.
CDPVQuery BuildDPVQuery(const CMatchingOutput& answer, CDPVQuerySecondary secondary,
                        const DataFiles::CLastLineInterface& lastLine, bool secondaryLineTest);
// The same query written over query, every field (its texts' storage kept).
void BuildDPVQuery(const CMatchingOutput& answer, CDPVQuerySecondary secondary,
                   const DataFiles::CLastLineInterface& lastLine, bool secondaryLineTest, CDPVQuery& query);

// The answer of one query; every field at its default before the lookup.
struct CDPVResultBlock {
  char confirmation = ' ';
  char enhancedIndicator = ' ';
  std::array<char, 6> indicators1to6{' ', ' ', ' ', ' ', ' ', ' '};
  std::array<char, 4> dsf2Indicators{' ', ' ', ' ', ' '};
  std::array<char, 4> indicators7to10{' ', ' ', ' ', ' '};
  std::uint8_t nonDeliveryDays = 0;
  std::uint8_t noStatReason = 0;
  std::int16_t dsf2Value = 0;
  std::int32_t dsf2Number = 0;
  std::string footnotes;
  std::uint8_t spare = 0;
};

// One DPV (or DSF2) lookup of a standardized address. Never deleted through
// this interface.
class IDPVConfirmationLookup {
 public:
  virtual void LookupDPV(const CMatchingInput& input, const CDPVQuery& query, CDPVResultBlock& result) = 0;

 protected:
  ~IDPVConfirmationLookup() = default;
};

// The matcher's two lookups; either may be absent.
struct CDPVLookups {
  IDPVConfirmationLookup* dpv = nullptr;
  IDPVConfirmationLookup* dsf2 = nullptr;
};

// The lookup over a DPV.cas or DSF.cas reader.
//
// Query onto the reader's input: zip, addon, primary as they are; the unit
// number is the secondary and the unit designator the designator; the PMB
// number the pmb; the record letter the record type; matched when the
// answer has a carrier route; unique ZIP and military as they are; the
// suppressed add-on (routes R777, R779) the phantom route; a retry without
// the primary's trailing letter is always allowed. Directionals, street,
// suffix, PMB designator, the two-'#' flag, the secondary-line test and the
// pass-through flag take no part in the reader's key.
//
// Reader's result onto the block, field by field in the order both keep:
// confirmation -> confirmation; second indicator -> enhanced indicator;
// CMRA, flags 1-5 -> indicators 1-6; flags 6-9 -> DSF2 indicators 1-4;
// flags 10-12 -> indicators 7-9 (indicator 10 stays blank); extra code ->
// non-delivery-days mask; code -> no-stat reason; count -> DSF2 value;
// value -> DSF2 number; footnotes -> footnotes; list flag -> spare byte.
class CDPVReaderAdapter final : public IDPVConfirmationLookup {
 public:
  explicit CDPVReaderAdapter(DataFiles::IDPVDataInterface& reader) : reader_(reader) {}

  void LookupDPV(const CMatchingInput& input, const CDPVQuery& query, CDPVResultBlock& result) override;

  static DataFiles::DPVLookupInput ToLookupInput(const CDPVQuery& query);
  static void ToResultBlock(const DataFiles::DPVLookupResult& found, CDPVResultBlock& result);

 private:
  DataFiles::IDPVDataInterface& reader_;
};

}  // namespace AddressMatching::MatchingLogic
