/*
 * Exposes a USBatchImp task through plain calls that mostly return an int status, 0 for success,
 * and hand results back through pointers. The typed setters wrap their value in a VokraVariant and
 * meet in SetProperty; the typed getters meet in GetProperty, which passes the task's variant to a
 * converter. Most work runs inside tolvaneboundary::GuardInt, and text leaves through StoreText.
 * PrepareTask, Update and EndTask are forwarded without checking their order here.
 */
#include "TolvaneBatch.h"

#include <string>
#include <utility>

#include "DataFileDateText.h"
#include "TolvaneBoundary.h"
#include "errorhandling/GenericError.h"

namespace {

constexpr const char* kDefaultBatchProduct = "TolvaneBatch";
// Returned for a null input text before the task is touched.
constexpr int kBatchMissingText = -2;

}  // namespace

TolvaneBatch::TolvaneBatch(const TolvaneSettings& settings)
    : task_(std::make_unique<USImplementation::USBatchImp>()) {
  tolvaneboundary::ConfigureEngine(settings, kDefaultBatchProduct);
}

TolvaneBatch::~TolvaneBatch() = default;

// When the data file cannot be found or read the text is empty and the result is still 0. An
// impossible date throws before StoreText is reached, so nothing is stored then.
int TolvaneBatch::GetDataFileDate(IKvString** value) {
  return tolvaneboundary::GuardInt([&] {
    tolvaneboundary::StoreText(value, tolvaneboundary::AddressDataDateText());
    return 0;
  });
}

int TolvaneBatch::ReservedPosition2(int*) { return 0; }

int TolvaneBatch::PrepareTask() {
  return tolvaneboundary::GuardInt([&] { return task_->PrepareTaskCode(); });
}

int TolvaneBatch::SetProperty(int id, const VokraVariant& value) {
  return tolvaneboundary::GuardInt([&] {
    // This id is accepted with 0 and never reaches the task.
    if (id == USImplementation::TaskLevelId::IgnoredByBatchObject) return 0;
    const ErrorHandling::CGenericError error = task_->SetPropertyImp(id, value);
    return tolvaneboundary::ErrorCode(error);
  });
}

int TolvaneBatch::SetBoolProperty(int id, bool value) { return SetProperty(id, VokraVariant(value)); }
int TolvaneBatch::SetCharProperty(int id, char value) { return SetProperty(id, VokraVariant(value)); }
int TolvaneBatch::SetIntProperty(int id, int value) { return SetProperty(id, VokraVariant(static_cast<std::int32_t>(value))); }

int TolvaneBatch::SetStringProperty(int id, const char* value) {
  // Checked first because building a std::string from a null pointer is undefined.
  if (value == nullptr) return kBatchMissingText;
  return SetProperty(id, VokraVariant(std::string(value)));
}

// The value converted and stored when the task gave one (or an error whose
// code is 0, with the empty value); the error's code otherwise.
template <typename Store>
int TolvaneBatch::GetProperty(int id, Store store) {
  return tolvaneboundary::GuardInt([&] {
    VokraVariant value;
    const ErrorHandling::CGenericError error = task_->GetPropertyImp(id, value);
    if (!error.IsError()) {
      store(value);
      return 0;
    }
    // An error with code 0 counts as success for the caller, so the output gets the empty
    // variant's conversion. With any other code the output is left as it was.
    if (error.code == 0) store(VokraVariant());
    return error.code;
  });
}

int TolvaneBatch::GetBoolProperty(int id, bool* value) {
  return GetProperty(id, [value](const VokraVariant& v) {
    // Converted before the null check, so the conversion runs even when the caller passes no place
    // for the value.
    const bool converted = v.ToBool();
    if (value != nullptr) *value = converted;
  });
}

int TolvaneBatch::GetCharProperty(int id, char* value) {
  return GetProperty(id, [value](const VokraVariant& v) {
    const char converted = v.ToChar();
    if (value != nullptr) *value = converted;
  });
}

int TolvaneBatch::GetIntProperty(int id, int* value) {
  return GetProperty(id, [value](const VokraVariant& v) {
    const int converted = v.ToInt();
    if (value != nullptr) *value = converted;
  });
}

int TolvaneBatch::GetStringProperty(int id, IKvString** value) {
  return GetProperty(id, [value](const VokraVariant& v) { tolvaneboundary::StoreText(value, v.ToStdString()); });
}

int TolvaneBatch::ValidateProperties() {
  // Hands out the result's type, not its code as the property calls do.
  return tolvaneboundary::GuardInt([&] { return task_->ValidateProperties().type; });
}

int TolvaneBatch::Update(const char* records, IKvString** output) {
  if (records == nullptr) return kBatchMissingText;
  return tolvaneboundary::GuardInt([&] {
    // UpdateText works on this copy in place, as the caller's records are const. The output is
    // stored only when the result is 0.
    std::string text(records);
    const int result = task_->UpdateText(text);
    if (result == 0) tolvaneboundary::StoreText(output, std::move(text));
    return result;
  });
}

int TolvaneBatch::EndTask() {
  return tolvaneboundary::GuardInt([&] { return task_->EndTaskType(); });
}

bool TolvaneBatch::IsPrepared() { return task_->IsPrepared(); }
