/*
 * Keeps the records of one lookup alive and shows them to the host through the exported
 * interfaces. The list takes the records in when it is built; GetItem then wraps the address of
 * one record in a small info object, whose text getters build a new string on each call. Nothing
 * here changes a record after that, so repeated reads agree.
 */
#pragma once
// The result objects of a reverse-nine lookup: the list owns copies of the
// records; an info object is a view of one of them.

#include <deque>
#include <memory>
#include <utility>

#include "Reverse9Record.h"
#include "moravex/IKvReverse9List.h"

namespace MoravexLib {

// The container is never altered after construction, which keeps the addresses handed to info
// objects valid until the list is destroyed.
class KvReverse9List final : public IKvReverse9List {
 public:
  // Taken by value and moved on, so a caller that passes a temporary or moves its container in
  // avoids copying the records.
  explicit KvReverse9List(std::deque<Reverse9Record> records) : records_(std::move(records)) {}
  std::uint32_t GetCount() override { return static_cast<std::uint32_t>(records_.size()); }
  std::unique_ptr<IKvReverse9Info> GetItem(std::uint32_t index) override;

 private:
  std::deque<Reverse9Record> records_;
};

// Holds no data of its own: deleting a view leaves the record in place, and several views of one
// record can exist together.
class KvReverse9Info final : public IKvReverse9Info {
 public:
  // The pointer must not be null, since the getters follow it without a check.
  explicit KvReverse9Info(const Reverse9Record* record) : record_(record) {}

  std::uint16_t GetAddonHigh() override { return record_->addonHigh; }
  std::uint16_t GetAddonLow() override { return record_->addonLow; }
  std::unique_ptr<IKvString> GetPrimaryLow() override { return Text(record_->primaryLow); }
  std::unique_ptr<IKvString> GetPrimaryHigh() override { return Text(record_->primaryHigh); }
  char GetPrimaryOddEven() override { return record_->primaryOddEven; }
  std::unique_ptr<IKvString> GetUnitDesignator() override { return Text(record_->unitDesignator); }
  std::unique_ptr<IKvString> GetSecondaryHigh() override { return Text(record_->secondaryHigh); }
  std::unique_ptr<IKvString> GetSecondaryLow() override { return Text(record_->secondaryLow); }
  char GetSecondaryOddEven() override { return record_->secondaryOddEven; }
  std::unique_ptr<IKvString> GetPreDirectional() override { return Text(record_->preDirectional); }
  std::unique_ptr<IKvString> GetStreetName() override { return Text(record_->streetName); }
  std::unique_ptr<IKvString> GetPostDirectional() override { return Text(record_->postDirectional); }
  std::unique_ptr<IKvString> GetCarrierRoute() override { return Text(record_->carrierRoute); }
  std::unique_ptr<IKvString> GetLastLineNumber() override { return Text(record_->lastLineNumber); }
  char GetRecordType() override { return record_->recordType; }
  int GetRecordTypeCode() override { return record_->recordTypeCode; }
  std::unique_ptr<IKvString> GetSuffix() override { return Text(record_->suffix); }
  bool IsHighRiseDefault() override;
  std::unique_ptr<IKvString> GetCity() override { return Text(record_->city); }
  std::unique_ptr<IKvString> GetState() override { return Text(record_->state); }
  std::unique_ptr<IKvString> GetReserved1() override { return Text(record_->reserved1); }
  std::unique_ptr<IKvString> GetReserved2() override { return Text(record_->reserved2); }
  std::unique_ptr<IKvString> GetReserved3() override { return Text(record_->reserved3); }
  std::unique_ptr<IKvString> GetUrbanization() override { return Text(record_->urbanization); }

 private:
  // A new string holding a copy of the text; null when it cannot be made.
  static std::unique_ptr<IKvString> Text(const platform::CString& text);

  // Borrowed from the list and never deleted here. It dangles once the list is gone, for example
  // when the host's list variable receives the result of another lookup.
  const Reverse9Record* record_;
};

}  // namespace MoravexLib
