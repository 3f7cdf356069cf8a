#pragma once
// The entries of the engine's street candidate pool that the binary street
// match fills for the records it keeps: a copy of the working candidate
// with the ZIP+4 assignment's answer, the record (or its base record) as a
// located header, the ranges of the streets related to the record, and the
// record's ZIP text. Record offsets are counted from the ZIP Code's
// street-name list, as the header records hold them.

#include <cstdint>
#include <span>

#include "database/access/street_data_records.h"
#include "street/assignment/street_record_detail.h"
#include "street/binary/binary_match_workspace.h"
#include "street/binary/street_record_candidate.h"

// The codes of a street record: suffix (byte 0), predirectional and
// postdirectional (low halves of bytes 1 and 2).
inline std::int32_t RecordSuffixCode(const std::uint8_t* record) { return record[0]; }
inline std::int32_t RecordPreDirectional(const std::uint8_t* record) { return record[1] & 0x0F; }
inline std::int32_t RecordPostDirectional(const std::uint8_t* record) { return record[2] & 0x0F; }

// The range class letter of a record ('D' for one the data does not hold
// whole, or in the older format).
char RecordRangeClassLetter(const StreetDataRecords& database, const std::uint8_t* record);

// Points the locator at the record: its address, the street-name index and
// the record's three codes.
void LocateRecord(vqm::HeaderInfo& locator, const std::uint8_t* record, std::int32_t nameIndex);

// The entry becomes the working candidate with the working detail's
// assignment fields, the chosen candidate's assignment result and copy
// flag, its primary record's range class letter, and for a number not 0
// the number's hexadecimal text as secondary text.
void CopyCandidateToEntry(const StreetRecordCandidate& working, const StreetRecordDetail& workingDetail,
                          StreetRecordCandidate& entry, const BinaryMatchWorkspace& workspace,
                          const StreetDataRecords& database, std::uint32_t number);

// A header for the record's base record and the secondary locator on it;
// with a text, the kind text.
void SetEntryRecord(const std::uint8_t* record, const char* text, StreetRecordCandidate& entry,
                    StreetDataRecords& database);

// A header for the entry's own primary record; with a text and suppress
// clear, the kind text.
void SetEntryRecordOffset(StreetRecordCandidate& entry, StreetDataRecords& database, const char* text,
                          bool suppress);

// The ranges of the streets related to the street name, closest first.
void AddEntryRanges(std::int32_t nameIndex, const std::uint8_t* record, StreetRecordCandidate& entry,
                    StreetDataRecords& database, const char* numberText, std::uint32_t mode);

// Adds the record's range by its class letter and points the secondary
// locator at it.
void AddRecordRange(const std::uint8_t* record, std::int32_t nameIndex, const char* text,
                    StreetRecordCandidate& entry, StreetDataRecords& database);

// The entry's ZIP text: the given one in ZIP list mode; else empty when the
// run has ZIP entries, or the record's own (wide format only).
void SetEntryZipText(bool zipListMode, StreetRecordCandidate& entry, const char* recordZipText, std::int32_t zip,
                     const std::uint8_t* record, const StreetDataRecords& database,
                     const BinaryMatchWorkspace& workspace);

// Whether the record would only repeat the first entry.
bool IsSameAsFirstEntry(const std::uint8_t* record, std::int32_t zip, const StreetRecordDetail& workingDetail,
                        const StreetRecordCandidate& first, const BinaryMatchWorkspace& workspace);
