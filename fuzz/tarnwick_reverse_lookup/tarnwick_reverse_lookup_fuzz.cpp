// The ZIP+4 reverse lookup over the reverse-lookup sample directory (every
// kind of street header, bins of range records and holdouts, a firm, PO
// Boxes and a route), opened once in memory with option position 48; each
// input damages one of its parts in place and every ZIP+4 of the sample,
// and some without entries, is looked up and its results taken. The first
// byte picks the part (modulo 9): the reverse index (the location data),
// the ZIP Code's street data, strref.ndx around its entry, pob.bin,
// pob.ndx around its entry, rrt.bin, rrt.ndx around its entry, the common
// firm names with strfrm.chr, out/scfst.ndx; bit 7 looks up with the
// five-byte entries' format flag flipped. The rest damages the part
// (testkit::DamageFile). The part is put back after each input.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "database/access/directory_readers.h"
#include "database/open/ams_database.h"
#include "database/open/directory_data.h"
#include "database/reverse/zip4_reverse_lookup.h"
#include "lookup/lookup_options.h"
#include "memory_directory.h"
#include "reverse_lookup_samples.h"
#include "testing/damage.h"
#include "testing/directory_writer.h"
#include "testing/tempdir.h"
#include "written_images.h"

namespace {

using testkit::ByteVector;

constexpr std::size_t kZipGroupFile = tarnwicktest::kReverseZip / 10000;
constexpr std::size_t kZipGroup = (tarnwicktest::kReverseZip / 100) % 100;
constexpr std::uint32_t kAbsentAddOns[] = {0, 1, 1233, 9998};

struct Opened {
  std::optional<tarnwicktest::MemoryDirectory> written;
  std::optional<AmsDatabase> engine;
  std::vector<std::uint32_t> zip4s;
};

ByteVector BytesOf(const FileImage& image) { return ByteVector(image.bytes.get(), image.bytes.get() + image.size); }

bool Prepare(Opened& o) {
  lookupOptions.Set(Option::kReverseLookup, 1);
  const testkit::DirectoryDescription d = tarnwicktest::ReverseLookupDirectory();
  o.written.emplace(d);
  o.engine.emplace(nullptr);
  for (const testkit::ReverseIndexEntry& e : d.reverseEntries) o.zip4s.push_back(e.zip4);
  for (const std::uint32_t addOn : kAbsentAddOns) o.zip4s.push_back(tarnwicktest::Zip4Of(addOn));
  return true;
}

Opened& OpenOnce() {
  static Opened opened;
  static const bool prepared = Prepare(opened);
  (void)prepared;
  return opened;
}

std::vector<std::size_t> Spread(std::size_t size) {
  std::vector<std::size_t> regions;
  for (std::size_t i = 0; i < 64; ++i) regions.push_back(size * i / 64);
  return regions;
}

// Regions around one entry of a big index (and its head).
std::vector<std::size_t> Around(std::size_t entry) {
  return {0, entry > 64 ? entry - 64 : 0, entry, entry + 4, entry + 8, entry + 16};
}

// Damages the image in place of the original until the scope ends.
class DamagedImage {
 public:
  DamagedImage(FileImage& image, const std::vector<std::size_t>& regions, const std::uint8_t* data, std::size_t size)
      : image_(image), original_(BytesOf(image)) {
    image_ = tarnwicktest::ImageOf(testkit::DamageFile(original_, regions, data, size));
  }
  ~DamagedImage() { image_ = tarnwicktest::ImageOf(original_); }
  DamagedImage(const DamagedImage&) = delete;
  DamagedImage& operator=(const DamagedImage&) = delete;

 private:
  FileImage& image_;
  ByteVector original_;
};

// A written file replaced by damaged bytes until the scope ends.
class DamagedFile {
 public:
  DamagedFile(std::string path, const std::uint8_t* data, std::size_t size) : path_(std::move(path)), original_(Read(path_)) {
    Write(path_, testkit::DamageFile(original_, Spread(original_.size()), data, size));
  }
  ~DamagedFile() { Write(path_, original_); }
  DamagedFile(const DamagedFile&) = delete;
  DamagedFile& operator=(const DamagedFile&) = delete;

