// Damages one written file (the first input byte picks a bit table, a value
// table or the LCD data file; the rest is a damage description, see
// testing/damage.h). A bit or value table goes through the trailer read,
// the CRC test and the table's open and probes (from file and from
// memory); the LCD data file
// through the table's open (from file and from memory), validation and
// lookups. Every damaged file then goes through the DPV engine, which opens
// the folder's tables together and looks points up through the LCD step.
// Positions always lie within the data part, an LCD text is always nine
// digits, and the engine's codes and answers stay within their ranges.
#include <fcntl.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <tuple>
#include <string>
#include <vector>

#include "addons/dpv/dpv_data_file.h"
#include "addons/dpv/dpv_engine.h"
#include "addons/dpv/dpv_lcd_table.h"
#include "addons/dpv/dpv_table.h"
#include "fuzz_setup.h"
#include "testing/damage.h"
#include "testing/dpv_tables.h"
#include "testing/sha256.h"
#include "testing/tempdir.h"

namespace {

using fuzzing::Check;

// Each record keeps a file's undamaged bytes in memory beside its path on disk, so an input can
// write a damaged copy to the path, run the readers over it and put the original back. The records
// are built once and shared by all inputs, which makes that last write a duty: the engine opens
// the whole folder and expects the other files intact. The regions are the offsets offered to the
// damage step, and the kind selects the probe in RunTable.
struct DpvFuzzFile {
  std::string path;
  std::vector<std::uint8_t> bytes;
  std::vector<std::size_t> regions;
  zemmitt::ProbeKind kind;
};

// The offsets are counted from t, 2044 bytes before the end, so the size must be at least 2044 or
// the unsigned subtraction wraps. For 3068 bytes t is 1024, and the last offset is 3064, four
// bytes before the end.
std::vector<std::size_t> DpvFuzzRegions(std::size_t size) {
  const std::size_t t = size - 2044;
  return {0, 1, t / 2, t, t + 5, t + 13, t + 17, t + 21, t + 60, t + 2036, t + 2040};
}

// Built on the first call and kept for the process. The LCD file must stay last, because the entry
// point recognises it by its place. lcd.ndx is written to the same folder but not listed, so it is
// never damaged.
std::vector<DpvFuzzFile>& DpvFiles() {
  static testkit::TempDir dir;
  static std::vector<DpvFuzzFile> files = [] {
    std::vector<DpvFuzzFile> out;
    testkit::DpvTableFile bits;
    bits.trailer.segmentSize = 128;
    for (int row = 0; row < 8; ++row) {
      // Each row holds all eight single-bit masks, rotated by the row number: row 3, bit 6 gives 9
      // % 8 = 1, so the mask is 0x02.
      for (int bit = 0; bit < 8; ++bit) bits.trailer.masks[row][bit] = static_cast<std::uint8_t>(1u << ((row + bit) % 8));
    }
    bits.data = testkit::EmptyDpvData(testkit::DpvTableKind::kBits, 1024);
    // Keys 1 to 39 are added here and to the value table. RunTable probes 1, 8, 15 and so on up to
    // 43, so its last key was never added.
    for (std::uint64_t key = 1; key < 40; ++key) testkit::AddDpvKeyBits(bits.data, bits.trailer, testkit::KeyDigest(key));
    testkit::DpvTableFile values;
    values.data = testkit::EmptyDpvData(testkit::DpvTableKind::kValue16, 512);
    for (std::uint64_t key = 1; key < 40; ++key) {
      testkit::AddDpvKeyValue(values.data, testkit::DpvTableKind::kValue16, testkit::KeyDigest(key),
                              static_cast<std::uint16_t>(key));
    }
    testkit::DpvTableFile lcd;
    lcd.data = testkit::LcdData({{123450001, 42}, {123459999, 1234}, {200000000, 9999}, {300000000, 10000}});
    testkit::DpvTableFile index;
    index.data.assign(16, 0x11);
    dir.WriteFile("lcd.ndx", testkit::BuildDpvFile(index));
    // The kind given for the LCD file is not used, since that file goes to RunLcd and not to
    // RunTable.
    for (auto [name, file, kind] : {std::tuple{"dphe.hsa", &bits, zemmitt::ProbeKind::kBits},
                                    std::tuple{"dph.hsf", &values, zemmitt::ProbeKind::kValue16},
                                    std::tuple{"lcd", &lcd, zemmitt::ProbeKind::kBits}}) {
      const auto bytes = testkit::BuildDpvFile(*file);
      out.push_back({dir.WriteFile(name, bytes), bytes, DpvFuzzRegions(bytes.size()), kind});
    }
    return out;
  }();
  return files;
}

void WriteDpvFile(const std::string& path, const std::vector<std::uint8_t>& bytes) {
  // Truncation matters when the new bytes are fewer than the old ones: a leftover tail would
  // change the file's length and its end.
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// The size is that of the damaged file, which may differ from file.bytes.size(). The options
// choose whether the table is probed from file or from memory.
void RunTable(const DpvFuzzFile& file, std::size_t size, std::uint32_t options) {
  zemmitt::data_trailer trailer;
  if (zemmitt::read_data_trailer(file.path.c_str(), size, &trailer)) {
    const int fd = ::open(file.path.c_str(), O_RDONLY);
    if (fd >= 0) {
      // The result is ignored, because a damaged file may pass or fail; only the reading itself is
      // exercised.
      zemmitt::check_data_crc(fd, trailer);
      ::close(fd);
    }
  }
  zemmitt::dpv_table table;
  zemmitt::dpv_table_reset(&table);
  std::strcpy(table.path, file.path.c_str());
  table.options = options;
  // A refused table is a valid outcome. The checks apply only to a table that opened, whose
  // trailer must then fit the file's size.
  if (zemmitt::dpv_table_open(&table) == zemmitt::kEngineOk) {
    Check(zemmitt::data_trailer_usable(table.trailer, table.file_size));
    for (std::uint64_t key = 1; key < 50; key += 7) {
      const testkit::Sha256Digest digest = testkit::KeyDigest(key);
      std::uint32_t value = 0;
      if (file.kind == zemmitt::ProbeKind::kBits) {
        zemmitt::dpv_table_probe_bits(&table, digest.data());
      } else {
        zemmitt::dpv_table_probe_value(&table, file.kind, digest.data(), &value);
      }
      // Whether the key was found is left open, since damage can change that. The position must be
      // strictly below the data length: with 1024 bytes, at most 1023.
      Check(table.probe_position < table.trailer.data_length);
    }
  }
  zemmitt::dpv_table_close(&table);
}

void RunLcd(const std::string& folder, std::uint32_t options) {
  const std::intptr_t table = zemmitt::lcd_interface(nullptr, zemmitt::kLcdCreate, 0, 0);
  if (table == 0) return;
  void* handle = reinterpret_cast<void*>(table);
  zemmitt::lcd_interface(handle, zemmitt::kLcdSetOptions, zemmitt::kLcdBothSlots, options);
  zemmitt::lcd_interface(handle, zemmitt::kLcdSetPath, zemmitt::kLcdBothSlots,
                         reinterpret_cast<std::intptr_t>(folder.c_str()));
  // Validation runs before the open and whatever its result, so it meets the damaged file even
  // when the open then refuses it.
  zemmitt::lcd_validate(reinterpret_cast<zemmitt::lcd_table*>(table), 1);
  if (zemmitt::lcd_interface(handle, zemmitt::kLcdOpen, zemmitt::kLcdBothSlots, 0) == 1) {
    for (const char* zip4 : {"123450001", "123459999", "200000000", "300000000", "000000000", "999999999"}) {
      zemmitt::lcd_interface(handle, zemmitt::kLcdLookup, reinterpret_cast<std::intptr_t>(zip4), -1);
      const char* text = reinterpret_cast<const char*>(zemmitt::lcd_interface(handle, zemmitt::kLcdText, 1, 0));
      // Only the five ZIP digits are compared, as damage may change the other four: a lookup of
      // 123450001 must give a text starting with 12345. This holds for the two ZIP+4 codes that
      // are not in the file as well.
      Check(std::strlen(text) == 9 && std::strncmp(text, zip4, 5) == 0);
    }
  }
  zemmitt::lcd_interface(handle, zemmitt::kLcdDestroy, 0, 0);
}

// The answer is pointer-sized because the same call returns the engine's handle on creation and
// plain codes for other operations.
std::intptr_t DpvFuzzEngine(void* engine, std::int32_t op, std::intptr_t a1 = 0, std::intptr_t a2 = 0) {
  return zemmitt::dpv_interface(engine, op, a1, a2);
}

void RunEngine(const std::string& folder, std::uint32_t options) {
  void* engine = reinterpret_cast<void*>(DpvFuzzEngine(nullptr, zemmitt::kDpvCreate));
  if (engine == nullptr) return;
  DpvFuzzEngine(engine, zemmitt::kDpvSetOptions, -1, options);
  DpvFuzzEngine(engine, zemmitt::kDpvSetPath, -1, reinterpret_cast<std::intptr_t>(folder.c_str()));
  // The result is not tested: the lookups below run even if tables were refused, and the error
  // code must be in range either way.
  DpvFuzzEngine(engine, zemmitt::kDpvOpen, -1);
  Check(DpvFuzzEngine(engine, zemmitt::kDpvError) >= 0 && DpvFuzzEngine(engine, zemmitt::kDpvError) <= 17);
  for (const char* zip4 : {"123450001", "123459999", "300000000"}) {
    DpvFuzzEngine(engine, zemmitt::kDpvSetZip4, reinterpret_cast<std::intptr_t>(zip4));
    DpvFuzzEngine(engine, zemmitt::kDpvSetPrimary, reinterpret_cast<std::intptr_t>("12"));
    DpvFuzzEngine(engine, zemmitt::kDpvSetDeliveryLine, reinterpret_cast<std::intptr_t>("12 MAIN ST"));
    // Only the upper bound is checked, so negative answers are accepted.
    Check(DpvFuzzEngine(engine, zemmitt::kDpvLookup, 0) <= 1);
    DpvFuzzEngine(engine, zemmitt::kDpvDropCount, 9);
  }
  DpvFuzzEngine(engine, zemmitt::kDpvValidate, -1);
  Check(DpvFuzzEngine(engine, zemmitt::kDpvTableDate, -1) != 0);
  Check(DpvFuzzEngine(engine, zemmitt::kDpvPath, -1) != 0);
  DpvFuzzEngine(engine, zemmitt::kDpvDatesAgree);
  DpvFuzzEngine(engine, zemmitt::kDpvDestroy);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  std::vector<DpvFuzzFile>& files = DpvFiles();
  const DpvFuzzFile& target = files[data[0] % files.size()];
  // Damage starts from the bytes in memory, not from the file, so it does not build up from one
  // input to the next.
  const std::vector<std::uint8_t> damaged = testkit::DamageFile(target.bytes, target.regions, data + 1, size - 1);
  WriteDpvFile(target.path, damaged);
  if (&target == &files.back()) {
    const std::string lcd_folder = target.path.substr(0, target.path.rfind('/'));
    RunLcd(lcd_folder, 0);
    RunLcd(lcd_folder, zemmitt::kTableInMemory);
  } else {
    RunTable(target, damaged.size(), 0);
    RunTable(target, damaged.size(), zemmitt::kTableInMemory);
  }
  // The engine runs for whichever file was picked, with the rest of the folder undamaged.
  const std::string folder = target.path.substr(0, target.path.rfind('/'));
  RunEngine(folder, 0);
  RunEngine(folder, zemmitt::kTableInMemory);
  WriteDpvFile(target.path, target.bytes);
  return 0;
}
