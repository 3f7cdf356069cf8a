// Reverse-nine lookups through the NCOALink object on a small written data
// set whose rv9.esd or one flat text table is replaced by the input (the
// first byte picks the file, ncoalink_lookup_set.h). Every outcome must be a
// code: a load that fails, a lookup that fails with the handle untouched, or
// a list of at most the records filed under the key. Nothing may read
// outside a file or table, hang, or raise.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>

#include "generalcode/TolvaneSettings.h"
#include "moravex/IMoravex.h"
#include "ncoalink_lookup_set.h"
#include "ncoalinkserver/NcoaLinkDataMgr.h"
#include "testing/tempdir.h"

namespace {

struct LookupFuzzSetUp {
  testkit::TempDir dir;
  std::unique_ptr<IMoravex> moravex;

  LookupFuzzSetUp() {
    WriteNcoaLookupSet(dir.path());
    std::unique_ptr<ITolvaneSettings> settings(CreateTolvaneSettings());
    settings->SetStringProperty(7294, dir.path().c_str());
    settings->SetStringProperty(7323, dir.Join("logs").c_str());
    settings->SetBoolProperty(7322, true);
    moravex.reset(CreateMoravex(settings.get()));
    if (!moravex) std::abort();
  }
  std::string Original(const char* file) const { return testkit::ReadFile(dir.Join(file)); }
};

LookupFuzzSetUp& LookupFuzz() {
  // The object goes before its folder, which is removed at exit.
  static LookupFuzzSetUp setUp;
  return setUp;
}

void LookUpKey(IMoravex& moravex, std::uint32_t key) {
  std::unique_ptr<IKvReverse9List> list;
  const std::string text = std::to_string(key);
  if (moravex.GetReverse9List(text.c_str(), list) != 0) {
    if (list) std::abort();  // a failed lookup stores nothing
    return;
  }
  for (std::uint32_t i = 0; i < list->GetCount(); ++i) {
    auto item = list->GetItem(i);
    const std::string street = item->GetStreetName()->GetString();
    if (street.size() != 28 && !street.empty()) std::abort();
    item->IsHighRiseDefault();
    item->GetCity();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  LookupFuzzSetUp& setUp = LookupFuzz();
  const char* file = kNcoaLookupFiles[data[0] % kNcoaLookupFileCount];
  const std::string_view input(reinterpret_cast<const char*>(data) + 1, size - 1);
  const std::string original = setUp.Original(file);
  setUp.dir.WriteFile(file, input);

  if (setUp.moravex->LoadDataTables() == 0) {
    for (std::uint32_t key : kNcoaLookupKeys) LookUpKey(*setUp.moravex, key);
    if (file == kNcoaLookupFiles[0]) {
      // The keys the replaced file holds, one per 26-byte record.
      for (std::size_t at = 0; at + 4 <= input.size() && at < 26 * 64; at += testkit::kReverse9RecordLength) {
        const auto* p = reinterpret_cast<const std::uint8_t*>(input.data() + at);
        LookUpKey(*setUp.moravex, (std::uint32_t{p[0]} << 24) | (p[1] << 16) | (p[2] << 8) | p[3]);
      }
    }
  }
  setUp.moravex->UnloadDataTables();
  NcoaLink::CNcoaLinkDataMgr::Instance().CloseTables();
  setUp.dir.WriteFile(file, original);
  return 0;
}
