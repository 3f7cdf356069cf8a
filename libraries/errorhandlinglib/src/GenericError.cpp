/*
 * Builds the engine's error objects and finds the text or the more specific code that belongs to a
 * result code. The type alone decides whether an object is an error; the result is often plain
 * E_FAIL, while the code keeps the exact value. The simple builders start from CGenericErrorOfType
 * and then replace the message or code, and GetResultMessage later turns a code into text.
 */
#include "errorhandling/GenericError.h"

#include <cstdio>
#include <iterator>
#include <new>

#include "errorhandling/ComErrorRecord.h"
#include "errorhandling/ResultCodes.h"
#include "platform/errors.h"
#include "platform/text.h"

namespace ErrorHandling {

namespace {

// Pairs a result code with its text; several codes may share one text.
struct ResultText {
  std::int32_t code;
  const char* text;
};

// The text of a code is that of its first row.
constexpr ResultText kResultTexts[] = {
    {static_cast<std::int32_t>(0x80040400u), "An undescribed internal error has occurred."},
    {static_cast<std::int32_t>(0x8000FFFFu), "An undescribed internal error has occurred."},
    {static_cast<std::int32_t>(0x80040409u), "An undescribed internal error has occurred."},
    {static_cast<std::int32_t>(0x80040403u), "The engine has not been initialized, or an attempt to initialize it has failed."},
    {static_cast<std::int32_t>(0x80040406u), "Out of Memory."},
    {static_cast<std::int32_t>(0x8004040Du), "Datafile not found."},
    {static_cast<std::int32_t>(0x80040414u), "User cancelled the operation."},
    {static_cast<std::int32_t>(0x80040430u), "All records have already been retrieved."},
    {static_cast<std::int32_t>(0x8004040Cu), "Method call sequence is invalid."},
    {static_cast<std::int32_t>(0x80040408u), "Invalid argument."},
    {static_cast<std::int32_t>(0x80040407u), "NULL is not a valid argument."},
    {static_cast<std::int32_t>(0x80040456u), "The request has failed, because login credentials were incorrect."},
    {static_cast<std::int32_t>(0x80003338u), "Unknown report ID."},
    {static_cast<std::int32_t>(0x80003347u), "No reports are loaded."},
    {static_cast<std::int32_t>(0x80003339u), "Report not available."},
    {static_cast<std::int32_t>(0x80040447u), "The request format is invalid.  Check the Jevra Pelloran server setting to make sure you are using the right server."},
    {static_cast<std::int32_t>(0x8004044Bu), "The request failed because network communication could not be established. Please try again later."},
    {static_cast<std::int32_t>(0x80040453u), "The request failed because network communication could not be established. Please try again later."},
    {static_cast<std::int32_t>(0x80040449u), "The request failed because network communication could not be established. Please try again later."},
    {static_cast<std::int32_t>(0x80040455u), "The request failed because the server could not be contacted."},
    {static_cast<std::int32_t>(0x80040450u), "The request failed because the server could not be contacted."},
    {static_cast<std::int32_t>(0x80040454u), "The request failed because the server could not be contacted."},
    {static_cast<std::int32_t>(0x80040451u), "The request failed because the server could not be contacted."},
    {static_cast<std::int32_t>(0x8004044Au), "The request failed because the server could not be contacted."},
    {static_cast<std::int32_t>(0x80040452u), "The server was found but is currently unavailable. Please try again later or contact your software vendor."},
    {static_cast<std::int32_t>(0x8004044Cu), "The server was found but is currently unavailable. Please try again later or contact your software vendor."},
    {static_cast<std::int32_t>(0x800404D0u), "CASS Datafile not found."},
    {static_cast<std::int32_t>(0x800404CBu), "DPV datafile not found."},
    {static_cast<std::int32_t>(0x800404CCu), "DPV datafile unrecognized."},
    {static_cast<std::int32_t>(0x800404B0u), "The request failed because of an insufficient number of records. Each job must have at least 100 unique addresses."},
    {static_cast<std::int32_t>(0x800404B1u), "The request failed because there are too many active jobs on the server. Please try again later."},
    {static_cast<std::int32_t>(0x800404B2u), "The request failed because the server is currently offline. Please try again later."},
    {static_cast<std::int32_t>(0x80040419u), "The sort failed because not enough pieces qualified for the selected sort."},
    {static_cast<std::int32_t>(0x8004041Du), "This mailing does not meet the required minimum density for the selected service."},
    {static_cast<std::int32_t>(0x80040424u), "The DPS percentage is insufficient for the selected sort."},
    {static_cast<std::int32_t>(0x80040425u), "The average number of pieces per selection for this mailing does not meet the minimum requirements for utilising trays."},
    {static_cast<std::int32_t>(0x80040427u), "There are not enough pieces to successfully complete the selected sort with Mailmark option enabled."},
    {static_cast<std::int32_t>(0x80040428u), "Mailmark option is required for this sort."},
    {static_cast<std::int32_t>(0x8004040Eu), "The Mailsort database file appears to be corrupt."},
};

std::int32_t DefaultResult(std::int32_t type) { return type != ErrorType::None ? platform::E_FAIL : 0; }

// Sorts a failed code into an error type. Codes without a case of their own, such as
// DatafileNotFound, become FailedResult. FromResult calls it for negative codes only, so success
// values never reach the default.
std::int32_t TypeOfCode(std::int32_t code) {
  switch (code) {
    case ResultCode::NullArgument:
    case ResultCode::InvalidArgument:
      return ErrorType::InvalidArgument;
    case ResultCode::CallSequence:
      return ErrorType::OutOfSequence;
    case ResultCode::DatafileCorrupt:
      return ErrorType::DataFileCorrupt;
    case ResultCode::Cancelled:
      return ErrorType::Cancelled;
    default:
      return ErrorType::FailedResult;
  }
}

}  // namespace

CGenericError CGenericError::CGenericErrorOfType(std::int32_t type) {
  CGenericError e;
  e.type = type;
  e.result = DefaultResult(type);
  // The code starts out equal to the result, and the builders that take a code overwrite it
  // afterwards.
  e.code = e.result;
  return e;
}

CGenericError CGenericError::CGenericErrorWithText(std::int32_t type, const char* text) {
  CGenericError e = CGenericErrorOfType(type);
  // Goes through SetMessage because the text may be null here, which a std::string cannot be
  // assigned from.
  e.SetMessage(text);
  return e;
}

CGenericError CGenericError::CGenericErrorWithString(std::int32_t type, const std::string& text) {
  CGenericError e = CGenericErrorOfType(type);
  e.message = text;
  return e;
}

CGenericError CGenericError::CGenericErrorWithTextAndCode(std::int32_t type, const char* text, std::int32_t code) {
  CGenericError e = CGenericErrorWithText(type, text);
  // Only the code changes. InvalidArgument with code 0x80040408 keeps E_FAIL as its result, and
  // type 0 stays a non-error whatever the code.
  e.code = code;
  return e;
}

CGenericError CGenericError::CGenericErrorWithStringAndCode(std::int32_t type, const std::string& text,
                                                            std::int32_t code) {
  CGenericError e = CGenericErrorWithString(type, text);
  e.code = code;
  return e;
}

CGenericError CGenericError::CGenericErrorWithWideStringAndCode(std::int32_t type, const std::u16string& text,
                                                                std::int32_t code) {
  // The message is stored narrow, so the wide text is converted first.
  return CGenericErrorWithStringAndCode(type, platform::WideToNarrow(text), code);
}

CGenericError CGenericError::CGenericErrorFromResult(const std::string& text, std::int32_t result) {
  CGenericError e;
  // A result of 1 is not negative, so it gives type None, yet the value and the text are still
  // kept in the object.
  e.type = result < 0 ? ErrorType::FailedResult : ErrorType::None;
  e.result = result;
  e.code = result;
  e.message = text;
  return e;
}

namespace {
// The no-error object's own storage: it is built here on first use and never
// destroyed, so objects that a host releases while the process ends, after
// this library's static objects are gone, still return a whole object. Its
// texts are empty and hold nothing on the heap.
alignas(CGenericError) unsigned char noErrorStorage[sizeof(CGenericError)];
}  // namespace

const CGenericError& CGenericError::NoError() {
  // The object is built in place once, even if several threads arrive together. Only the pointer
  // is static, and a pointer needs no destruction, so nothing is torn down at exit.
  static const CGenericError* const noError = new (noErrorStorage) CGenericError();
  return *noError;
}

CGenericError CGenericError::FromLastError(const std::string& text) {
  // Read before anything else, since later calls could overwrite the thread's last error.
  const std::uint32_t n = platform::GetLastError();
  CGenericError e;
  if (n != 0) {
    e.type = ErrorType::SystemError;
    e.result = platform::HResultFromSystemError(n);
  }
  e.message = text;
  // The tab separates the caller's text from the system's: open becomes open, a tab and then the
  // system message. Without a caller's text the system message stands alone.
  if (!e.message.empty()) e.message += '\t';
  if (e.type == ErrorType::SystemError && e.result < 0) {
    // The low 16 bits of the result hold the system error number: 0x80070005 gives 5.
    e.message += platform::SystemErrorMessage(static_cast<std::uint32_t>(e.result) & 0xFFFFu);
  }
  // InternalError is the one code for which GetResultMessage prefers a given text to the table's,
  // so a message passed along with this code is not replaced.
  e.code = ResultCode::InternalError;
  return e;
}

CGenericError CGenericError::FromResult(std::int32_t code, const std::string& message) {
  // For code 0 the message is dropped and a copy of the shared no-error object is returned.
  if (code == 0) return NoError();
  CGenericError e;
  // A positive code skips this block: type and result stay 0, but the code and message are still
  // recorded.
  if (code < 0) {
    e.type = TypeOfCode(code);
    // The exact failure is kept in the code alone, so callers that need it must read that field
    // and not the result.
    e.result = platform::E_FAIL;
  }
  e.code = code;
  e.message = message;
  return e;
}

CGenericError CGenericError::FromErrorInfo(std::int32_t code) {
  std::shared_ptr<platform::ErrorInfo> info;
  // The thread's information is fetched before the code is looked at, so it is consumed even for
  // code 0. When there is none, the error has an empty message.
  if (platform::GetErrorInfo(0, &info) != platform::S_OK || !info) return FromResult(code);
  return FromResult(code, platform::WideToNarrow(info->Description()));
}

void CGenericError::ThrowIfError() const {
  if (type == ErrorType::None) return;
  // Published before the throw, so that the description is already on the thread when a handler
  // runs.
  PublishErrorText(what());
  // The copy lets the error outlive this object, which may be a temporary returned by a call.
  throw CGenericError(*this);
}

void CGenericError::SetMessage(const char* text) { message = text != nullptr ? text : ""; }

bool FindResultMessage(std::int32_t code, std::string* out) {
  // Searches from the top and stops at the first match, so a second row for the same code would
  // have no effect. The output may be null when only the presence of a code matters, and it is
  // left untouched if nothing is found.
  for (const auto& row : kResultTexts) {
    if (row.code == code) {
      if (out != nullptr) *out = row.text;
      return true;
    }
  }
  return false;
}

std::string GetResultMessage(std::int32_t code, const std::string& text) {
  // InternalError has a table text, but it says nothing useful, so the given text goes first. For
  // other codes the table wins: DatafileNotFound gives "Datafile not found." whatever text is
  // passed.
  if (code == ResultCode::InternalError && !text.empty()) return text;
  std::string found;
  if (FindResultMessage(code, &found)) return found;
  if (!text.empty()) return text;
  char buffer[96];
  // IsGenericMessage recognises this wording by "ailed with only", so FromResult in
  // CComErrorRecord treats it as saying nothing specific; the two must change together. With eight
  // hex digits the text takes 77 bytes including its end, which fits the buffer.
  std::snprintf(buffer, sizeof buffer, "The request has failed with only a result code for description. (0x%X)",
                static_cast<std::uint32_t>(code));
  return buffer;
}

// The general code picks the row and the kind picks the column. DatafileCorrupt with kind 1 reads
// row 1, column 1 and gives 0x800404CC, whose text in the table above is "DPV datafile
// unrecognized."
std::int32_t GetSpecificErrorCode(std::int32_t general, int kind) {
  // Rows: not found, unrecognised, older, newer; columns: the kinds 0 to 6.
  static constexpr std::uint32_t kSpecific[4][7] = {
      {0x800404D0u, 0x800404CBu, 0x800404DAu, 0x800404C1u, 0x800404C6u, 0x800404D5u, 0x800404E1u},
      {0x800404D1u, 0x800404CCu, 0x800404DBu, 0x800404C2u, 0x800404C7u, 0x800404D6u, 0x800404E2u},
      {0x800404D3u, 0x800404CEu, 0x800404DDu, 0x800404C4u, 0x800404C9u, 0x800404D8u, 0x800404E4u},
      {0x800404D4u, 0x800404CFu, 0x800404DEu, 0x800404C5u, 0x800404CAu, 0x800404D9u, 0x800404E5u},
  };
  int row;
  switch (general) {
    case ResultCode::DatafileNotFound: row = 0; break;
    case ResultCode::DatafileCorrupt: row = 1; break;
    case ResultCode::DatafileOlder: row = 2; break;
    case ResultCode::DatafileNewer: row = 3; break;
    // Codes outside the four rows come back unchanged, whatever the kind.
    default: return general;
  }
  // Keeps the index inside the seven columns. Dsf2, kind 7, has no column, so it keeps the general
  // code, as do negative kinds.
  if (kind < 0 || kind >= 7) return general;
  return static_cast<std::int32_t>(kSpecific[row][kind]);
}

}  // namespace ErrorHandling
