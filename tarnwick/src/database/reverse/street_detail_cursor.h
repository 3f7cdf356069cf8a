#pragma once
// The street detail of one ZIP Code as a flat sequence of items: street by
// street and record by record, each record's gross ranges expanded into
// ZIP+4 ranges (their own add-on, their sub-ranges, and the add-ons that a
// stepping algorithm gives the hundreds of a range) and holdouts, with the
// street's name, directionals and suffix alongside. It reads the newer
// street-data layout (17- or 22-byte records, 16-bit street-list words,
// 3-byte holdout keys) in place; every read is bounded by the data's
// section, and data that leads outside it ends the walk.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "database/access/street_data_records.h"
#include "database/reverse/detail_item.h"

class StreetDetailCursor {
 public:
  StreetDetailCursor() = default;
  explicit StreetDetailCursor(const StreetDataView& view) { Reset(view); }

  // Binds the cursor to a ZIP Code's data (none: no streets) and starts at
  // its first street.
  void Reset(const StreetDataView& view);
  // The next item with its street's texts; false when the ZIP Code is
  // exhausted, a street has no name entry or the data is damaged. With
  // single, each record gives only its first gross range's first item.
  bool Next(std::string& name, std::string& preDirectional, std::string& suffix, std::string& postDirectional,
            DetailItem& item, bool single);
  // The name index of the last delivered item: its firm's number in the
  // firm-name table; -1 for none.
  std::int32_t NameIndex() const { return currentNameIndex_; }

 private:
  enum class Decoded { kItems, kFiller, kEnd };
  bool Advance();
  Decoded DecodeRecord(std::string& name, bool single);
  const std::uint8_t* RecordAt(std::int64_t index) const;
  // The first record and record count of a street-list entry.
  bool StreetListEntry(std::int64_t street, std::int64_t& first, std::int32_t& count) const;
  void FillItems(const std::uint8_t* record, bool single);
  void ExpandGrossRanges(const std::uint8_t* record, bool single);
  void ExpandGrossRange(const std::uint8_t* range, std::size_t step, int type, char& oddEven);
  void ExpandSubRanges(const std::uint8_t* range, const std::string& low, const std::string& high);
  void ExpandHoldouts(const std::uint8_t* range, const std::string& low, const std::string& high, char oddEven);
  // False when the holdout's data leads outside the data.
  bool AddHoldoutItem(std::uint32_t offset, std::uint8_t flags, const DetailItem& prepared);
  // The range's item and, when stepped, those its algorithm assigns.
  void ExpandRange(std::string low, std::string high, std::uint32_t rangeLow, std::uint32_t rangeHigh,
                   std::uint16_t addOn, char oddEven, char algorithm, char type, bool stepped);
  void AddSteppedItems(std::uint32_t low, std::uint32_t high, std::uint16_t addOn, char oddEven, char algorithm,
                       char type);
  void AddNumberedItems(const std::uint8_t* record);
  void AddItem(DetailItem item);
  bool Full() const;
  std::uint32_t HeaderWord(std::size_t field) const;

  StreetDataView view_;
  std::int32_t streetCount_ = 0, streetIndex_ = 0;
  std::int32_t recordCount_ = 0, recordIndex_ = 0;
  std::vector<DetailItem> items_;
  std::size_t itemCount_ = 0, nextItem_ = 0;
  std::string name_, preDirectional_, suffix_, postDirectional_;
  std::string lastLineText_, lastLineKey_;
  bool wide_ = false;
  bool firstCall_ = true;
  std::int64_t lastLinkedBase_ = -1;
  std::int32_t nameCounter_ = 0;
  std::int32_t currentNameIndex_ = -1;
  // A read of the record being expanded led outside the data.
  bool damaged_ = false;
};
