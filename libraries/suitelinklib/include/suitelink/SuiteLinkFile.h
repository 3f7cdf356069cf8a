#pragma once
// SuiteLink.cas: a SOFL file read byte-packed from bit 0, made of a header
// and a body. The header identifies the file (format version 0, signature
// "QVSL") and carries its dates; the body is a concatenation of five tables:
//   0 add-on corrections: (ZIP+4, replacement add-on), sorted by ZIP+4;
//   1 the ZIP+4 codes that have suite records, sorted;
//   2 noise words of firm names;
//   3 word substitutions (word, replacement);
//   4 per two-digit ZIP prefix, the suite records sorted by their hash.

#include <array>
#include <cstdint>
#include <memory>
#include <tuple>

#include "suitelink/SoflConcat.h"
#include "suitelink/SoflMap.h"
#include "suitelink/SoflSchemas.h"

namespace Ostrel::FileSchemas {

// A date held as one word: year in bits 0 to 15, month in bits 16 to 23,
// day in bits 24 to 31 (the four stored bytes read little-endian).
struct PackedDate {
  std::uint32_t word = 0;
  std::int32_t Year() const { return static_cast<std::int16_t>(word & 0xFFFF); }
  std::int32_t Month() const { return static_cast<std::int32_t>((word >> 16) & 0xFF); }
  std::int32_t Day() const { return static_cast<std::int32_t>(word >> 24); }
};

struct CommonHeader {
  std::uint32_t formatVersion = 0;
  std::array<char, 4> signature{};
  PackedDate dataDate;
  std::uint32_t commonWord = 0;
};

struct ReleaseDateHeader {
  CommonHeader common;
  PackedDate releaseDate;
};

}  // namespace Ostrel::FileSchemas

namespace Ostrel::SuiteLinkLib {

namespace SOFL = Ostrel::FileHandling::SOFL;

struct SuiteLinkHeader {
  FileSchemas::ReleaseDateHeader release;
  std::int32_t dataType = 0;  // 'A', 'B', 'C' as 0, 1, 2
  std::int32_t suiteLinkWord = 0;
  FileSchemas::PackedDate firstDate;
  FileSchemas::PackedDate secondDate;
};

class SuiteLinkHeaderSchema {
 public:
  using Value = std::shared_ptr<const SuiteLinkHeader>;
  Value Read(const SOFL::StreamPtr& stream, bool bitPacked, bool skip = false) const;
};

using ByteStringSchema = SOFL::SequenceSchema<SOFL::IntSchema<char, 8>, SOFL::IntSchema<unsigned char, 8>>;
using TableCount = SOFL::IntSchema<unsigned int, 32>;
using CorrectionSchema = SOFL::TupleSchema<std::tuple<SOFL::IntSchema<int, 30>, SOFL::IntSchema<int, 14>>>;
using CorrectionTableSchema = SOFL::SequenceSchema<CorrectionSchema, TableCount>;
using Zip4TableSchema = SOFL::SequenceSchema<SOFL::IntSchema<int, 30>, TableCount>;
using NoiseWordTableSchema = SOFL::SequenceSchema<ByteStringSchema, TableCount>;
using SubstitutionTableSchema =
    SOFL::SequenceSchema<SOFL::TupleSchema<std::tuple<ByteStringSchema, ByteStringSchema>>, TableCount>;
using SuiteRecordSchema = SOFL::TupleSchema<std::tuple<SOFL::RepeatSchema<SOFL::IntSchema<unsigned char, 8>, 8>,
                                                       SOFL::RepeatSchema<SOFL::IntSchema<char, 8>, 4>,
                                                       SOFL::RepeatSchema<SOFL::IntSchema<char, 8>, 8>>>;
using SuiteRecordListSchema = SOFL::SequenceSchema<SuiteRecordSchema, TableCount>;
using SuiteRecordMapSchema = SOFL::MapSchema<SOFL::IntSchema<unsigned char, 7>, SuiteRecordListSchema>;
using SuiteLinkBodySchema = SOFL::ConcatSchema<std::tuple<CorrectionTableSchema, Zip4TableSchema,
                                                          NoiseWordTableSchema, SubstitutionTableSchema,
                                                          SuiteRecordMapSchema>>;
using SuiteLinkFileSchema = SOFL::VarTupleSchema<std::tuple<SuiteLinkHeaderSchema, SuiteLinkBodySchema>>;
using SuiteLinkFileValue = SOFL::VarTupleValue<std::tuple<SuiteLinkHeaderSchema, SuiteLinkBodySchema>>;

using CorrectionTable = CorrectionTableSchema::Value;
using Zip4Table = Zip4TableSchema::Value;
using SuiteRecordList = SuiteRecordListSchema::Value;
using SuiteRecord = SuiteRecordSchema::Value;
using SuiteRecordIterator = SuiteRecordListSchema::ValueImpl::Iterator;

// Checks the loaded header (signature, then version) and gives the body's
// schema.
SuiteLinkBodySchema CheckSuiteLinkHeader(const SuiteLinkFileValue& file);

// The schema of the whole file.
SuiteLinkFileSchema MakeSuiteLinkFileSchema();

}  // namespace Ostrel::SuiteLinkLib
