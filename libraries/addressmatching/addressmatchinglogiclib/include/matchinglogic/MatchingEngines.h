#pragma once
// The geographic, LACSLink and SuiteLink engines a matching module owns, as
// the module sees them, and the one place that makes them. Until the engines
// of those products exist the factory gives none: the module then skips the
// product with a warning.

#include <memory>

#include "datafiles/DataFileModule.h"

namespace AddressMatching::MatchingLogic {

class IGeographicEngine : public DataFiles::IGeographicDataEngine {
 public:
  virtual ~IGeographicEngine() = default;
  // True while a geographic data file is open.
  virtual bool IsOpen() const = 0;
  virtual void Close() = 0;
};

class ILACSLinkEngine : public DataFiles::ILACSLinkDataEngine {
 public:
  virtual ~ILACSLinkEngine() = default;
  // True once Init succeeded and until Close.
  virtual bool IsInitialised() const = 0;
  virtual void Close() = 0;
};

class ISuiteLinkEngine : public DataFiles::ISuiteLinkDataEngine {
 public:
  virtual ~ISuiteLinkEngine() = default;
  // True once Init succeeded and until Unload.
  virtual bool IsInitialised() const = 0;
  // Drops the loaded file; the engine is as new.
  virtual void Unload() = 0;
};

struct CMatchingEngines {
  std::unique_ptr<IGeographicEngine> geographic;
  std::unique_ptr<ILACSLinkEngine> lacsLink;
  std::unique_ptr<ISuiteLinkEngine> suiteLink;
};

// The engines of a new matching module.
CMatchingEngines CreateMatchingEngines();

}  // namespace AddressMatching::MatchingLogic
