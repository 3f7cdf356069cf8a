// The factory of the geographic, LACSLink and SuiteLink engines (with the
// loaded reference tables) and the matching module's default constructor.
//
// Adding an engine: the engine library (a target of layer 7 that links
// addressmatchinglogiclib and implements IGeographicEngine, ILACSLinkEngine
// or ISuiteLinkEngine of matchinglogic/MatchingEngines.h) offers one function
// in its public header that makes its engine, e.g.
// `std::unique_ptr<ML::ILACSLinkEngine> LACSLink::MakeLACSLinkEngine()`.
// Add that library to DEPENDS in this folder's CMakeLists.txt, include its
// header below and set its member of CMatchingEngines in
// CreateMatchingEngines(); nothing else changes. Tests that want another
// engine (or none) build the module with CMatchingModule(CMatchingEngines).

#include "GeographicEngine.h"
#include "lacslink/LACSLinkEngine.h"
#include "matchinglogic/MatchingEngines.h"
#include "matchinglogic/MatchingModule.h"
#include "referencetables/ReferenceTableFiles.h"
#include "suitelink/SuiteLinkEngine.h"

namespace AddressMatching::MatchingLogic {

CMatchingEngines CreateMatchingEngines() {
  CMatchingEngines engines;
  engines.geographic = MakeGeographicEngine();
  engines.lacsLink = LACSLink::MakeLACSLinkEngine();
  engines.suiteLink = Ostrel::SuiteLinkLib::MakeSuiteLinkEngine();
  engines.referenceTables = LoadedReferenceTables();
  return engines;
}

CMatchingModule::CMatchingModule() : CMatchingModule(CreateMatchingEngines()) {}

}  // namespace AddressMatching::MatchingLogic
