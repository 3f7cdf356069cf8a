#pragma once
// The engine's result codes (HRESULT layout, facility 4).

#include <cstdint>

namespace ErrorHandling {

constexpr std::int32_t Code(std::uint32_t value) { return static_cast<std::int32_t>(value); }

namespace ResultCode {
constexpr std::int32_t InternalError = Code(0x80040400u);
constexpr std::int32_t NotInitialized = Code(0x80040403u);
constexpr std::int32_t OutOfMemory = Code(0x80040406u);
constexpr std::int32_t NullArgument = Code(0x80040407u);
constexpr std::int32_t InvalidArgument = Code(0x80040408u);
constexpr std::int32_t InputFieldList = Code(0x8004040Au);
constexpr std::int32_t InputRecord = Code(0x8004040Bu);
constexpr std::int32_t CallSequence = Code(0x8004040Cu);
constexpr std::int32_t DatafileNotFound = Code(0x8004040Du);
constexpr std::int32_t DatafileCorrupt = Code(0x8004040Eu);
constexpr std::int32_t DatafileOlder = Code(0x80040410u);
constexpr std::int32_t DatafileNewer = Code(0x80040411u);
constexpr std::int32_t NameParserInit = Code(0x80040412u);
constexpr std::int32_t Cancelled = Code(0x80040414u);
constexpr std::int32_t AllRetrieved = Code(0x80040430u);
constexpr std::int32_t UnexpectedException = Code(0x800404B9u);
}  // namespace ResultCode

// Kinds of data product for GetSpecificErrorCode.
namespace DataProductKind {
constexpr int Address = 0;
constexpr int Dpv = 1;
constexpr int ELot = 2;
constexpr int Rdi = 3;
constexpr int Geocoding = 4;
constexpr int LacsLink = 5;
constexpr int SuiteLink = 6;
constexpr int Dsf2 = 7;
}  // namespace DataProductKind

// The code for a failed data product of a kind: the four general data-file
// codes (not found, unrecognised, older, newer) become the kind's own code;
// any other pair gives the general code back.
std::int32_t GetSpecificErrorCode(std::int32_t general, int kind);

}  // namespace ErrorHandling
