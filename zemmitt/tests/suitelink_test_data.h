#pragma once
// SuiteLink data for the engine tests: suite entries keyed the way the
// engine hashes (the delivery-point key built by the library's key object,
// whose rules have their own tests, and the name column written by the
// independent writer), and a fixture holding an engine over a written set.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "addons/dpv/dpv_key.h"
#include "addons/suitelink/suitelink_engine.h"
#include "testing/slk_files.h"
#include "testing/tempdir.h"

namespace zemmitt::slktest {

inline std::intptr_t Arg(const char* text) { return reinterpret_cast<std::intptr_t>(text); }

inline std::uint64_t KeyValue(const char* zip4, const char* primary) {
  dp_key* key = dp_key_create();
  dp_key_set_zip4(key, zip4);
  dp_key_set_primary(key, primary);
  dp_key_build(key);
  const std::uint64_t value = dp_key_value(key);
  dp_key_destroy(key);
  return value;
}

// zip4 is the ZIP+4 after the LCD table (the one the key is built from).
inline testkit::SlkSuiteEntry Suite(const char* zip4, const char* primary, const std::string& name, const char* unit,
                                    const char* secondary) {
  return {testkit::SlkHashInput(KeyValue(zip4, primary), name), unit, secondary};
}

inline testkit::SlkDataSet BaseSet() {
  testkit::SlkDataSet set;
  set.nines = {"627011234", "123456789", "627015678"};
  set.noise = {"THE", "INC", "OF", "A&B"};
  set.normals = {{"COMPANY", "CO"}, {"CORPORATION", "CORP"}, {"ASSOCIATES", "ASSOC"}, {"BLANKFORM", ""}};
  set.lcd = {{627015678, 42}};
  return set;
}

class SlkFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    engine_ = reinterpret_cast<void*>(slk_interface(nullptr, kSlkCreate, 0, 0));
    ASSERT_NE(engine_, nullptr);
  }
  void TearDown() override { slk_interface(engine_, kSlkDestroy, 0, 0); }

  std::intptr_t Call(std::int32_t op, std::intptr_t a1 = 0, std::intptr_t a2 = 0) {
    return slk_interface(engine_, op, a1, a2);
  }
  std::string Text(std::int32_t op, std::intptr_t a1 = 0, std::intptr_t a2 = 0) {
    const char* text = reinterpret_cast<const char*>(Call(op, a1, a2));
    return text != nullptr ? text : "(null)";
  }
  std::string Slot(int slot) { return Text(kSlkResult, slot); }
  slk_engine* Engine() { return static_cast<slk_engine*>(engine_); }

  std::string Write(const testkit::SlkDataSet& set, const std::string& folder = "slk") {
    return testkit::WriteSlkFiles(dir_, folder, set);
  }
  // Writes the set, points all modules at it and opens them.
  bool Open(const testkit::SlkDataSet& set) {
    const std::string folder = Write(set);
    Call(kSlkSetPath, kSlkAllModules, Arg(folder.c_str()));
    return Call(kSlkOpen, kSlkAllModules) == 1;
  }
  int Query(const char* firm, const char* primary, const char* zip) {
    Call(kSlkSetInput, kSlkZipInput, Arg(zip));
    Call(kSlkSetInput, kSlkPrimaryInput, Arg(primary));
    Call(kSlkSetInput, kSlkFirmInput, Arg(firm));
    return static_cast<int>(Call(kSlkQuery));
  }
  std::string Suite() { return Slot(kSlkUnitSlot) + " " + Slot(kSlkSecondarySlot); }
  std::string Tokens() {
    std::string out;
    for (std::intptr_t t = 0; t < Call(kSlkTokenCount); ++t) out += (t > 0 ? "|" : "") + Text(kSlkToken, t);
    return out;
  }

  testkit::TempDir dir_;
  void* engine_ = nullptr;
};

}  // namespace zemmitt::slktest
