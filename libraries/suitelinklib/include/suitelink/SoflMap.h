/*
 * Reads an index of offsets and keys together with a data area, and hands out each value only when
 * its offset is asked for. MapSchema parses the header, works out where index and data lie, and
 * fills a MapValue that is shared as const afterwards. A caller takes an offset from Entry and
 * passes it to ValueAt, which decodes with a copy of the value schema. Positions and lengths are
 * held in bits throughout, whichever packing the file uses.
 */
#pragma once
// An indexed map of a SOFL file: a header (offset width w, index length,
// data length; lengths in bits bit-packed, in bytes byte-packed), an index of
// (offset, key) entries and the data the offsets point into. A map read from
// a stream whose index and data fit the schema's cache limit is read into
// memory in one piece; a larger one stays in the file and its values are
// read through a stream of the map's own.

#include <cstdint>
#include <limits>
#include <memory>
#include <tuple>
#include <utility>
#include <vector>

#include "suitelink/SoflSchemas.h"

namespace Ostrel::FileHandling::SOFL {

template <class K, class V>
class MapValue;

template <class K, class V>
class MapSchema {
 public:
  using OffsetSchema = IntSchema<std::uint64_t, kRunTimeWidth>;
  using EntrySchema = TupleSchema<std::tuple<OffsetSchema, K>>;
  using IndexSchema = SequenceSchema<EntrySchema, IntSchema<std::uint64_t, 64>>;
  using Value = std::shared_ptr<const MapValue<K, V>>;
  // A map's size is known only from its header, so a sequence of maps must read each one to find
  // the next.
  static constexpr bool kFixedWidth = false;

  // With the default limit of 0, a map with any contents stays in the file when it is read from a
  // stream.
  explicit MapSchema(std::uint64_t cacheLimit = 0, K key = K(), V value = V())
      : cacheLimit_(cacheLimit), key_(std::move(key)), value_(std::move(value)) {}
  std::uint64_t GetCacheLimit() const { return cacheLimit_; }

  // The skip flag is ignored: both overloads leave the source past the data, whatever the caller
  // passes.
  Value Read(BitCursor& cursor, bool bitPacked, bool = false, const BlockOwner& owner = {}) const;
  Value Read(const StreamPtr& stream, bool bitPacked, bool = false) const;

 private:
  struct Header {
    IndexSchema index;
    std::uint64_t indexBits = 0;
    std::uint64_t dataBits = 0;
  };
  template <class Source>
  Header ReadHeader(Source& source, bool bitPacked) const {
    const IntSchema<unsigned char, 6> widthField;
    const IntSchema<std::uint64_t, 64> lengthField;
    const unsigned width = widthField.Read(source, bitPacked);
    const std::uint64_t unit = bitPacked ? 1 : 8;
    Header header;
    header.indexBits = lengthField.Read(source, bitPacked);
    header.dataBits = lengthField.Read(source, bitPacked);
    // Checked before the multiplication, which could otherwise wrap to a small length that passes
    // the later checks.
    if (header.indexBits > std::numeric_limits<std::uint64_t>::max() / unit ||
        header.dataBits > std::numeric_limits<std::uint64_t>::max() / unit) {
      throw SOFLException("Map lengths are too large.");
    }
    // From here on lengths are in bits: a byte-packed index length of 5 becomes 40.
    header.indexBits *= unit;
    header.dataBits *= unit;
    header.index = IndexSchema(EntrySchema(std::tuple<OffsetSchema, K>(OffsetSchema(), key_)), {});
    // The offset width is 0 until set here, and entry positions are multiples of the entry width,
    // so this must come before the index is read.
    std::get<0>(header.index.Element().Members()).SetWidth(static_cast<std::int32_t>(width));
    return header;
  }

  std::uint64_t cacheLimit_;
  K key_;
  V value_;
};

// The value of a map: its index, and its data in memory or in the file.
template <class K, class V>
class MapValue {
 public:
  using Index = typename MapSchema<K, V>::IndexSchema::Value;
  using Key = typename K::Value;

