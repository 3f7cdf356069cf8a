// The five entry points the host binds by name.

#include <cstdint>
#include <exception>
#include <optional>
#include <stdexcept>
#include <string>

#include "platform/export.h"
#include "strandel/strandel.h"
#include "webservicelibrary.h"

using webservice::WebServiceLibrary;

namespace {

ytcore::IRack* AsRack(void* object) { return static_cast<ytcore::IRack*>(object); }

// Leaves a copy of the error result in the slot, as "setResult" would (null
// if even that copy fails), and returns -5. The copy is made here rather than
// through another DoWorkAPI call, so a failure to build the service object
// cannot recurse.
std::int32_t ReportFailure(const char* message, const std::optional<std::string>& responseBody,
                           char** result) noexcept {
  if (result == nullptr) return webservice::kServiceFailed;
  try {
    const std::string text = webservice::buildErrorJson(message, responseBody);
    webservice::StoreCopy(text.c_str(), result);
  } catch (...) {
    *result = nullptr;
  }
  return webservice::kServiceFailed;
}

std::int32_t ReportFailure(const char* message, char** result) noexcept {
  return ReportFailure(message, std::nullopt, result);
}

// GetInfoAPI and DiscoverAPI: clear the slot, then let the object deliver its
// description.
std::int32_t AskForDescription(void* object, std::int32_t (ytcore::IRack::*operation)(std::int32_t, char**),
                               std::int32_t reserved, char** result) noexcept {
  if (result != nullptr) *result = nullptr;
  if (object == nullptr) return ReportFailure("The plug-in has not been initialised.", result);
  try {
    return (AsRack(object)->*operation)(reserved, result);
  } catch (const std::exception& failure) {
    return ReportFailure(failure.what(), result);
  } catch (...) {
    return ReportFailure("Unknown failure.", result);
  }
}

}  // namespace

extern "C" {

OSTREL_EXPORT int32_t DoWorkAPI(void*, int32_t reserved, const char* service, const char* input,
                                char** result) {
  if (service == nullptr) return webservice::kUnknownService;
  try {
    WebServiceLibrary library;
    return library.doWork(reserved, service, input, result);
  } catch (const webservice::HttpStatusError& failure) {
    return ReportFailure(failure.what(), failure.body(), result);
  } catch (const std::exception& failure) {
    return ReportFailure(failure.what(), result);
  } catch (...) {
    return ReportFailure("Unknown failure.", result);
  }
}

OSTREL_EXPORT int32_t InitAPI(void** instance, int32_t reserved, void* userData,
                              WorkCallback callback, char** result) {
  try {
    if (instance == nullptr) throw std::invalid_argument("No place for the plug-in object was given.");
    if (*instance == nullptr) {
      *instance = static_cast<ytcore::IRack*>(new WebServiceLibrary());
      callback = &DoWorkAPI;
    } else if (callback == nullptr) {
      callback = &DoWorkAPI;  // a null callback could never be called
    }
    if (result != nullptr) *result = nullptr;
    return AsRack(*instance)->init(reserved, userData, callback, result);
  } catch (const std::exception& failure) {
    return ReportFailure(failure.what(), result);
  } catch (...) {
    return ReportFailure("Unknown failure.", result);
  }
}

OSTREL_EXPORT int32_t GetInfoAPI(void* object, int32_t reserved, char** result) {
  return AskForDescription(object, &ytcore::IRack::getInfo, reserved, result);
}

OSTREL_EXPORT int32_t DiscoverAPI(void* object, int32_t reserved, char** result) {
  return AskForDescription(object, &ytcore::IRack::discover, reserved, result);
}

OSTREL_EXPORT int32_t FinalizeAPI(void** instance, int32_t reserved, char** result) {
  if (result != nullptr) *result = nullptr;
  if (instance == nullptr || *instance == nullptr) return webservice::kSuccess;
  ytcore::IRack* rack = AsRack(*instance);
  std::int32_t status = webservice::kSuccess;
  try {
    status = rack->finalize(reserved, result);
  } catch (...) {
    status = webservice::kServiceFailed;
  }
  delete rack;
  *instance = nullptr;
  return status;
}

}  // extern "C"
