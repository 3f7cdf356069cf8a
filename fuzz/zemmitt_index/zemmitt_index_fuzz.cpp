// Damages one of six written AMS files (the City-State, ZIP5 and ZIP+4
// indexes and data files) and runs the header reader, the three readers and
// the file layer's keyed requests over the set. The first input byte picks
// the file; the rest is a damage description (testing/damage.h) applied to
// it: patches and cuts at the header, the text area, the index levels or
// the records. Each open file is also checked whole, as the engine's open
// checks it, and read whatever the check found.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "data/address_file.h"
#include "data/city_state_file.h"
#include "data/file_layer.h"
#include "data/zip5_file.h"
#include "fuzz_setup.h"
#include "support/config.h"
#include "support/errors.h"
#include "testing/ams_address.h"
#include "testing/ams_city.h"
#include "testing/damage.h"
#include "testing/tempdir.h"

namespace {

using fuzzing::Check;
using fuzzing::Terminated;

// One damageable file. The bytes are its undamaged content, from which each damaged copy is made
// and the file is later restored; the regions are the offsets handed to DamageFile.
struct WrittenFile {
  std::string path;
  std::vector<std::uint8_t> bytes;
  std::vector<std::size_t> regions;
};

// Offsets for damaging an index: fixed places near the front, then the start of the leaf, middle
// and root places and the spot eight bytes into each.
std::vector<std::size_t> IndexRegions(const testkit::AmsIndexPlaces& p) {
  return {0, 4, 24, 28, 36, 40, 64, 300, 508, p.leaf, p.leaf + 8, p.middle, p.middle + 8, p.root, p.root + 8};
}

// Truncates first, so a damaged copy shorter than the file leaves no old tail behind. The stream
// closes on return, so the readers that follow see the new content.
void WriteWhole(const std::string& path, const std::vector<std::uint8_t>& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

std::vector<std::uint8_t> Bytes(const std::string& text) { return std::vector<std::uint8_t>(text.begin(), text.end()); }

// Builds record i of the address file, 25 records to a street. Finance number and first street key
// byte together rise with the street and differ for each of the twelve streets used: record 130 is
// on street 5, with finance 100001 and key byte 0x41.
testkit::AmsAddressRecord AddressRecord(int i) {
  testkit::AmsAddressRecord r;
  const int street = i / 25;
  r.finance = 100000u + static_cast<std::uint32_t>(street / 4);
  r.streetKey = {static_cast<std::uint8_t>(0x40 + street % 4), 0, 0, 0};
  r.zip = std::to_string(60000 + street);
  r.addonHigh = static_cast<std::uint16_t>(1000 + i);
  r.streetName = "STREET " + std::to_string(street);
  r.suffix2 = street % 2 == 0 ? "ST" : "BLVD";
  r.carrierRoute = "C0" + std::to_string(10 + street % 10);
  // The place within the street decides the primary number: 0 has none, 24 has the letters "AB",
  // and the others end at 10 * j. Every third of these also has a low number, so j = 3 gives 26 to
  // 30.
  const int j = i % 25;
  if (j == 24) {
    r.primaryHigh = "AB";
  } else if (j > 0) {
    r.primaryHigh = std::to_string(10 * j);
    if (j % 3 == 0) r.primaryLow = std::to_string(10 * j - 4);
  }
  // Five records of each street (j = 2, 7, 12, 17 and 22) carry a secondary range.
  if (j % 5 == 2) {
    r.typeBits = 64;
    r.secondaryName = "TOWER " + std::to_string(j);
    r.secondaryLow = "1";
    r.secondaryHigh = "9";
    r.unit = "APT";
  }
  r.county = "0" + std::to_string(10 + street % 50);
  r.stateCode = 16;
  r.preDir1 = street % 3 == 0 ? "N" : "";
  return r;
}

// The six files, written once into a folder that the settings name.
std::vector<WrittenFile>& Files() {
  // Static like the files, so the folder outlasts this call and the stored paths stay usable for
  // later inputs.
  static testkit::TempDir dir;
  static std::vector<WrittenFile> files = [] {
    std::vector<WrittenFile> out;
    const std::string cs = dir.MakeDir("cs");
    std::vector<testkit::AmsCityRecord> cities;
    for (int i = 0; i < 40; ++i) {
      testkit::AmsCityRecord c;
      c.state = i < 20 ? "IL" : "WI";
      // The first sound byte runs from 0xC1 to 0xD4 within each state, so state and sound code
      // together are distinct and ascending over the forty cities.
      c.soundCode = {static_cast<std::uint8_t>(0xC1 + i % 20), 0x20, 0, 0};
      c.zips.assign(static_cast<std::size_t>(1 + i % 4), static_cast<std::uint32_t>(60000 + i));
      c.finances.assign(static_cast<std::size_t>(1 + i % 3), 171234u);
      c.cityKey = "C" + std::to_string(10000 + i);
      c.name = "CITY " + std::to_string(i);
      c.plainName = i % 7 == 0;
      cities.push_back(c);
    }
    testkit::AmsIndexSpec citySpec = testkit::AmsCityIndexSpec();
    // Small blocks hold few keys, so these few cities spread over more index blocks than they
    // would with larger ones.
    citySpec.blockSize = 64;
    const testkit::AmsRecordFiles city = testkit::WriteAmsCityFiles(cities, citySpec);
    std::vector<testkit::AmsZip5Record> zips;
    for (int i = 0; i < 30; ++i) {
      testkit::AmsZip5Record z;
      z.zip = static_cast<std::uint32_t>(60000 + 3 * i);
      z.countyNo = "031";
      z.countyName = "COOK";
      // A ZIP Code has one to four entries: the first carries the state, the second and fourth a
      // low ZIP Code, the third a reference index of 0x80.
      for (int e = 0; e < 1 + i % 4; ++e) {
        testkit::AmsZip5Entry entry;
        entry.name = "PLACE " + std::to_string(e);
        if (e == 0) entry.state = "IL";
        if (e % 2 == 1) entry.zipLow = z.zip;
        if (e == 2) entry.refIndex = 0x80;
        entry.lastLineKey = "L" + std::to_string(10000 + e);
        z.entries.push_back(entry);
      }
      zips.push_back(z);
    }
    const testkit::AmsRecordFiles zip5 = testkit::WriteAmsZip5Files(zips);
    // The record offsets serve as the regions of the data files, which aims damage at the starts
    // of records.
    std::vector<std::size_t> cityRecords(city.offsets.begin(), city.offsets.end());
    std::vector<std::size_t> zipRecords(zip5.offsets.begin(), zip5.offsets.end());
    // The order of these six entries decides which file a first input byte picks: 10 % 6 = 4 is
    // the address index. Reordering them changes what existing inputs do.
    out.push_back({cs + "/ctystate.ndx", city.index, IndexRegions(city.places)});
    out.push_back({cs + "/ctystate.dat", city.data, cityRecords});
    out.push_back({cs + "/zip5fle.ndx", zip5.index, IndexRegions(zip5.places)});
    out.push_back({cs + "/zip5fle.dat", zip5.data, zipRecords});

    testkit::AmsAddressFileSpec spec;
    spec.partFolders = {dir.MakeDir("a1")};
    spec.indexFolder = dir.MakeDir("ix");
    spec.indexBlockSize = 64;
    int at = 0;
    // The callback supplies records 0 to 299, twelve whole streets, and ends the file by returning
    // false.
    testkit::WriteAmsAddressFile(spec, [&at](testkit::AmsAddressRecord& r) {
      if (at == 300) return false;
      r = AddressRecord(at++);
      return true;
    });
    // The address files go straight to disk, so their undamaged bytes are read back here, before
    // any input has touched them.
    const std::vector<std::uint8_t> ndx = Bytes(testkit::ReadFile(spec.indexFolder + "/zadrfle.ndx"));
    const std::vector<std::uint8_t> dat = Bytes(testkit::ReadFile(spec.partFolders[0] + "/zadrfle.dat"));
    out.push_back({spec.indexFolder + "/zadrfle.ndx", ndx, {0, 4, 24, 28, 36, 40, 64, 300, 508, 512, 520, 576}});
    out.push_back({spec.partFolders[0] + "/zadrfle.dat", dat, {0, 1, 2, 10, 40, 2048, 2050, 4096}});
    for (const WrittenFile& f : out) WriteWhole(f.path, f.bytes);
    // These settings name the folders for the library, so Files has to run before anything opens a
    // file.
    zemmitt::config_set("CITYSTATE", -1, cs.c_str(), -1);
    zemmitt::config_set("ADDRESS1", -1, spec.partFolders[0].c_str(), -1);
    zemmitt::config_set("ADDRINDEX", -1, spec.indexFolder.c_str(), -1);
    return out;
  }();
  return files;
}

void CheckAddress(const zemmitt::ADDR_DETAIL& r) {
  Check(Terminated(r.zip_code) && Terminated(r.str_name) && Terminated(r.prim_high) && Terminated(r.prim_low) &&
        Terminated(r.sec_name) && Terminated(r.sec_low) && Terminated(r.sec_high) && Terminated(r.carr_rt) &&
        Terminated(r.std_str_name) && Terminated(r.state_abbrev));
}

// Walks the address file from three keys and checks each record it gets. A failed open ends it at
// once; after a good open, failed requests only skip ahead, so the closing request is still
// reached.
void ExerciseAddressFile() {
  if (zemmitt::address_file_op('O', nullptr, nullptr) != 0) return;
  zemmitt::address_file_check();
  zemmitt::ADDR_DETAIL r{};
  // The second key begins with finance 100001 and street byte 0x41, which is street 5; the third
  // has 100002 and 0x43, street 11, the last one written.
  const std::vector<std::vector<std::uint8_t>> keys = {
      std::vector<std::uint8_t>(12, 0),
      {0x10, 0x00, 0x01, 0x41, 0, 0, 0, 0, 0, 0, 0x01, 0x20},
      {0x10, 0x00, 0x02, 0x43, 0, 0, 0, 0xC1, 0, 0, 0, 0},
  };
  for (const auto& key : keys) {
    // Gives 0 for the first key and 1 for the other two, so the walk runs under both values.
    zemmitt::address_cache_bypass = key[3] & 1;
    if (zemmitt::address_file_op('G', key.data(), &r) != 0) continue;
    CheckAddress(r);
    for (int i = 0; i < 40; ++i) {
      // The position comes from the record just read, so each step starts where the last one
      // ended. Three steps forward and one back move on by two records in every four.
      const zemmitt::ADDRESS_POSITION p{r.block, r.offset};
      if (zemmitt::address_file_op(i % 4 == 3 ? 'P' : 'N', &p, &r) != 0) break;
      CheckAddress(r);
    }
  }
  // A fixed position, not taken from a record, so the request may point anywhere in a damaged
  // file.
  const zemmitt::ADDRESS_POSITION p{1, 100};
  if (zemmitt::address_file_op('E', &p, &r) == 0) CheckAddress(r);
  zemmitt::address_file_op('C', nullptr, nullptr);
}

void ExerciseCityFiles() {
  static zemmitt::CITY_DETAIL city;
  if (zemmitt::city_state_file_op('O', nullptr, nullptr) == 0) {
    zemmitt::city_state_file_check();
    // State IL and the first sound byte of city 4 (0xC1 + 4). That city's second sound byte is
    // 0x20, so the key is not equal to its full code.
    const std::uint8_t key[6] = {'I', 'L', 0xC5, 0, 0, 0};
    if (zemmitt::city_state_file_op('G', key, &city) == 0) {
      // The limit is the number of cities written, and it ends the walk even if damage makes the
      // records go round in a circle.
      for (int i = 0; i < 40 && zemmitt::city_state_file_op('N', nullptr, &city) == 0; ++i) {
        Check(Terminated(city.city_name) && city.finance_count <= zemmitt::CITY_FINANCES_MAX);
      }
    }
    zemmitt::city_state_file_op('C', nullptr, nullptr);
  }
  static zemmitt::ZIP5_DETAIL zip5;
  if (zemmitt::zip5_file_op('O', nullptr, nullptr) == 0) {
    zemmitt::zip5_file_check();
    zemmitt::zip5_file_op('R', "60003", &zip5);
    // 60010 lies between the written ZIP Codes 60009 and 60012, while 60003 above is one of them.
    if (zemmitt::zip5_file_op('G', "60010", &zip5) == 0) {
      for (int i = 0; i < 30 && zemmitt::zip5_file_op('N', nullptr, &zip5) == 0; ++i) {
        Check(zip5.entry_count >= 0 && zip5.entry_count <= zemmitt::ZIP5_ENTRIES_MAX);
      }
    }
    zemmitt::zip5_file_op('C', nullptr, nullptr);
  }
}

// Sends a series of keyed requests to the City-State table through the file layer and checks that
// each reported length fits the record buffer.
void ExerciseKeyedRequests() {
  zemmitt::LOGICAL_FILE* table = nullptr;
  if (zemmitt::open_table(&table, "CTYSTATE", "R") != 0) return;
  std::uint8_t record[512];
  std::int16_t length = 0;
  // State and sound code of city 22, the third one in WI: 0xC1 + 22 % 20 is 0xC3.
  std::uint8_t key[13] = {'W', 'I', 0xC3, 0x20, 0, 0};
  // The order matters: the next and previous requests follow a first, last or keyed one that can
  // set their starting place.
  const int requests[] = {zemmitt::KEY_FIRST,       zemmitt::KEY_NEXT,       zemmitt::KEY_NEXT,
                          zemmitt::KEY_LAST,        zemmitt::KEY_PREVIOUS,   zemmitt::KEY_EQUAL,
                          zemmitt::KEY_AT_OR_AFTER, zemmitt::KEY_NEXT_MATCH, zemmitt::KEY_PREVIOUS_MATCH};
  for (int request : requests) {
    // Overwrites the four sound code bytes and leaves the state, so the matching requests start
    // from a different key than the two before them.
    if (request == zemmitt::KEY_NEXT_MATCH) std::memset(key + 2, 0xFF, 4);
    if (zemmitt::read_table_by_key(table, record, sizeof record, &length, key, sizeof key, request) == 0) {
      Check(length >= 0 && static_cast<std::size_t>(length) <= sizeof record);
    }
    // Puts the state back whatever the call left in the key; the bytes after it carry over to the
    // next request.
    key[0] = 'W';
    key[1] = 'I';
  }
  zemmitt::close_table(table);
}

}  // namespace

// Damages one file, runs the readers over the set and restores the file. The damage starts from
// the stored bytes, not from the disk, so an input gives the same file each time.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::vector<WrittenFile>& files = Files();
  if (size == 0) return 0;
  WrittenFile& target = files[data[0] % files.size()];
  const std::vector<std::uint8_t> damaged = testkit::DamageFile(target.bytes, target.regions, data + 1, size - 1);
  WriteWhole(target.path, damaged);
  // Keeps an error recorded during the previous input from carrying over into this one.
  zemmitt::clear_last_error();
  for (const char* name : {"CTYSTATE", "ZIP5FLE", "ZADRFLE"}) {
    for (const char* key : {"FILECOMPAT", "RELDATE", "RELDATE_C"}) {
      // A damaged header may yield no value, which is accepted; a value that is returned has to
      // fit the header's text area.
      if (const char* value = zemmitt::read_file_header_value(name, key); value != nullptr) {
        Check(std::strlen(value) < zemmitt::INDEX_HEADER_TEXT_SIZE);
      }
    }
  }
  ExerciseCityFiles();
  ExerciseAddressFile();
  ExerciseKeyedRequests();
  // Restored after the exercises have closed their files. Without this, damage would pile up over
  // the inputs and a failure could not be repeated from one input alone.
  WriteWhole(target.path, target.bytes);
  return 0;
}
