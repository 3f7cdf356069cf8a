#pragma once
// Writes the City-State file ("ctystate.dat"/".ndx") and the ZIP5 file
// ("zip5fle.dat"/".ndx") of the AMS data from their record formats. Both are
// indexed files of length-prefixed records: City-State keyed by state and
// sound code (one entry per city), ZIP5 by the ZIP Code in three bytes of
// packed digits.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "testing/ams_index.h"

namespace testkit {

// A City-State record: state (2), sound code (4), layout byte (class code in
// bits 0-1; bit 5 a ZIP list; bit 6 a ZIP list and a finance count byte),
// one ZIP Code or a ZIP list (count as four packed digits, then three bytes
// each), finance numbers, city key (6), and the name as nibble text behind a
// length byte, or plain behind a zero and its own length byte.
struct AmsCityRecord {
  std::string state;  // two characters
  std::vector<std::uint8_t> soundCode = {0, 0, 0, 0};
  int classCode = 0;
  std::vector<std::uint32_t> zips = {0};
  bool zipList = false;  // the list form even for one ZIP Code
  std::vector<std::uint32_t> finances = {0};
  bool financeCountByte = false;     // the count byte even for one finance number
  std::optional<int> zipCountField;  // written in place of the true ZIP count
  std::string cityKey = "      ";    // six characters
  std::string name;
  bool plainName = false;
};

std::vector<std::uint8_t> AmsCityRecordBytes(const AmsCityRecord& record);

// Urbanization names are filed under this state code (two 0xFF bytes): in
// the City-State file as records of their own (in key order they follow
// every state), in a ZIP5 record as name entries of facility 'U' without a
// state.
inline const std::string kAmsUrbanizationState = "\xFF\xFF";
// The index key: state, sound code.
std::vector<std::uint8_t> AmsCityKey(const AmsCityRecord& record);

// A name entry of a ZIP5 record.
struct AmsZip5Entry {
  std::string name;  // nibble text; empty: no name bytes
  bool mailingName = false;
  std::optional<std::uint8_t> refIndex;
  std::optional<std::uint32_t> zipLow, zipHigh;
  std::optional<std::string> lastLineKey;  // six characters
  std::optional<std::string> state;        // two characters
  int autoZone = 0;                        // bits 6-5 of the second flag byte: 3 A, 2 B, 1 C, 0 D
  char facility = ' ';
  std::optional<std::uint8_t> lastLineIndex;
};

// A City-State record of an urbanization, with its last-line number.
AmsCityRecord AmsUrbanizationRecord(const std::string& name, std::vector<std::uint8_t> soundCode,
                                    const std::string& cityKey);
// A ZIP5 name entry of an urbanization.
AmsZip5Entry AmsUrbanizationEntry(const std::string& name, const std::string& lastLineKey);

struct AmsZip5Record {
  std::uint32_t zip = 0;
  std::uint32_t finance = 0;
  int zipClass = 0;  // 0-7
  bool yes = false;  // the record-level Y/N indicator
  std::uint8_t extraCode = 0;
  std::optional<std::uint32_t> xrefOffset;  // none: four 0xFF bytes
  std::int32_t elotOffset = -1;
  std::int16_t elotLength = 0;
  std::string countyNo = "000";  // three characters
  std::string countyName;        // up to 25 characters, blank-filled
  std::vector<AmsZip5Entry> entries;
  std::optional<int> entryCountField;  // written in place of the true count
};

std::vector<std::uint8_t> AmsZip5RecordBytes(const AmsZip5Record& record);
std::vector<std::uint8_t> AmsZip5Key(std::uint32_t zip);

// Index specs as the engine's files use them ("FILECOMPAT" 12/2003).
AmsIndexSpec AmsCityIndexSpec();
AmsIndexSpec AmsZip5IndexSpec();

// The two files of each, for records in key order.
AmsRecordFiles WriteAmsCityFiles(const std::vector<AmsCityRecord>& records,
                                 const AmsIndexSpec& spec = AmsCityIndexSpec());
AmsRecordFiles WriteAmsZip5Files(const std::vector<AmsZip5Record>& records,
                                 const AmsIndexSpec& spec = AmsZip5IndexSpec());

}  // namespace testkit
