// Damages one file of a written zabrfle pair (bit 0 of the first input byte
// picks the data or the index file, bit 1 asks for the memory image; the
// rest is a damage description, see testing/damage.h), then opens the
// engine on the pair and looks up every written key and a few others. The
// forms stay within their fields and the status is one the engine sets.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "addons/abs/abs_engine.h"
#include "fuzz_setup.h"
#include "testing/abs_files.h"
#include "testing/damage.h"
#include "testing/tempdir.h"

namespace {

using fuzzing::Check;

testkit::AbsDataSet& AbsFuzzSet() {
  static testkit::AbsDataSet set = [] {
    testkit::AbsDataSet s;
    for (int i = 0; i < 24; ++i) {
      const std::string n = std::to_string(10000 + i * 37);
      s.entries.push_back({"6270" + n, "STREET NUMBER " + n + " OF THE LONG NAMES", "ST " + n});
    }
    s.entries.push_back({"12345D001", "   ", "N"});
    s.lineWidth = 64;
    return s;
  }();
  return set;
}

std::vector<std::uint8_t> AbsFuzzBytes(const std::string& text) { return {text.begin(), text.end()}; }

std::intptr_t AbsFuzzArg(const char* text) { return reinterpret_cast<std::intptr_t>(text); }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return 0;
  static testkit::TempDir dir;
  const testkit::AbsFiles files = testkit::BuildAbsFiles(AbsFuzzSet());
  const bool damage_index = (data[0] & 1) != 0;
  const std::vector<std::uint8_t> original = AbsFuzzBytes(damage_index ? files.index : files.data);
  const std::size_t n = original.size();
  const std::vector<std::uint8_t> damaged =
      testkit::DamageFile(original, {0, 8, 57, 64, n / 2, n - 8}, data + 1, size - 1);
  dir.WriteFile("abs/zabrfle.dat", damage_index ? files.data : std::string(damaged.begin(), damaged.end()));
  dir.WriteFile("abs/zabrfle.ndx", damage_index ? std::string(damaged.begin(), damaged.end()) : files.index);

  void* engine = reinterpret_cast<void*>(zemmitt::abs_interface(nullptr, zemmitt::kAbsCreate, 0, 0));
  Check(engine != nullptr);
  const std::string folder = dir.Join("abs");
  if ((data[0] & 2) != 0) zemmitt::abs_interface(engine, zemmitt::kAbsSetFlags, zemmitt::kAbsBothSlots, zemmitt::kAbsKeepImage);
  zemmitt::abs_interface(engine, zemmitt::kAbsSetPath, zemmitt::kAbsBothSlots, AbsFuzzArg(folder.c_str()));
  zemmitt::abs_interface(engine, zemmitt::kAbsOpen, zemmitt::kAbsBothSlots, 0);
  std::vector<std::string> keys;
  for (const testkit::AbsEntry& e : AbsFuzzSet().entries) keys.push_back(e.key);
  keys.insert(keys.end(), {"0", "NNNNNNNNNNNNNNN", "99999"});
  for (const std::string& key : keys) {
    const std::intptr_t found = zemmitt::abs_interface(engine, zemmitt::kAbsLookUp, AbsFuzzArg(key.c_str()), -1);
    Check(found == 0 || found == 1);
    const char* base = reinterpret_cast<const char*>(zemmitt::abs_interface(engine, zemmitt::kAbsText, zemmitt::kAbsBaseText, 0));
    const char* abbr =
        reinterpret_cast<const char*>(zemmitt::abs_interface(engine, zemmitt::kAbsText, zemmitt::kAbsAbbreviatedText, 0));
    Check(strnlen(base, zemmitt::kAbsBaseSize) < zemmitt::kAbsBaseSize);
    Check(strnlen(abbr, zemmitt::kAbsAbbreviatedSize) < zemmitt::kAbsAbbreviatedSize);
    Check((found == 1) == (base[0] != '\0' || abbr[0] != '\0'));
  }
  const std::intptr_t status = zemmitt::abs_interface(engine, zemmitt::kAbsStatus, 0, 0);
  Check(status >= zemmitt::ABS_OK && status <= zemmitt::ABS_READ_FAILED);
  zemmitt::abs_interface(engine, zemmitt::kAbsDestroy, 0, 0);
  return 0;
}