  std::uint32_t Size() const { return index_->Count(); }
  // Entry i of the index as (offset, key).
  std::pair<std::uint64_t, Key> Entry(std::uint32_t i) const {
    // At exists only for fixed-width elements, so the key schema must have a fixed width.
    const auto entry = index_->At(i);
    return {std::get<0>(entry), std::get<1>(entry)};
  }
  // The value stored at an offset of the data (in bytes when byte-packed).
  typename V::Value ValueAt(std::uint64_t offset) const {
    const std::uint64_t unit = bitPacked_ ? 1 : 8;
    if (offset > std::numeric_limits<std::uint64_t>::max() / unit) {
      throw SOFLException("Map offset is too large.");
    }
    // A byte-packed offset of 3 moves 24 bits from the data start. The block goes along as owner,
    // so a lazy value can outlive this map.
    if (inMemory_) {
      BitCursor cursor = dataStart_;
      cursor.Advance(offset * unit);
      return value_.Read(cursor, bitPacked_, false, block_);
    }
    // Seeking before each read lets offsets be asked for in any order.
    stream_->SeekBits(dataStreamStart_ + offset * unit);
    return value_.Read(stream_, bitPacked_, false);
  }
  bool IsInMemory() const { return inMemory_; }

 private:
  friend class MapSchema<K, V>;

  Index index_;
  BlockOwner block_;
  BitCursor dataStart_;
  std::uint64_t dataStreamStart_ = 0;
  StreamPtr stream_;
  V value_;
  bool bitPacked_ = false;
  bool inMemory_ = false;
};

template <class K, class V>
typename MapSchema<K, V>::Value MapSchema<K, V>::Read(BitCursor& cursor, bool bitPacked, bool,
                                                      const BlockOwner& owner) const {
  const Header header = ReadHeader(cursor, bitPacked);
  constexpr std::uint64_t kLargest = std::numeric_limits<std::int32_t>::max();
  if (header.indexBits > kLargest) throw SOFLException("Index length is too large");
  if (header.dataBits > kLargest) throw SOFLException("Data length is too large.");
  auto value = std::make_shared<MapValue<K, V>>();
  value->value_ = value_;
  value->bitPacked_ = bitPacked;
  value->block_ = owner;
  // A copy is read, because the index read stops at its first entry; the data start comes from the
  // header's length instead.
  BitCursor indexStart = cursor;
  value->index_ = header.index.Read(indexStart, bitPacked, false, owner);
  BitCursor at = cursor;
  at.Advance(header.indexBits);
  value->dataStart_ = at;
  at.Advance(header.dataBits);
  cursor = at;
  value->inMemory_ = true;
  return value;
}

template <class K, class V>
typename MapSchema<K, V>::Value MapSchema<K, V>::Read(const StreamPtr& stream, bool bitPacked, bool) const {
  const Header header = ReadHeader(stream, bitPacked);
  const std::uint64_t start = stream->TellBits();
  const std::uint64_t lead = start % 8;
  // Leaves room for the lead bits and the 7 added for rounding, so the byte count below cannot
  // overflow.
  const std::uint64_t limit = std::numeric_limits<std::uint64_t>::max() - 7 - lead;
  if (header.indexBits > limit || header.dataBits > limit - header.indexBits ||
      start > std::numeric_limits<std::uint64_t>::max() - header.indexBits - header.dataBits) {
    throw SOFLException("Map lengths are too large.");
  }
  const std::uint64_t end = start + header.indexBits + header.dataBits;
  // Whole bytes touched: a start at bit 13 gives lead 5, and with 20 index and 10 data bits this
  // is 42 / 8 = 5 bytes, read from byte 1.
  const std::uint64_t bytes = (lead + header.indexBits + header.dataBits + 7) / 8;
  auto value = std::make_shared<MapValue<K, V>>();
  value->value_ = value_;
  value->bitPacked_ = bitPacked;
  if (bytes <= cacheLimit_ && bytes <= std::numeric_limits<std::uint32_t>::max()) {
    auto block = std::make_shared<std::vector<std::uint8_t>>(static_cast<std::size_t>(bytes));
    const std::uint32_t read = stream->ReadAt(start / 8, block->data(), static_cast<std::uint32_t>(bytes));
    if (read < bytes) throw SOFLException("Unexpected EOF inside cached map");
    BitCursor cursor{block->data(), static_cast<unsigned>(lead), block->data() + block->size()};
    value->block_ = block;
    value->inMemory_ = true;
    value->index_ = header.index.Read(cursor, bitPacked, false, block);
    // A fresh cursor, since reading the index has moved the first one past the count field.
    BitCursor data{block->data(), static_cast<unsigned>(lead), block->data() + block->size()};
    data.Advance(header.indexBits);
    value->dataStart_ = data;
  } else {
    // The index keeps the caller's stream and seeks on it for each entry, while values use the
    // separate stream made next.
    value->index_ = header.index.Read(stream, bitPacked, false);
    value->stream_ = std::make_shared<BitInputStream>(*stream);
    value->dataStreamStart_ = start + header.indexBits;
  }
  stream->SeekBits(end);
  return value;
}

}  // namespace Ostrel::FileHandling::SOFL
