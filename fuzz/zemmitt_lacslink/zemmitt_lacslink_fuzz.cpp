// Damages one file of a written LACSLink directory (the first input byte
// picks it; the rest is a damage description, see testing/damage.h), opens
// the engine on it and runs every lookup: the probe of each written key and
// of an unlisted one, the placement codes, the translations, the street
// groups. An open that fails says why; the texts the engine hands out stay
// within their fields; keys read back their bytes while the tables are
// whole.
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "addons/lacslink/lacslink_engine.h"
#include "fuzz_setup.h"
#include "support/config.h"
#include "testing/damage.h"
#include "testing/lacslink_files.h"
#include "testing/tempdir.h"

namespace {

using fuzzing::Check;

const testkit::LacsLinkDataSet& LacsFuzzSet() {
  static const testkit::LacsLinkDataSet set = [] {
    testkit::LacsLinkDataSet s;
    s.tableSize = 512;
    for (int i = 0; i < 40; ++i) {
      s.keys.push_back({"627" + std::to_string(10 + i) + " MAIN ST", {1, 2, 3, 4, 5, static_cast<std::uint8_t>(1 + i)}});
    }
    s.placements = {{"627011234", 'R'}, {"627015555", 'L'}, {"100011234", 'R'}};
    s.streets = {{"62701", "N", "MAIN", "ST", ""}, {"62702", "", "OAK", "AVE", ""}, {"10001", "", "ELM", "", ""}};
    s.translations = {{"62701123401", "62704000199"}, {"10001000102", "10001999903"}};
    s.hints = {"APT", "#", "REAR", "STE"};
    return s;
  }();
  return set;
}

using LacsFuzzStream = std::array<std::uint8_t, 120>;

const std::vector<LacsFuzzStream>& LacsFuzzStreams() {
  static const std::vector<LacsFuzzStream> streams = [] {
    std::vector<LacsFuzzStream> all;
    for (const testkit::LacsLinkHashKey& k : LacsFuzzSet().keys) all.push_back(testkit::LacsLinkDigestStream(k.key));
    return all;
  }();
  return streams;
}

void LacsFuzzProbe(const LacsFuzzStream& stream, bool tables_whole, const std::uint8_t* expected) {
  zemmitt::LLK_RESULT& r = zemmitt::llk_result();
  std::memset(&r, 0, sizeof r);
  std::memcpy(r.digests[0], stream.data(), zemmitt::LLK_DIGEST_SIZE);
  const int found = zemmitt::llk_probe();
  Check(found == 0 || found == 1);
  if (tables_whole && expected != nullptr) Check(found == 1 && std::memcmp(r.probe, expected, 6) == 0);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return 0;
  static testkit::TempDir dir;
  // The whole directory is written once; each input damages one file, which
  // is written back whole afterwards.
  static const std::map<std::string, std::string> files = [] {
    std::map<std::string, std::string> built = testkit::BuildLacsLinkFiles(LacsFuzzSet());
    for (const auto& [name, bytes] : built) dir.WriteFile("llk/" + name, bytes);
    return built;
  }();
  auto chosen = files.begin();
  std::advance(chosen, data[0] % files.size());
  const std::vector<std::uint8_t> original(chosen->second.begin(), chosen->second.end());
  const std::size_t n = original.size();
  const std::vector<std::uint8_t> damaged =
      testkit::DamageFile(original, {0, 9, 24, 41, n / 2, n > 0 ? n - 1 : 0}, data + 1, size - 1);
  dir.WriteFile("llk/" + chosen->first, damaged);
  const bool tables_whole = chosen->first.rfind("llk.hs", 0) != 0;

  const std::string folder = dir.Join("llk");
  zemmitt::config_set("LLKPATH", -1, folder.c_str(), -1);
  const int opened = zemmitt::llk_open();
  Check(opened == 0 || opened == -1);
  Check(strnlen(zemmitt::llk_error_text(), 257) <= 256);
  Check((opened == 0) == (zemmitt::llk_error_text()[0] == '\0'));
  Check(strnlen(zemmitt::llk_data_date(), 9) <= 8);
  Check(zemmitt::llk_hint_count() >= 0 && zemmitt::llk_hint_count() <= zemmitt::LLK_HINT_WORDS_MAX);
  for (int code = 1; code <= zemmitt::llk_hint_count(); ++code) {
    Check(strnlen(zemmitt::llk_hint_word(code), 9) <= zemmitt::LLK_HINT_WORD_MAX);
  }
  for (std::size_t k = 0; k < LacsFuzzSet().keys.size(); ++k) {
    LacsFuzzProbe(LacsFuzzStreams()[k], tables_whole && opened == 0, LacsFuzzSet().keys[k].values.data());
  }
  static const LacsFuzzStream unlisted = testkit::LacsLinkDigestStream("99999 NOWHERE");
  LacsFuzzProbe(unlisted, false, nullptr);
  for (const char* key : {"627011234", "627015555", "100011234", "999991234", "62A011234"}) {
    const int code = zemmitt::llk_leftrite_code(key);
    Check(code >= 0 && code <= 255);
  }
  for (const char* code : {"62701123401", "10001000102", "99999000001"}) {
    zemmitt::LLK_RESULT& r = zemmitt::llk_result();
    std::memset(&r, 0, sizeof r);
    std::memcpy(r.new_code, code, 11);
    const int missing = zemmitt::llk_translate_x11();
    Check(missing == 0 || missing == 1);
    Check(strnlen(r.translated, sizeof r.translated) < sizeof r.translated);
  }
  for (const char* zip : {"62701", "62702", "10001", "99999"}) {
    zemmitt::LLK_QUERY query{};
    std::strcpy(query.zip, zip);
    std::strcpy(query.marked, "12 N MAIN ST");
    const int matched = zemmitt::llk_load_strname_group(query);
    Check(matched == 0 || matched == 1);
  }
  zemmitt::llk_close();
  zemmitt::config_clear();
  dir.WriteFile("llk/" + chosen->first, chosen->second);
  return 0;
}
