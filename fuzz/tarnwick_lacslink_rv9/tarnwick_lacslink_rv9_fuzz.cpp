// The LACSLink address change over a written set, one file of it damaged
// by the input. The first byte picks the file (its value modulo the file
// count), the second holds the access mode of the reverse-nine search, the
// digest kind and whether the left/right and city files are there; then a
// counted caller secondary. The rest of the input damages the file
// (testkit::DamageFile). Every record of the set's ZIP+4 codes is read and
// expanded, and each code is converted: no crash, statuses 0 to 2, a
// converted address has its lines, and the delivery points carry the key.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "addons/lacslink/address_change.h"
#include "addons/lacslink/reverse9_esd.h"
#include "addons/lacslink/reverse9_expanded_record.h"
#include "database/data_files/data_file_registry.h"
#include "database/data_files/file_mapper.h"
#include "database/data_files/file_mapper_tables.h"
#include "database/data_files/ncoalink_file_sets.h"
#include "fuzz_setup.h"
#include "lacslink_fuzz_folder.h"
#include "lookup/lookup_options.h"
#include "testing/damage.h"
#include "testing/fuzz_blocks.h"
#include "testing/lacslink_reverse9_writer.h"
#include "testing/tempdir.h"

namespace {

// Reading more records than a damaged file can hold would be a loop.
constexpr int kRecordsPerKey = 2000;

using fuzzing::Check;

const tarnwicktest::LacsLinkFuzzFolder& LacsLinkFolder() {
  static const tarnwicktest::LacsLinkFuzzFolder folder;
  static const bool option = (lookupOptions.Set(Option::kLacsReverseNine, 1), true);
  (void)option;
  return folder;
}

const testkit::TempDir& FuzzFolder() { return LacsLinkFolder().Files(); }

testkit::LacsLinkRange FuzzRange(const std::string& zip4, char type, const std::string& name, const std::string& low,
                                 const std::string& high, char oddEven) {
  testkit::LacsLinkRange r;
  r.zip4 = zip4;
  r.recordType = type;
  r.streetName = name;
  r.primaryLow = low;
  r.primaryHigh = high;
  r.primaryOddEven = oddEven;
  r.addOnLow = static_cast<std::uint32_t>(std::stoul(zip4.substr(5)));
  r.addOnHigh = r.addOnLow;
  r.lastLine = "L00001";
  r.carrierRoute = "C001";
  return r;
}

// A set of every kind of range: numeric and lettered primaries, secondary
// walks, PO Boxes, a route, add-ons stepping with the numbers.
testkit::LacsLinkAddressChangeSet FuzzSet(testkit::AddonDigest digest) {
  testkit::LacsLinkAddressChangeSet set;
  set.digest = digest;
  set.bitTableBytes = 1u << 12;
  set.ranges.push_back(FuzzRange("123451234", 'S', "MAIN", "0000000100", "0000000198", 'E'));
  set.ranges.push_back(FuzzRange("123451234", 'S', "MAIN", "104", "104", 'B'));
  set.ranges.push_back(FuzzRange("123451234", 'S', "OAK", "12A", "12F", 'B'));
  testkit::LacsLinkRange highRise = FuzzRange("123451235", 'H', "ELM", "300", "300", 'B');
  highRise.secondaryDescriptor = "APT";
  highRise.secondaryLow = "A01";
  highRise.secondaryHigh = "A15";
  set.ranges.push_back(highRise);
  testkit::LacsLinkRange numbered = highRise;
  numbered.secondaryLow = "00000001";
  numbered.secondaryHigh = "00000020";
  set.ranges.push_back(numbered);
  set.ranges.push_back(FuzzRange("123451236", 'P', "PO BOX", "12", "12", 'B'));
  set.ranges.push_back(FuzzRange("123451236", 'P', "PO BOX", "112", "112", 'B'));
  set.ranges.push_back(FuzzRange("123451237", 'R', "RR 2", "15", "15", 'B'));
  testkit::LacsLinkRange stepping = FuzzRange("123451238", 'S', "PINE", "101", "103", 'B');
  stepping.addOnLow = 1237;
  stepping.addOnHigh = 1239;
  set.ranges.push_back(stepping);
  set.sides = {{"123451234", 'R'}, {"123451235", 'L'}};
  set.translations = {{"123451234", 4321}};
  set.lastLineCities = {{"L00001", "PA", "PITTSBURGH", "PITTSBURGH"}};
  set.zipCities = {{"12345", "PA", "PGH", "PITTSBURGH"}};
  set.confirmed = {{"123451234", "104", "", ""}, {"123451236", "112", "", ""}, {"123451235", "300", "APT", "2"}};
  return set;
}

const char* const kFuzzKeys[] = {"12345123404", "12345123412", "12345123502", "12345123612",
                                 "12345123715", "12345123802", "00000000000"};

// Writes the files whose bytes differ from what the folder holds, and
// removes those no longer in the set.
void WriteChangedFiles(const std::map<std::string, std::string>& files) {
  static std::map<std::string, std::string> onDisk;
  for (auto it = onDisk.begin(); it != onDisk.end();) {
    if (files.count(it->first) == 0) {
      std::remove((FuzzFolder().path() + "/" + it->first).c_str());
      it = onDisk.erase(it);
    } else {
      ++it;
    }
  }
  for (const auto& [file, bytes] : files) {
    const auto held = onDisk.find(file);
    if (held != onDisk.end() && held->second == bytes) continue;
    FuzzFolder().WriteFile(file, bytes);
    onDisk[file] = bytes;
  }
}

void ReadRanges(std::int32_t mode) {
  ncla::Reverse9Esd file(ncla::kReverse9FileNumber, mode);
  for (const char* key : kFuzzKeys) {
    auto out = std::make_shared<ncla::Reverse9ExpandedRecord>();
    int count = 0;
    for (bool more = file.FindFirst(key, out); more && count < kRecordsPerKey;
         more = file.FindNext(key, out), ++count) {
      out->Expand();
      std::shared_ptr<ncla::DeliveryPoint> point;
      for (bool p = out->FirstDeliveryPoint(point); p; p = out->NextDeliveryPoint(point)) {
        Check(point->Valid() && std::equal(key, key + 11, point->Digits().begin()));
      }
      out = std::make_shared<ncla::Reverse9ExpandedRecord>();
    }
  }
}

void Convert(const std::string& callerSecondary, std::uint8_t sha2) {
  for (const char* key : kFuzzKeys) {
    const ncla::AddressChange change(key, callerSecondary.c_str(), nullptr, sha2);
    const std::int32_t status = change.Status();
    Check(status >= ncla::kAddressChanged && status <= ncla::kAddressNoCandidate);
    if (status != ncla::kAddressChanged) continue;
    const auto result = change.GetResult();
    Check(result != nullptr && result->IsLineBuilt());
    Check(std::equal(key, key + 11, result->zip.begin()));
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  LacsLinkFolder().Use();
  testkit::FuzzInput input(data, size);
  const unsigned char pick = input.Unsigned();
  const unsigned char flags = input.Unsigned();
  std::string callerSecondary = input.CountedText();
  callerSecondary.resize(8, ' ');

  const auto digest = (flags & 2) != 0 ? testkit::AddonDigest::kSha256 : testkit::AddonDigest::kSha1;
  testkit::LacsLinkAddressChangeSet set = FuzzSet(digest);
  if ((flags & 4) != 0) set.omitted.insert("llk_leftrite.txt");
  if ((flags & 8) != 0) set.omitted.insert("llk_cln.dat");
  auto files = testkit::LacsLinkAddressChangeFiles(set);
  std::vector<std::string> names;
  for (const auto& entry : files) names.push_back(entry.first);
  const std::string& name = names[pick % names.size()];
  const std::string written = files[name];
  const std::string rest = input.Rest();
  std::vector<std::size_t> regions;
  for (std::size_t at = 0; at < written.size() && regions.size() < 64; at += 26) regions.push_back(at);
  if (regions.empty()) regions.push_back(0);
  const auto damaged = testkit::DamageFile(std::vector<std::uint8_t>(written.begin(), written.end()), regions,
                                           reinterpret_cast<const std::uint8_t*>(rest.data()), rest.size());
  files[name] = std::string(damaged.begin(), damaged.end());
  WriteChangedFiles(files);
  ncla::ClearFileImages();

  ReadRanges((flags & 1) != 0 ? ncla::FileMapper::kMemoryImage : ncla::FileMapper::kStreamReads);
  Convert(callerSecondary, (flags & 2) != 0 ? 1 : 0);
  return 0;
}
