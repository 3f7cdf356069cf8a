// The engine's direct DPV query: while several answers are still open, a
// matcher asks whether one ZIP+4 with its numbers is a real delivery point.
// Each query has its own request record and table share.

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "addons/dpv/acquisition.h"
#include "database/access/coded_words.h"
#include "database/open/ams_database.h"
#include "lookup/lookup_options.h"
#include "lookup/lookup_result.h"
#include "lookup/zip5.h"
#include "result/addons/dpv_detail_record.h"

namespace {

constexpr std::int32_t kHighestZip = 99999;
constexpr std::int32_t kHighestAddOn = 9999;
// The one-character members the request takes over from the lookup's own
// DPV record: those after the confirmation indicator.
constexpr std::size_t kCopiedFirst = DpvDetailRecord::kConfirmation + 1;
constexpr std::size_t kCopiedCount = 11;
constexpr std::int32_t kConfirmedDesignatorBits = 0x3F;

template <std::size_t N>
void CopyIntoBlanks(std::array<char, N>& field, const std::string& text) {
  field.fill(' ');
  std::memcpy(field.data(), text.data(), std::min(N, text.size()));
}

}  // namespace

bool DpvAnswerConfirms(char indicator) { return indicator == 'Y' || indicator == 'D' || indicator == 'S'; }

bool ZIP5::DpvConfirms(std::int32_t zip, std::int32_t addOn, const std::string& primary,
                       const std::string& secondary, std::int32_t designatorCode) {
  if (lookupOptions.Get(Option::kDpv) == 0 || lookupContext.dpvTablesReady == 0) return false;
  if (zip < 0 || zip > kHighestZip || addOn < 1 || addOn > kHighestAddOn) return false;
  DpvDetailRecord request;
  char zip4[10];
  std::snprintf(zip4, sizeof zip4, "%05d%04d", static_cast<int>(zip), static_cast<int>(addOn));
  std::memcpy(request.zip4Text.data(), zip4, request.zip4Text.size());
  CopyIntoBlanks(request.primaryNumber, primary);
  CopyIntoBlanks(request.unitNumber, secondary);
  if (lookupContext.currentResult != nullptr) {
    const DpvDetailRecord own = lookupContext.currentResult->dpv;
    std::copy_n(own.bytes.begin() + kCopiedFirst, kCopiedCount, request.bytes.begin() + kCopiedFirst);
  }
  const char* designator = designatorCode != 0 ? GetUnitDesignatorText(designatorCode & kConfirmedDesignatorBits) : nullptr;
  if (designator != nullptr && std::strlen(designator) <= request.unitDesignator.size()) {
    CopyIntoBlanks(request.unitDesignator, designator);
  }
  if (dpv::Acquisition* tables = CurrentDpvTables(); tables != nullptr) {
    tables->ConfirmUnderLock(request, dpv::kTypeStreetCheck, true);
  } else {
    dpv::Acquisition acquisition(0);
    acquisition.ConfirmUnderLock(request, dpv::kTypeStreetCheck, true);
  }
  return DpvAnswerConfirms(request.Confirmation());
}

dpv::Acquisition* ZIP5::CurrentDpvTables() {
  dpv::Acquisition* module = Database().DpvModule();
  return module != nullptr && module->AnswersAsNew() ? module : nullptr;
}
