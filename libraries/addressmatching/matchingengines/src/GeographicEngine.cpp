/*
 * Adapts the geographic data reader to the matching module's engine interface by forwarding each
 * call unchanged; the class is local to this file, so other code gets one only through the factory
 * at the end.
 */
#include "GeographicEngine.h"

#include "geodata/GeoDataImp.h"

namespace AddressMatching::MatchingLogic {

namespace {

class GeographicEngine final : public IGeographicEngine {
 public:
  ErrorHandling::CGenericError OpenFile(const FileHandling::CFileLocation& location) override {
    return geo_.OpenFile(location);
  }
  bool IsOpen() const override { return geo_.IsOpen(); }
  void Close() override { geo_.Close(); }
  std::shared_ptr<const GeoData::US::GeoPostalPointsData> FindRecord(const std::string& zipPlus4) override {
    return geo_.Lookup(zipPlus4);
  }

 private:
  // Held by value, so each engine has its own reader, destroyed with it.
  GeoData::US::GeoDataImp geo_;
};

}  // namespace

std::unique_ptr<IGeographicEngine> MakeGeographicEngine() { return std::make_unique<GeographicEngine>(); }

}  // namespace AddressMatching::MatchingLogic
