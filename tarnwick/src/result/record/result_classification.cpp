// The classification of a lookup result, read from the result's own
// members.

#include <cstdint>

#include "lookup/lookup_result.h"
#include "result/record/lookup_classification.h"

namespace {

// Lets a LookupResult be classified through the LookupResultView interface, turning its flag bytes
// into booleans. The view holds a reference and reads the result at each call, so the result must
// outlive it.
class ResultClassificationView final : public LookupResultView {
 public:
  explicit ResultClassificationView(const LookupResult& result) : result_(result) {}

  ZipCodeTriple AssignedCode() const override { return result_.assignedCodes; }
  std::int32_t RecordTypeCode() const override { return result_.recordTypeCode; }
  bool LacsListed() const override { return result_.nineDigit.lacsListed != 0; }
  bool HighriseWithoutUnit() const override { return result_.nineDigit.highriseWithoutUnit != 0; }
  bool BareDesignator() const override { return result_.GetSuiteLinkCandidateFlag() != 0; }
  bool ListedAddress() const override { return result_.nineDigit.listedAddress != 0; }
  bool UniqueZipMatch() const override { return result_.uniqueZip != 0; }
  bool NoCarrierRoute() const override { return result_.noCarrierRoute != 0; }
  bool IsHighriseZip4Listed() const override { return result_.IsHighriseZip4Listed(); }

 private:
  const LookupResult& result_;
};

}  // namespace

// Builds the view on the stack for the duration of one call and hands lacsListed on without
// reading it.
int ClassifyLookupResult(const LookupResult& result, std::uint8_t* lacsListed) {
  const ResultClassificationView view(result);
  // The argument is a view, so overload resolution picks the other function and this one does not
  // call itself.
  return ClassifyLookupResult(view, lacsListed);
}
