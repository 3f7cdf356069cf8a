/*
 * Builds phonetic codes for tokens and caches those of string-table words, with a separate map and
 * lock for each of the modes 0 and 1. A table word is coded from the table's text for its key and
 * filed under its table index; any other token is coded afresh from its own text. Entries left
 * unused are swept out during a later miss, not by a timer.
 */
#include "parsing/PhoneticCodes.h"

#include <atomic>

#include "datafiles/NormStringKey.h"
#include "parsing/AvailableTokenList.h"
#include "parsing/SemanticStringTable.h"
#include "platform/clock.h"

namespace AddressMatching::DataTypes {

// Keeps only ASCII letters and digits; any other character is dropped from the code.
void CNarrowStringPhoneticAdapter::AddOtherChar(char ch) {
  if ((ch >= '0' && ch <= '9') || (ch >= 'A' && ch <= 'Z') || (ch >= 'a' && ch <= 'z')) out_ += ch;
}

}  // namespace AddressMatching::DataTypes

namespace AddressMatching::Parsing {

namespace {

// Counted in units of 100 ns, so 600000000 ticks are 60 seconds.
constexpr std::int64_t kCodeCacheIdleTicks = 600000000;

// The time of the last purge per code mode, shared by every cache of the
// process; 0 until first used.
std::atomic<std::int64_t> lastPurge[2] = {0, 0};

}  // namespace

std::string BuildPhoneticCode(const std::string& word, int mode) {
  std::string code;
  DataTypes::CNarrowStringPhoneticAdapter adapter(code, mode);
  ModifiedMetaphone::CPhoneticBuffer buffer;
  ModifiedMetaphone::BuildPhoneticKey(buffer, word.c_str(), adapter);
  return code;
}

CPhoneticCodeCache::CPhoneticCodeCache() = default;

CPhoneticCodeCache::~CPhoneticCodeCache() { ClearCodeCaches(); }

// Returns a copy, because another thread may purge the entry once the lock is released.
std::string CPhoneticCodeCache::GetTokenCode(const CParseToken& token, int mode) {
  const CSemanticStringTable* table = GetSemanticStringTable();
  std::int32_t index = -1;
  // The order matters: the table is checked for null before it is used, and the mode before it
  // indexes caches_.
  if (table == nullptr || (mode != 0 && mode != 1) ||
      token.GetKey().GetId() < DataFiles::NormStringIds::FirstTableId ||
      !DataFiles::NormStringIdToTableIndex(table->GetKeyTextId(token.GetKey()), index) ||
      index >= table->GetStringCount()) {
    return BuildPhoneticCode(token.GetText(), mode);
  }
  Cache& cache = caches_[mode];
  std::lock_guard<std::mutex> guard(cache.lock);
  const std::int64_t now = platform::SystemTime100ns();
  const auto found = cache.entries.find(index);
  if (found != cache.entries.end()) {
    found->second.lastUse = now;
    return found->second.code;
  }
  std::int64_t last = lastPurge[mode].load();
  if (last == 0) {
    // The first miss only starts the clock. If another thread has set it meanwhile, the exchange
    // fails and that thread's time is read back.
    lastPurge[mode].compare_exchange_strong(last, now);
    last = lastPurge[mode].load();
  }
  if (now - last > kCodeCacheIdleTicks) {
    std::erase_if(cache.entries, [now](const auto& e) { return e.second.lastUse <= now - kCodeCacheIdleTicks; });
    lastPurge[mode].store(now);
  }
  // Built while the lock is held, so two threads cannot build the same entry twice; other lookups
  // in this mode wait.
  std::string code = BuildPhoneticCode(table->GetKeyText(token.GetKey()), mode);
  cache.entries.emplace(index, Entry{now, code});
  return code;
}

// The codes are joined without a separator, so different divisions into words can give the same
// result.
std::string CPhoneticCodeCache::GetListCode(const CAvailableTokenList& tokens, int mode) {
  std::string code;
  for (int i = 0; i < tokens.GetCount(); ++i) code += GetTokenCode(tokens.GetAt(i), mode);
  return code;
}

void CPhoneticCodeCache::ClearCodeCaches() {
  for (Cache& cache : caches_) {
    std::lock_guard<std::mutex> guard(cache.lock);
    // Swapping in a new map also gives back the bucket memory, which clear() may keep.
    std::unordered_map<int, Entry>(8).swap(cache.entries);
  }
}

std::size_t CPhoneticCodeCache::GetCachedCount(int mode) {
  if (mode != 0 && mode != 1) return 0;
  std::lock_guard<std::mutex> guard(caches_[mode].lock);
  return caches_[mode].entries.size();
}

}  // namespace AddressMatching::Parsing
