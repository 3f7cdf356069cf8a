// Damages one file of a written SuiteLink set (the low three bits of the
// first input byte pick it, bit 3 asks for the record caches, bit 4 for the
// LCD file in memory; the rest is a damage description, see
// testing/damage.h, and also a firm name), then opens the engine on the set,
// reads every header field and queries written and other inputs. Answers,
// texts and statuses stay within what the engine defines.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "addons/dpv/dpv_key.h"
#include "addons/suitelink/suitelink_engine.h"
#include "fuzz_setup.h"
#include "testing/damage.h"
#include "testing/slk_files.h"
#include "testing/tempdir.h"

namespace {

using fuzzing::Check;

// The engine's single entry point takes each argument as an integer, so text pointers travel in
// that form and the text must stay alive for the call.
std::intptr_t SlkFuzzArg(const char* text) { return reinterpret_cast<std::intptr_t>(text); }

// Both fields must be set before dp_key_build, and the value is read only after it. The key starts
// zeroed.
std::uint64_t SlkFuzzKey(const char* zip4, const char* primary) {
  zemmitt::dp_key key{};
  zemmitt::dp_key_set_zip4(&key, zip4);
  zemmitt::dp_key_set_primary(&key, primary);
  zemmitt::dp_key_build(&key);
  return zemmitt::dp_key_value(&key);
}

// Built once and shared by all inputs, so a given input damages the same starting files each time.
const testkit::SlkDataSet& SlkFuzzSet() {
  static const testkit::SlkDataSet set = [] {
    testkit::SlkDataSet s;
    s.nines = {"627011234", "627015678", "123456789", "999990000"};
    s.noise = {"THE", "INC", "OF", "A&B", "LLC"};
    s.normals = {{"COMPANY", "CO"}, {"CORPORATION", "CORP"}, {"ASSOCIATES", "ASSOC"}, {"BLANK", ""}};
    // The first row gives 42 for 627015678. The second batch of suites below is keyed on
    // 627010042, the same ZIP Code followed by 0042, so these numbers belong together.
    s.lcd = {{627015678, 42}, {999990000, 1}};
    const char* names[] = {"ACME WIDGETS", "ALPHA", "BETA", "ALPHA BETA", "", "CO SMITH"};
    // Each name gets a suite under two keys. For i = 2, BETA is stored as STE 102 at primary 100
    // and as FL 1102 at primary 7.
    for (int i = 0; i < 6; ++i) {
      const std::string secondary = std::to_string(100 + i);
      s.suites.push_back({testkit::SlkHashInput(SlkFuzzKey("627011234", "100"), names[i]), "STE", secondary});
      s.suites.push_back({testkit::SlkHashInput(SlkFuzzKey("627010042", "7"), names[i]), "FL", "1" + secondary});
    }
    return s;
  }();
  return set;
}

// The order is part of the input format, so moving a name changes what existing inputs damage.
// Each name must be a key of the map from BuildSlkFiles: operator[] would add an unknown one as
// empty text, and n - 2 would wrap.
const char* const kSlkFuzzFiles[] = {"slk_lcd", "slknine.lst", "slknoise.lst", "slknormal.lst", "slk.asc",
                                     "slkhdr01.dat"};

// Runs one query and checks its answer. It is also called after a failed open, so the checks must
// hold for an engine without usable tables.
void SlkFuzzQuery(void* engine, const char* firm, const char* primary, const char* zip) {
  using namespace zemmitt;
  slk_interface(engine, kSlkSetInput, kSlkZipInput, SlkFuzzArg(zip));
  slk_interface(engine, kSlkSetInput, kSlkPrimaryInput, SlkFuzzArg(primary));
  slk_interface(engine, kSlkSetInput, kSlkFirmInput, SlkFuzzArg(firm));
  const std::intptr_t found = slk_interface(engine, kSlkQuery, 0, 0);
  Check(found == 0 || found == 1);
  const std::intptr_t tokens = slk_interface(engine, kSlkTokenCount, 0, 0);
  Check(tokens >= 0 && tokens <= 512);
  for (std::intptr_t t = 0; t < tokens; ++t) {
    const char* token = reinterpret_cast<const char*>(slk_interface(engine, kSlkToken, t, 0));
    // The limit of 32 is one more than the longest token allowed, so an overlong token fails
    // without being read to its end.
    Check(token != nullptr && token[0] != '\0' && strnlen(token, 32) <= 31);
  }
  const char* unit = reinterpret_cast<const char*>(slk_interface(engine, kSlkResult, kSlkUnitSlot, 0));
  const char* secondary = reinterpret_cast<const char*>(slk_interface(engine, kSlkResult, kSlkSecondarySlot, 0));
  // A hit needs both texts; on a miss it is enough that one of them is null.
  Check((found == 1) == (unit != nullptr && secondary != nullptr));
  if (found == 1) Check(strnlen(unit, 6) <= 4 && strnlen(secondary, 10) <= 8);
  const char* lcd = reinterpret_cast<const char*>(slk_interface(engine, kSlkResult, kSlkLcdSlot, 0));
  // The LCD text is checked on hits and misses alike: exactly nine characters.
  Check(lcd != nullptr && strnlen(lcd, 16) == 9);
  Check(std::strlen(reinterpret_cast<const char*>(slk_interface(engine, kSlkResult, kSlkEmdpSlot, 0))) == 16);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace zemmitt;
  // The first byte is the selector, so it must exist; this also keeps size - 1 from wrapping.
  if (size < 1) return 0;
  static testkit::TempDir dir;
  std::map<std::string, std::string> files = testkit::BuildSlkFiles(SlkFuzzSet());
  // The three bits give 0 to 7 and the remainder folds 6 and 7 onto the first two names: 7 picks
  // slknine.lst.
  const char* damaged_name = kSlkFuzzFiles[(data[0] & 7) % 6];
  const std::string& original_text = files[damaged_name];
  const std::vector<std::uint8_t> original(original_text.begin(), original_text.end());
  const std::size_t n = original.size();
  const std::vector<std::uint8_t> damaged =
      testkit::DamageFile(original, {0, 8, 9, 11, 20, 22, 40, 42, 80, 82, n / 2, n - 2}, data + 1, size - 1);
  files[damaged_name] = std::string(damaged.begin(), damaged.end());
  // The folder is reused between inputs, so the whole set is written again; otherwise damage from
  // an earlier input would remain in another file.
  for (const auto& [name, bytes] : files) dir.WriteFile("slk/" + name, bytes);

  void* engine = reinterpret_cast<void*>(slk_interface(nullptr, kSlkCreate, 0, 0));
  Check(engine != nullptr);
  const std::string folder = dir.Join("slk");
  // Options and path are set before the open. A first byte of 28 (16 + 8 + 4) damages slk.asc and
  // asks for both options.
  if ((data[0] & 8) != 0) slk_interface(engine, kSlkSetOptions, kSlkAllModules, kSlkUseCache);
  if ((data[0] & 16) != 0) slk_interface(engine, kSlkSetOptions, kSlkLcdModule, kTableInMemory);
  slk_interface(engine, kSlkSetPath, kSlkAllModules, SlkFuzzArg(folder.c_str()));
  const std::intptr_t opened = slk_interface(engine, kSlkOpen, kSlkAllModules, 0);
  // A refused open is a valid outcome, and the calls below run either way.
  Check(opened == 0 || opened == 1);
  const std::intptr_t status = slk_interface(engine, kSlkStatus, 0, 0);
  Check(status >= 0 && status <= 17);
  Check(reinterpret_cast<const char*>(slk_interface(engine, kSlkStatusText, 0, 0)) != nullptr);
  for (std::intptr_t file = 0; file < 6; ++file) {
    for (std::intptr_t field = 0; field < 20; ++field) {
      const char* value = reinterpret_cast<const char*>(slk_interface(engine, kSlkHeaderValue, file, field));
      const std::intptr_t width = slk_interface(engine, kSlkHeaderWidth, field, 0);
      Check(value != nullptr && width > 0 && width <= 50);
      // The volatile result keeps the compiler from dropping the read of the field's bytes.
      volatile std::size_t length = strnlen(value, static_cast<std::size_t>(width));
      (void)length;
    }
  }
  // The input has no terminator, so the length is bounded by size - 1; a zero byte ends the firm
  // name early.
  const std::string fuzzed_firm(reinterpret_cast<const char*>(data + 1), strnlen(reinterpret_cast<const char*>(data + 1), size - 1));
  SlkFuzzQuery(engine, "Acme Widgets", "100", "627011234");
  SlkFuzzQuery(engine, "alpha beta gamma", "100", "627011234");
  SlkFuzzQuery(engine, "The Co-Smith Company", "7", "627015678");
  SlkFuzzQuery(engine, fuzzed_firm.c_str(), "100", "627011234");
  SlkFuzzQuery(engine, "X", "1", "999990000");
  SlkFuzzQuery(engine, "nobody", "1", "000000000");
  const char* merged = reinterpret_cast<const char*>(slk_interface(engine, kSlkGetPath, kSlkAllModules, 0));
  Check(strnlen(merged, kSlkPathSize) < kSlkPathSize);
  slk_interface(engine, kSlkClose, kSlkAllModules, 0);
  slk_interface(engine, kSlkDestroy, 0, 0);
  return 0;
}