 private:
  static ByteVector Read(const std::string& path) {
    ByteVector bytes;
    if (std::FILE* f = std::fopen(path.c_str(), "rb")) {
      std::uint8_t buffer[4096];
      for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, f)) > 0;) bytes.insert(bytes.end(), buffer, buffer + n);
      std::fclose(f);
    }
    return bytes;
  }
  static void Write(const std::string& path, const ByteVector& bytes) {
    if (std::FILE* f = std::fopen(path.c_str(), "wb")) {
      if (!bytes.empty()) std::fwrite(bytes.data(), 1, bytes.size(), f);
      std::fclose(f);
    }
  }
  std::string path_;
  ByteVector original_;
};

void LookUpEverything(Opened& o) {
  Zip4ReverseLookup& walker = *o.engine->ReverseLookup();
  std::size_t records = 0;
  for (const std::uint32_t zip4 : o.zip4s) {
    walker.Lookup(zip4, false);
    records += walker.GetResults().size() + walker.StatusCode();
  }
  if (records == 0xFFFFFFFFu) std::fputs("", stderr);
}

void DamageAndLookUp(Opened& o, int part, const std::uint8_t* data, std::size_t size) {
  DirectoryData& dd = directoryData;
  switch (part) {
    case 0: {
      DamagedImage damaged(dd.locationBin, Spread(dd.locationBin.size), data, size);
      CreateLocationReader(o.written->Folder(), false);
      LookUpEverything(o);
      break;
    }
    case 1: {
      FileImage& group = dd.streetFiles[kZipGroupFile].segments[kZipGroup];
      DamagedImage damaged(group, Spread(group.size), data, size);
      LookUpEverything(o);
      break;
    }
    case 2: {
      DamagedImage damaged(dd.strrefNdx, Around(298 + 34 * static_cast<std::size_t>(tarnwicktest::kReverseZip)), data, size);
      LookUpEverything(o);
      break;
    }
    case 3: {
      DamagedImage damaged(dd.pobBin, Spread(dd.pobBin.size), data, size);
      LookUpEverything(o);
      break;
    }
    case 4: {
      DamagedImage damaged(dd.pobNdx, Around(14 + 12 * static_cast<std::size_t>(tarnwicktest::kReverseZip)), data, size);
      LookUpEverything(o);
      break;
    }
    case 5: {
      DamagedImage damaged(dd.rrtBin, Spread(dd.rrtBin.size), data, size);
      LookUpEverything(o);
      break;
    }
    case 6: {
      DamagedImage damaged(dd.rrtNdx, Around(18 + 8 * static_cast<std::size_t>(tarnwicktest::kReverseZip)), data, size);
      LookUpEverything(o);
      break;
    }
    case 7: {
      DamagedImage firms(dd.commonFirmsBin, Spread(dd.commonFirmsBin.size), data, size);
      DamagedFile names(o.written->Folder() + "/str/strfrm.chr", data, size);
      LookUpEverything(o);
      break;
    }
    default: {
      DamagedFile states(o.written->Folder() + "/out/scfst.ndx", data, size);
      Zip4DetailRecord::CloseNameFiles();
      Zip4DetailRecord::OpenNameFiles(o.written->Folder());
      LookUpEverything(o);
      Zip4DetailRecord::CloseNameFiles();
      Zip4DetailRecord::OpenNameFiles(o.written->Folder());
      break;
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return 0;
  Opened& o = OpenOnce();
  if (DatabaseStatus.load() != kStatusOpen) return 0;
  const bool flipped = (data[0] & 0x80) != 0;
  if (flipped) directoryData.formatVersion = static_cast<std::int8_t>(directoryData.formatVersion == 6 ? 4 : 6);
  DamageAndLookUp(o, (data[0] & 0x7F) % 9, data + 1, size - 1);
  if (flipped) directoryData.formatVersion = static_cast<std::int8_t>(directoryData.formatVersion == 6 ? 4 : 6);
  if ((data[0] & 0x7F) % 9 == 0) CreateLocationReader(o.written->Folder(), false);
  return 0;
}
