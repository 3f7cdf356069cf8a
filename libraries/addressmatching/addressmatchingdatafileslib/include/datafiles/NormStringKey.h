#pragma once
// Normalised words: every word of a street, city or other name is one signed
// 32-bit id in a space shared by the data files, the parser and the matcher
// (-1 none, 0..999999 numbers, 1000001..1000500 ordinals, 1000501..0xFFFFFE
// entries of the semantic string table), with a one-byte form that says in
// which written form the word stands. A name is a list of such keys in word
// order.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace AddressMatching::DataFiles {

// Id conversions. Each returns false and stores -1 when the value lies
// outside its range.
bool NumberToNormStringId(std::int32_t number, std::int32_t& id);
bool NormStringIdToNumber(std::int32_t id, std::int32_t& number);
bool OrdinalToNormStringId(std::int32_t ordinal, std::int32_t& id);
bool NormStringIdToOrdinal(std::int32_t id, std::int32_t& ordinal);
bool TableIndexToNormStringId(std::int32_t index, std::int32_t& id);
bool NormStringIdToTableIndex(std::int32_t id, std::int32_t& index);

namespace NormStringIds {
constexpr std::int32_t None = -1;
constexpr std::int32_t LargestNumber = 999999;
constexpr std::int32_t FirstOrdinal = 1000001;
constexpr std::int32_t LastOrdinal = 1000500;
constexpr std::int32_t FirstTableId = 1000501;
constexpr std::int32_t LastTableId = 0xFFFFFE;
}  // namespace NormStringIds

// The written form of a word: 255 none, 254 the form whose number reads as 0,
// any other value a form number. A plain value (no virtual member), so that
// keys and key lists copy as bytes.
class CSemanticFormKey {
 public:
  static constexpr std::uint8_t Unset = 255;
  static constexpr std::uint8_t Zero = 254;

  CSemanticFormKey() = default;
  explicit CSemanticFormKey(std::uint8_t form) : form_(form) {}
  CSemanticFormKey(const CSemanticFormKey&) = default;
  CSemanticFormKey& operator=(const CSemanticFormKey&) = default;

  // -1 for no form, 0 for the zero form, else the byte.
  int GetFormNumber() const;
  bool IsUnset() const { return form_ == Unset; }
  bool IsFormZero() const { return form_ == Zero; }
  void Reset() { form_ = Unset; }
  void SetFormZero() { form_ = Zero; }
  std::uint8_t GetByte() const { return form_; }

  bool operator==(const CSemanticFormKey& other) const { return form_ == other.form_; }
  // No form sorts before every form; forms compare as unsigned bytes.
  bool operator<(const CSemanticFormKey& other) const;

 private:
  std::uint8_t form_ = Unset;
};

// One normalised word: its id and its form.
class CNormStringKey {
 public:
  CNormStringKey() = default;
  CNormStringKey(std::int32_t id, std::uint8_t form) : id_(id), form_(form) {}
  // From the packed form of the data: form in the low 8 bits, the id in the
  // 24 bits above.
  static CNormStringKey FromPacked(std::uint32_t packed);

  void Reset() {
    id_ = NormStringIds::None;
    form_.Reset();
  }
  std::int32_t GetId() const { return id_; }
  void SetId(std::int32_t id) { id_ = id; }
  const CSemanticFormKey& GetForm() const { return form_; }
  void SetForm(const CSemanticFormKey& form) { form_ = form; }
  // Neither an id nor a form.
  bool IsEmpty() const { return id_ == NormStringIds::None && form_.IsUnset(); }

  bool operator==(const CNormStringKey& other) const { return id_ == other.id_ && form_ == other.form_; }
  // By id (-1 first, the others unsigned), then by form.
  bool operator<(const CNormStringKey& other) const;

 private:
  std::int32_t id_ = NormStringIds::None;
  CSemanticFormKey form_;
};
static_assert(std::is_trivially_copyable_v<CNormStringKey>);

// True when id a sorts before id b: -1 first, the others compared unsigned.
bool CompareNormStringIds(std::int32_t a, std::int32_t b);

// A name as its words' keys, in word order.
class CNormStringKeyList {
 public:
  CNormStringKeyList() = default;
  virtual ~CNormStringKeyList() = default;
  CNormStringKeyList(const CNormStringKeyList&) = default;
  CNormStringKeyList& operator=(const CNormStringKeyList&) = default;
  CNormStringKeyList(CNormStringKeyList&&) = default;
  CNormStringKeyList& operator=(CNormStringKeyList&&) = default;

