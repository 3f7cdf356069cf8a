#pragma once
// One ZIP+4 detail record of a reverse-nine lookup. The getters' order is
// part of the interface: callers bind to the slots. Text getters hand out a
// new string owned by the caller.

#include <cstdint>
#include <memory>

#include "moravex/MoravexApi.h"
#include "tolvane/IKvString.h"

class MORAVEX_API IKvReverse9Info {
 public:
  IKvReverse9Info() = default;
  IKvReverse9Info(const IKvReverse9Info&) {}
  IKvReverse9Info& operator=(const IKvReverse9Info&) { return *this; }
  virtual ~IKvReverse9Info() = default;

  virtual std::uint16_t GetAddonHigh() = 0;
  virtual std::uint16_t GetAddonLow() = 0;
  virtual std::unique_ptr<IKvString> GetPrimaryLow() = 0;
  virtual std::unique_ptr<IKvString> GetPrimaryHigh() = 0;
  virtual char GetPrimaryOddEven() = 0;
  virtual std::unique_ptr<IKvString> GetUnitDesignator() = 0;
  virtual std::unique_ptr<IKvString> GetSecondaryHigh() = 0;
  virtual std::unique_ptr<IKvString> GetSecondaryLow() = 0;
  virtual char GetSecondaryOddEven() = 0;
  virtual std::unique_ptr<IKvString> GetPreDirectional() = 0;
  virtual std::unique_ptr<IKvString> GetStreetName() = 0;
  virtual std::unique_ptr<IKvString> GetPostDirectional() = 0;
  virtual std::unique_ptr<IKvString> GetCarrierRoute() = 0;
  virtual std::unique_ptr<IKvString> GetLastLineNumber() = 0;
  virtual char GetRecordType() = 0;
  // 0 to 5 for the record types F, G, H, P, R, S; 6 otherwise.
  virtual int GetRecordTypeCode() = 0;
  virtual std::unique_ptr<IKvString> GetSuffix() = 0;
  // A high-rise default: type H, no unit designator, equal secondary
  // numbers that read as 0.
  virtual bool IsHighRiseDefault() = 0;
  virtual std::unique_ptr<IKvString> GetCity() = 0;
  virtual std::unique_ptr<IKvString> GetState() = 0;
  virtual std::unique_ptr<IKvString> GetReserved1() = 0;
  virtual std::unique_ptr<IKvString> GetReserved2() = 0;
  virtual std::unique_ptr<IKvString> GetReserved3() = 0;
  virtual std::unique_ptr<IKvString> GetUrbanization() = 0;
};
