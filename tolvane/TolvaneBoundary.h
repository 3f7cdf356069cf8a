#pragma once
// The guard every exported operation runs inside: whatever fails is caught,
// described as the calling thread's error information, and turned into the
// operation's failure result (-1, false, null, or outputs left unchanged).

#include <exception>
#include <stdexcept>
#include <string>
#include <utility>

#include "errorhandling/ComErrorRecord.h"
#include "errorhandling/GenericError.h"
#include "errorhandling/ResultCodes.h"
#include "generalcode/ConfigurationBuilder.h"
#include "generalcode/KvString.h"
#include "generalcode/TolvaneSettings.h"

namespace tolvaneboundary {

// Publishes the failure in flight; never raises.
inline void PublishCaught(std::exception_ptr caught) noexcept {
  try {
    ErrorHandling::CComErrorRecord record;
    try {
      std::rethrow_exception(caught);
    } catch (const ErrorHandling::CGenericError& e) {
      record = ErrorHandling::CComErrorRecord::FromGenericError(e);
    } catch (const std::exception& e) {
      record = ErrorHandling::CComErrorRecord::FromStdException(e);
    } catch (...) {
      record = ErrorHandling::CComErrorRecord::FromResult(ErrorHandling::ResultCode::UnexpectedException,
                                                          "A unknown exception was caught.");
    }
    record.file = "tolvane";
    record.Publish();
  } catch (...) {
  }
}

template <typename Body>
void GuardVoid(Body&& body) noexcept {
  try {
    body();
  } catch (...) {
    PublishCaught(std::current_exception());
  }
}

template <typename Body>
int GuardInt(Body&& body) noexcept {
  try {
    return body();
  } catch (...) {
    PublishCaught(std::current_exception());
    return -1;
  }
}

template <typename Body>
bool GuardBool(Body&& body) noexcept {
  try {
    return body();
  } catch (...) {
    PublishCaught(std::current_exception());
    return false;
  }
}

template <typename Body>
auto GuardPointer(Body&& body) noexcept -> decltype(body()) {
  try {
    return body();
  } catch (...) {
    PublishCaught(std::current_exception());
    return nullptr;
  }
}

// The text built first, then stored into the caller's variable (whose old
// string is released); a failure leaves the variable as it was.
// A null slot receives nothing.
inline void StoreText(IKvString** slot, const std::string& text) {
  if (slot == nullptr) return;
  GeneralCode::StoreKvString(slot, GeneralCode::CreateKvStringFromStdString(text));
}

// The same, taking the text's storage.
inline void StoreText(IKvString** slot, std::string&& text) {
  if (slot == nullptr) return;
  GeneralCode::StoreKvString(slot, GeneralCode::CreateKvStringFromStdString(std::move(text)));
}

// Sets up the configuration from the settings (the product name falling back
// to defaultProduct); raises when the configuration cannot be set up.
inline void ConfigureEngine(const TolvaneSettings& settings, const char* defaultProduct) {
  std::string product = settings.GetString(SettingsId::ProductName);
  if (product.empty()) product = defaultProduct;
  const std::string paths = settings.GetString(SettingsId::DataFilePaths);
  const std::string level = settings.GetString(SettingsId::LogLevel);
  const bool json = settings.GetBool(SettingsId::UseJsonConfiguration);
  if (!Configuration::ConfigurationBuilder(paths, ITolvaneSettings::dataFilePathDelimiter, level, json, product)) {
    throw std::runtime_error("Unable to setup configuration. Check log file.");
  }
}

// The code an operation returns for a task error: 0 without one.
inline int ErrorCode(const ErrorHandling::CGenericError& error) { return error.IsError() ? error.code : 0; }

}  // namespace tolvaneboundary
