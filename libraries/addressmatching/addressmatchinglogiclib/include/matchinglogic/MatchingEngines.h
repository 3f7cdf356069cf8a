#pragma once
// The geographic, LACSLink and SuiteLink engines a matching module owns, as
// the module sees them, with the reference tables it searches, and the one
// place that makes them. The factory and
// the module's default constructor live in the target `matchingengines`
// (libraries/addressmatching/matchingengines), which stands above this
// library and the engine libraries: see the note there on adding an engine.
// A product whose engine the factory does not make is skipped by the module
// with a warning, and the pipeline skips its step.

#include <memory>
#include <string>

#include "datafiles/DataFileModule.h"
#include "errorhandling/GenericError.h"
#include "matchinglogic/ReferenceTables.h"

namespace GeoData::US {
struct GeoPostalPointsData;
}  // namespace GeoData::US

namespace AddressMatching::MatchingLogic {

class CMatchingInput;
class CMatchingOutput;

class IGeographicEngine : public DataFiles::IGeographicDataEngine {
 public:
  virtual ~IGeographicEngine() = default;
  // True while a geographic data file is open.
  virtual bool IsOpen() const = 0;
  virtual void Close() = 0;
  // The geographic record of a ZIP+4 text; null when there is none.
  virtual std::shared_ptr<const GeoData::US::GeoPostalPointsData> FindRecord(const std::string& zipPlus4) = 0;
};

class ILACSLinkEngine : public DataFiles::ILACSLinkDataEngine {
 public:
  virtual ~ILACSLinkEngine() = default;
  // True once Init succeeded and until Close.
  virtual bool IsInitialised() const = 0;
  virtual void Close() = 0;
  // Asks about the address matched into output: converted receives the
  // LACSLink result code (0 not processed, 1 "00", 2 "A", 3 "14", 4 "92",
  // 6 "09"), footnote and indicator and, for codes 2 and 4, the converted
  // address (address lines, urbanization, last line). An error means the
  // step must leave the output as it was.
  virtual ErrorHandling::CGenericError Process(const CMatchingInput& input, const CMatchingOutput& output,
                                               CMatchingOutput& converted, const DataFiles::CDataFileModule& files) = 0;
};

// A SuiteLink answer: status 0 no lookup made, 1 suite found, any other no
// suite.
struct CSuiteLinkResult {
  std::string designator;
  std::string number;
  int status = 0;
};

class ISuiteLinkEngine : public DataFiles::ISuiteLinkDataEngine {
 public:
  virtual ~ISuiteLinkEngine() = default;
  // True once Init succeeded and until Unload.
  virtual bool IsInitialised() const = 0;
  // Drops the loaded file; the engine is as new.
  virtual void Unload() = 0;
  // Looks a business name up for the building of output's ZIP+4 and primary
  // number. A lookup error is the caller's to drop.
  virtual ErrorHandling::CGenericError Lookup(const std::string& name, const CMatchingOutput& output,
                                              CSuiteLinkResult& result) = 0;
};

struct CMatchingEngines {
  std::unique_ptr<IGeographicEngine> geographic;
  std::unique_ptr<ILACSLinkEngine> lacsLink;
  std::unique_ptr<ISuiteLinkEngine> suiteLink;
  // The reference tables the module's searches read; when both are empty
  // the module keeps BuiltInReferenceTables().
  CReferenceTables referenceTables;
};

// The engines of a new matching module. Defined in `matchingengines`: a
// program that default-constructs a CMatchingModule links that target.
CMatchingEngines CreateMatchingEngines();

}  // namespace AddressMatching::MatchingLogic
