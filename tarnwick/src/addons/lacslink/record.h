#pragma once
// One record of a fixed-width table: up to six fields, held as one image of
// the record's bytes (the real fields in slot order, no gaps), with an
// optional key field chosen by the name of its kind. A new record is all
// blanks and has no key field.

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "addons/lacslink/record_fields.h"

namespace ncla {

template <class F1, class F2 = NullF2, class F3 = NullF3, class F4 = NullF4, class F5 = NullF5, class F6 = NullF6>
class Record {
 public:
  static constexpr std::array<std::size_t, 6> kWidths = {F1::kWidth, F2::kWidth, F3::kWidth,
                                                         F4::kWidth, F5::kWidth, F6::kWidth};
  static constexpr std::array<std::string_view, 6> kNames = {F1::kName, F2::kName, F3::kName,
                                                             F4::kName, F5::kName, F6::kName};
  static constexpr std::int32_t kWidth =
      static_cast<std::int32_t>(F1::kWidth + F2::kWidth + F3::kWidth + F4::kWidth + F5::kWidth + F6::kWidth);
  static constexpr std::int32_t kFieldCount = !kIsPlaceholder<F1> + !kIsPlaceholder<F2> + !kIsPlaceholder<F3> +
                                              !kIsPlaceholder<F4> + !kIsPlaceholder<F5> + !kIsPlaceholder<F6>;
  static_assert(kFieldCount > 0, "a record has a real first field");
  static_assert(
      [] {
        for (std::size_t slot = 0; slot < kWidths.size(); ++slot) {
          if ((slot < static_cast<std::size_t>(kFieldCount)) != (kWidths[slot] > 0)) return false;
        }
        return true;
      }(),
      "placeholders follow every real field");

  Record() { image_.fill(' '); }
  virtual ~Record() = default;

  // The record's key field against the first key-length bytes of the key,
  // as unsigned bytes: negative, 0 or positive; 0 without a key field.
  virtual int CompareKey(const void* key) const {
    if (!keySelected_ || keyLength_ <= 0) return 0;
    return std::memcmp(image_.data() + keyOffset_, key, static_cast<std::size_t>(keyLength_));
  }
  virtual std::int32_t GetFieldCount() const { return fieldCount_; }
  virtual bool HasKeyField() const { return keySelected_; }
  virtual const std::string& GetKeyFieldName() const { return keyName_; }
  virtual std::int32_t GetWidth() const { return width_; }
  virtual std::int32_t GetKeyLength() const { return keyLength_; }
  virtual std::int32_t GetKeyOffset() const { return keyOffset_; }
  virtual std::int32_t GetTypeFieldCount() const { return kFieldCount; }
  virtual std::int32_t GetTypeWidth() const { return kWidth; }
  // Makes the first slot whose kind has that name the key field (a
  // placeholder lies at the record's end with length 0); false, and no key
  // field, when no slot has it. The key field already chosen stays.
  virtual bool SelectKeyField(const std::string& name) {
    if (keySelected_ && keyName_ == name) return true;
    keySelected_ = true;
    keyOffset_ = -1;
    keyLength_ = -1;
    keyName_.clear();
    std::size_t offset = 0;
    for (std::size_t slot = 0; slot < kNames.size(); ++slot) {
      if (kNames[slot] == name) {
        keyName_ = std::string(kNames[slot]);
        keyOffset_ = static_cast<std::int32_t>(offset);
        keyLength_ = static_cast<std::int32_t>(kWidths[slot]);
        return true;
      }
      offset += kWidths[slot];
    }
    keySelected_ = false;
    return false;
  }

  // The record's bytes.
  std::uint8_t* Image() { return image_.data(); }
  const std::uint8_t* Image() const { return image_.data(); }
  // The bytes of slot 1 to 6.
  template <std::size_t Slot>
  std::string_view FieldText() const {
    static_assert(Slot >= 1 && Slot <= 6);
    std::size_t offset = 0;
    for (std::size_t slot = 0; slot + 1 < Slot; ++slot) offset += kWidths[slot];
    return std::string_view(reinterpret_cast<const char*>(image_.data()) + offset, kWidths[Slot - 1]);
  }

 private:
  std::array<std::uint8_t, static_cast<std::size_t>(kWidth)> image_;
  std::int32_t fieldCount_ = kFieldCount;
  std::int32_t keyOffset_ = -1;
  std::int32_t keyLength_ = -1;
  std::int32_t width_ = kWidth;
  std::string keyName_;
  bool keySelected_ = false;
};

}  // namespace ncla
