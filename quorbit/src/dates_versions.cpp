/*
 * Fetches data dates and version texts and shapes them for caller buffers of fixed size. A date is
 * an engine property of a shared batch task, read under that task's lock; the certified version
 * comes through an entry point bound from the engine library. The bridge's own version is looked
 * up in a constant table and needs no engine. RearrangeDate and CopyCapped work on plain text,
 * after a read has succeeded.
 */
#include "dates_versions.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <mutex>

#include "bridge_state.h"

namespace quorbit {
namespace {

// The bridge's version record: its translations and its string values by
// sub-block path.
struct VersionTranslation {
  unsigned language;
  unsigned codePage;
};
struct VersionString {
  const char* subBlock;
  const char* value;
};
constexpr VersionTranslation kVersionTranslations[] = {{0x0409, 0x04b0}};
constexpr VersionString kVersionStrings[] = {
    {"\\StringFileInfo\\040904b0\\ProductVersion", "1.0.0.37"},
};

const char* QueryVersionString(const std::string& subBlock) {
  for (const VersionString& entry : kVersionStrings) {
    if (subBlock == entry.subBlock) return entry.value;
  }
  return nullptr;
}

// The second task answers only when there is no first; null means neither exists.
std::shared_ptr<InquiryTask> GetCurrentInquiryTask() {
  const BridgeEngines& engines = Process().engines;
  std::shared_ptr<InquiryTask> slot = engines.FirstInquiryTask();
  return slot != nullptr ? slot : engines.SecondInquiryTask();
}

}  // namespace

std::optional<std::string> RearrangeDate(std::string_view text) {
  if (text.size() < 6) return std::nullopt;
  // "07/15/2024" gives "2024", then "07", then "15": 20240715. At exactly six characters the year
  // part is empty, yet every substr is still in range.
  std::string result(text.substr(6));
  result.append(text.substr(0, 2));
  result.append(text.substr(3, 2));
  return result;
}

std::size_t CopyCapped(char* out, std::string_view text, std::size_t limit) {
  std::size_t count = std::min(limit, text.size());
  std::memcpy(out, text.data(), count);
  return count;
}

int ReadBatchDateProperty(int id, std::string& text) {
  std::shared_ptr<InquiryTask> slot = GetCurrentInquiryTask();
  if (slot == nullptr) return -3;
  IKvString* answer = nullptr;
  int result = 0;
  {
    // An inquiry on another thread may be setting the task up.
    std::lock_guard<std::mutex> hold(slot->lock);
    result = slot->task->GetStringProperty(id, &answer);
  }
  // Takes over the engine's string whatever the result, so it is freed on each path, after the
  // lock is released.
  std::unique_ptr<IKvString> owner(answer);
  if (owner != nullptr && owner->GetString() != nullptr) text = owner->GetString();
  return result;
}

int ReadCertifiedVersion(std::string& text) {
  CertifiedVersionEntry query = Process().binding.getCassCertifiedVersion;
  if (query == nullptr) return -3;
  IKvString* answer = nullptr;
  int result = query(&answer);
  std::unique_ptr<IKvString> owner(answer);
  if (result == 0 && owner != nullptr && owner->GetString() != nullptr) text = owner->GetString();
  return result;
}

const char* ReadOwnProductVersion() {
  const VersionTranslation& first = kVersionTranslations[0];
  char subBlock[64];
  // 0x0409 and 0x04b0 print as 040904b0, which must match the block name in kVersionStrings.
  std::snprintf(subBlock, sizeof subBlock, "\\StringFileInfo\\%04x%04x\\ProductVersion", first.language,
                first.codePage);
  return QueryVersionString(subBlock);
}

}  // namespace quorbit
