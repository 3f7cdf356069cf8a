/*
 * Reads and checks the SuiteLink header and puts together the schema of the whole file. The header
 * is loaded first; CheckSuiteLinkHeader then inspects it and returns the schema needed for the
 * body, so a wrong signature or version stops the load before any table is read. Errors are thrown
 * as SOFLException.
 */
#include "suitelink/SuiteLinkFile.h"

#include <string>

namespace Ostrel::SuiteLinkLib {

namespace {

using FileHandling::SOFL::SOFLException;

constexpr char kSuiteLinkSignature[] = "QVSL";
constexpr std::uint32_t kSuiteLinkFormatVersion = 0;

// A field stored least significant bit first: whole bytes in little-endian
// order byte-packed, single bits from bit 0 upward bit-packed.
std::uint32_t ReadLowFirst(SOFL::BitInputStream& stream, unsigned bits, bool bitPacked) {
  std::uint32_t value = 0;
  if (bitPacked) {
    // Bits read as 1, 0, 1 give 5, the first one being worth 1.
    for (unsigned i = 0; i < bits; ++i) value |= static_cast<std::uint32_t>(stream.ReadBit() ? 1 : 0) << i;
    return value;
  }
  // Bytes 0x34, 0x12 give 0x1234. Only whole bytes are read here, so the width must be a multiple
  // of 8 and at most 32; the callers pass 8, 16 and 32.
  for (unsigned i = 0; i < bits / 8; ++i) value |= static_cast<std::uint32_t>(stream.ReadByte()) << (8 * i);
  return value;
}

FileSchemas::PackedDate ReadSuiteDate(SOFL::BitInputStream& stream, bool bitPacked) {
  const std::uint32_t year = ReadLowFirst(stream, 16, bitPacked);
  const std::uint32_t month = ReadLowFirst(stream, 8, bitPacked);
  const std::uint32_t day = ReadLowFirst(stream, 8, bitPacked);
  // Packs the parts the way PackedDate takes them apart: 15 March 2024 becomes 0x0F0307E8.
  return {year | (month << 16) | (day << 24)};
}

std::int32_t SuiteDataType(char code) {
  // Lower-case letters are refused as well; 'B' gives 1.
  if (code < 'A' || code > 'C') throw SOFLException("Invalid data type code.");
  return code - 'A';
}

}  // namespace

// The order of the reads is the layout of the header, so they can't be rearranged. The skip
// argument is ignored and the fields are read in any case.
SuiteLinkHeaderSchema::Value SuiteLinkHeaderSchema::Read(const SOFL::StreamPtr& stream, bool bitPacked,
                                                         bool) const {
  SOFL::BitInputStream& in = *stream;
  auto header = std::make_shared<SuiteLinkHeader>();
  FileSchemas::CommonHeader& common = header->release.common;
  common.formatVersion = ReadLowFirst(in, 32, bitPacked);
  for (char& c : common.signature) c = static_cast<char>(ReadLowFirst(in, 8, bitPacked));
  common.dataDate = ReadSuiteDate(in, bitPacked);
  common.commonWord = ReadLowFirst(in, 32, bitPacked);
  header->release.releaseDate = ReadSuiteDate(in, bitPacked);
  const char code = SOFL::IntSchema<char, 8>().Read(stream, bitPacked);
  header->suiteLinkWord = SOFL::IntSchema<int, 16>().Read(stream, bitPacked);
  header->firstDate = ReadSuiteDate(in, bitPacked);
  header->secondDate = ReadSuiteDate(in, bitPacked);
  // The type code is checked only here, after the last field, so an invalid one throws with the
  // whole header already consumed.
  header->dataType = SuiteDataType(code);
  return header;
}

SuiteLinkBodySchema CheckSuiteLinkHeader(const SuiteLinkFileValue& file) {
  // The schema returned depends on element 0, which therefore has to be loaded by now.
  if (!file.IsLoaded(0)) throw SOFLException("Forward reference loading tuple.");
  const FileSchemas::CommonHeader& common = file.Get<0>()->release.common;
  // Compared before the version, although stored after it, so a file of another kind is reported
  // by its signature.
  for (std::size_t i = 0; i < 4; ++i) {
    if (common.signature[i] != kSuiteLinkSignature[i]) {
      throw SOFLException(std::string("File signature mismatch: expected \"") + kSuiteLinkSignature + "\" but was \"" +
                          std::string(common.signature.begin(), common.signature.end()) + "\"");
    }
  }
  if (common.formatVersion != kSuiteLinkFormatVersion) {
    // Printed as signed: a stored 0xFFFFFFFF shows as -1.
    throw SOFLException("File format version mismatch: expected " + std::to_string(kSuiteLinkFormatVersion) +
                        " but was " + std::to_string(static_cast<std::int32_t>(common.formatVersion)) + ".");
  }
  // The record map stays in the file: a cache limit of 0.
  return SuiteLinkBodySchema(std::make_tuple(CorrectionTableSchema(), Zip4TableSchema(), NoiseWordTableSchema(),
                                             SubstitutionTableSchema(), SuiteRecordMapSchema(0)));
}

SuiteLinkFileSchema MakeSuiteLinkFileSchema() {
  // One function per element, in file order. The header's needs nothing from the value and ignores
  // it; the body's relies on the header loaded before it.
  return SuiteLinkFileSchema(SuiteLinkFileSchema::Functions(
      [](const SuiteLinkFileValue&) { return SuiteLinkHeaderSchema(); }, &CheckSuiteLinkHeader));
}

}  // namespace Ostrel::SuiteLinkLib
