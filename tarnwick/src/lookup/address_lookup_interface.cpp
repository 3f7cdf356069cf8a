#include "lookup/address_lookup_interface.h"

#include <mutex>
#include <utility>

#include "database/data_files/standard_cities_file.h"
#include "database/open/directory_data.h"
#include "database/reverse/zip4_detail_record.h"
#include "database/reverse/zip4_reverse_lookup.h"
#include "lookup/lookup_data.h"
#include "lookup/lookup_result.h"
#include "result/standardization/standardization_builder.h"

namespace vqm {
namespace {

// The pool hook and the count of live interfaces, under one lock: the
// open builds interfaces one after the other, but a close on another
// thread may destroy them.
struct InterfaceRegistry {
  std::mutex mutex;
  std::function<void()> poolHook;
  int live = 0;
};

InterfaceRegistry& Registry() {
  static InterfaceRegistry registry;
  return registry;
}

}  // namespace

void SetLookupPoolHook(std::function<void()> hook) {
  InterfaceRegistry& registry = Registry();
  const std::lock_guard<std::mutex> lock(registry.mutex);
  registry.poolHook = std::move(hook);
}

int LiveLookupInterfaces() {
  InterfaceRegistry& registry = Registry();
  const std::lock_guard<std::mutex> lock(registry.mutex);
  return registry.live;
}

void ReleaseDetailLayerBuffers() { Zip4DetailRecord::CloseNameFiles(); }

AddressLookupInterface::AddressLookupInterface(std::int32_t, std::int32_t) {
  InterfaceRegistry& registry = Registry();
  std::function<void()> hook;
  {
    const std::lock_guard<std::mutex> lock(registry.mutex);
    hook = registry.poolHook;
  }
  if (hook) hook();
  standardCities_ = std::make_unique<StandardCitiesFile>(directoryData.folder.c_str());
  // The detail-record list loads the detail layer's tables; it is made and
  // counted under the lock that the last interface releases them under.
  const std::lock_guard<std::mutex> lock(registry.mutex);
  detailRecords_ = std::make_unique<Zip4ReverseLookup>(Database(), Database());
  ++registry.live;
}

AddressLookupInterface::~AddressLookupInterface() {
  standardCities_.reset();
  detailRecords_.reset();
  bool last = false;
  {
    InterfaceRegistry& registry = Registry();
    const std::lock_guard<std::mutex> lock(registry.mutex);
    last = --registry.live == 0;
    // Released under the lock, so that no interface built meanwhile loads
    // the tables again before they go.
    if (last) ReleaseDetailLayerBuffers();
  }
  detailMap.clear();
  browseZips.Clear();
  previousLastLine_.clear();
  previousData_.reset();
  targetStreet.clear();
}

void AddressLookupInterface::LookupTheAddress(LookupData* data, std::int32_t callerWord, std::int32_t sequence,
                                              std::int32_t requestType, DetailRecord* detail, std::int32_t mode) {
  if (StepTimingOn()) lookupContext.stepTimer.ResetDepth();
  StartTiming("LookupTheAddress");
  currentLookupData_ = data;
  LookUpABL(data, callerWord, sequence, requestType, detail, mode, true);
  if (data->result.GetNineDigitMatch() == 0) {
    StartTiming("BuildStandardization");
    StandardizationBuilder::Build(*data, *this, 1, standardCities_.get(), 0);
    StopTiming("BuildStandardization");
  }
  StopTiming("LookupTheAddress");
}

void AddressLookupInterface::SetPreviousLastLine(const std::string& text) {
  if (&text == &previousLastLine_) return;
  previousLastLine_ = text;
}

void AddressLookupInterface::ClearStepTimings() {
  if (StepTimingOn()) lookupContext.stepTimer.Release();
}

}  // namespace vqm
