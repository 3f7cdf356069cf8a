/*
 * Converts the exception being handled into an error record, logs and publishes it, and returns
 * the same failure as a CGenericError. The conversion rethrows the current exception to learn its
 * type, so it depends on being called from a handler; the caller supplies the operation and line.
 */
#include "CaughtErrors.h"

#include <exception>
#include <string>

#include "errorhandling/ComErrorRecord.h"
#include "errorhandling/OstrelException.h"
#include "errorhandling/ResultCodes.h"
#include "generalcode/LoadTimeConstants.h"
#include "platform/comerror.h"
#include "platform/errors.h"
#include "platform/libexception.h"

namespace AddressMatching::MatchingLogic {

namespace {

constexpr const char* kCaughtErrorSource = "matchingmodule";

ErrorHandling::CComErrorRecord RecordOfCurrentException() {
  using ErrorHandling::CComErrorRecord;
  try {
    // Rethrows the exception in flight; with none in flight this would end the process. Handlers
    // are tried in order, so std::exception stands after the more specific types, and one derived
    // from it still gets its own conversion.
    throw;
  } catch (platform::HRESULT result) {
    return CComErrorRecord::FromResult(result, std::string());
  } catch (const ErrorHandling::CGenericError& e) {
    return CComErrorRecord::FromGenericError(e);
  } catch (const Ostrel::Exception::CException& e) {
    return CComErrorRecord::FromException(e);
  } catch (const platform::ComError& e) {
    return CComErrorRecord::FromComError(e);
  } catch (const std::exception& e) {
    return CComErrorRecord::FromStdException(e);
  } catch (platform::CLibException* e) {
    return CComErrorRecord::FromMfcException(e);
  } catch (...) {
    CComErrorRecord record;
    record.result = ErrorHandling::ResultCode::UnexpectedException;
    record.description = "A ... exception was caught.";
    return record;
  }
}

}  // namespace

ErrorHandling::CGenericError ReportCaughtException(const char* operation, std::int32_t line) {
  ErrorHandling::CComErrorRecord record = RecordOfCurrentException();
  record.operation = operation;
  record.file = kCaughtErrorSource;
  record.line = line;
  record.Log(matchingModuleLogDomain);
  record.Publish();
  // Built from the finished record, so the pipeline's error carries the logged description and
  // result.
  ErrorHandling::CGenericError error = ErrorHandling::CGenericError::CGenericErrorWithStringAndCode(
      ErrorHandling::ErrorType::FailedResult, record.description, record.result);
  error.result = record.result;
  return error;
}

}  // namespace AddressMatching::MatchingLogic