  void Clear() { keys_.clear(); }
  // Room for this many keys without growing.
  void Reserve(int count) { keys_.reserve(static_cast<std::size_t>(count)); }
  // Frees the storage too.
  void FreeKeys() { std::vector<CNormStringKey>().swap(keys_); }
  void Add(const CNormStringKey& key) { keys_.push_back(key); }
  // Appends a key with the id and no form.
  void AddId(std::int32_t id) { keys_.emplace_back(id, CSemanticFormKey::Unset); }
  void AppendList(const CNormStringKeyList& other);
  int GetCount() const { return static_cast<int>(keys_.size()); }
  bool IsEmpty() const { return keys_.empty(); }
  // The key at i; an empty key outside 0..count-1.
  CNormStringKey GetAt(int i) const;
  const std::vector<CNormStringKey>& GetKeys() const { return keys_; }

  // Same count and equal keys position by position.
  bool operator==(const CNormStringKeyList& other) const { return keys_ == other.keys_; }
  // Same count and equal ids position by position; forms are ignored.
  bool EqualIds(const CNormStringKeyList& other) const;
  // Lexicographic order of the keys; a list that ends first is smaller.
  bool Less(const CNormStringKeyList& other) const;
  // The same order on the ids alone.
  bool LessIds(const CNormStringKeyList& other) const;

  // Replaces the keys by those of the text's words, as the semantic string
  // table normalises them; empty when no table is loaded or a word is unknown.
  void AddSemanticString(const std::string& text);

 private:
  std::vector<CNormStringKey> keys_;
};

// What the data files need of the parser's semantic string table: turning a
// text into the keys of its words, and the ids of directionals and street
// suffixes (the EWS reader). The table registers itself once it is loaded
// (SetSemanticKeyNormalizer) and stays registered until it is gone.
class ISemanticKeyNormalizer {
 public:
  // Empties keys, then fills them with the keys of the text's words in word
  // order; false when a word is not in the table.
  virtual bool NormalizeToKeyList(const std::string& text, CNormStringKeyList& keys) const = 0;
  // The semantic id of the word as a directional; -1 when it is none.
  virtual std::int32_t GetDirectionalId(std::string_view text) const = 0;
  // The semantic id of the word as a street suffix; -1 when it is none.
  virtual std::int32_t GetSuffixId(std::string_view text) const = 0;

 protected:
  ~ISemanticKeyNormalizer() = default;
};

// Registers the process-wide normaliser (null withdraws it).
void SetSemanticKeyNormalizer(const ISemanticKeyNormalizer* normalizer);
const ISemanticKeyNormalizer* GetSemanticKeyNormalizer();

// A key list that is a fixed phrase of the road-type words.
class const_CNormStringKeyList : public CNormStringKeyList {
 public:
  const_CNormStringKeyList() = default;
  ~const_CNormStringKeyList() override = default;
};

#define OSTREL_ROAD_TYPE_LIST(Name, phrase)                            \
  class Name##NormStringKeyList : public const_CNormStringKeyList {    \
   public:                                                             \
    static constexpr const char* Phrase = phrase;                      \
    Name##NormStringKeyList() { AddSemanticString(Phrase); }           \
  };                                                                   \
  const const_CNormStringKeyList& GetRoadTypeKeyList##Name();

OSTREL_ROAD_TYPE_LIST(INTERSTATE_HIGHWAY, "INTERSTATE HIGHWAY")
OSTREL_ROAD_TYPE_LIST(INTERSTATE, "INTERSTATE")
OSTREL_ROAD_TYPE_LIST(COUNTY_ROUTE, "COUNTY ROUTE")
OSTREL_ROAD_TYPE_LIST(STATE_ROUTE, "STATE ROUTE")
OSTREL_ROAD_TYPE_LIST(COUNTY_HIGHWAY, "COUNTY HIGHWAY")
OSTREL_ROAD_TYPE_LIST(HWY, "HWY")
OSTREL_ROAD_TYPE_LIST(U_S_HIGHWAY, "U S HIGHWAY")
OSTREL_ROAD_TYPE_LIST(COUNTY_ROAD, "COUNTY ROAD")
OSTREL_ROAD_TYPE_LIST(STATE_ROAD, "STATE ROAD")
OSTREL_ROAD_TYPE_LIST(US_ROUTE, "US ROUTE")
OSTREL_ROAD_TYPE_LIST(STATE_HIGHWAY, "STATE HIGHWAY")
OSTREL_ROAD_TYPE_LIST(COUNTRY_ROAD, "COUNTRY ROAD")
OSTREL_ROAD_TYPE_LIST(US_HIGHWAY, "US HIGHWAY")

#undef OSTREL_ROAD_TYPE_LIST

}  // namespace AddressMatching::DataFiles
