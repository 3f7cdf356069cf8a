#pragma once
// The classification of a lookup result that decides the default-match
// return code: 0 or 2 a plain match, 1 or 3 a default match, 4 no valid
// result. It reads only the result's fields named here, through a narrow
// view the result record provides, and the option set.

#include <cstdint>

#include "lookup/zip_code_triple.h"

class LookupResult;

class LookupResultView {
 public:
  virtual ~LookupResultView() = default;
  // The assigned ZIP Code, add-on and delivery point.
  virtual ZipCodeTriple AssignedCode() const = 0;
  // Its low six bits are the record code.
  virtual std::int32_t RecordTypeCode() const = 0;
  virtual bool LacsListed() const = 0;
  // A highrise record answered without a secondary number.
  virtual bool HighriseWithoutUnit() const = 0;
  virtual bool BareDesignator() const = 0;
  virtual bool ListedAddress() const = 0;
  virtual bool UniqueZipMatch() const = 0;
  // No carrier route was found for the result's ZIP+4.
  virtual bool NoCarrierRoute() const = 0;
  // The result's ZIP and add-on are in the highrise list.
  virtual bool IsHighriseZip4Listed() const = 0;
};

// Sets lacsListed (1 or 0) to the result's LACS flag when it is not null.
int ClassifyLookupResult(const LookupResultView& result, std::uint8_t* lacsListed);

// The same over a lookup result: the LACS flag and the highrise and listed
// address flags the nine-digit path and the finishing leave, the
// bare-designator flag (the SuiteLink flag of its choice bytes), the
// unique-ZIP flag, the no-carrier-route mark and the highrise list.
int ClassifyLookupResult(const LookupResult& result, std::uint8_t* lacsListed);
