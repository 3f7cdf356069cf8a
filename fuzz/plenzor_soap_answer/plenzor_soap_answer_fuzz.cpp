// Feeds any bytes, as the body of an answer with status 200, to the reader
// of every operation of the six services, and once with status 500 to the
// first. Each call either gives a whole result (a value of the operation's
// result kind, whose records can be copied) or a failure with a message and
// no value; anything else stops the run.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "fuzz_setup.h"
#include "plenzor/webservices/client.h"

namespace {

using namespace plenzor::ws;

using fuzzing::Check;

void CheckResult(const CallResult& result) {
  if (!result.Ok()) {
    Check(!result.message.empty());
    Check(std::holds_alternative<std::monostate>(result.value));
    return;
  }
  if (const auto* record = std::get_if<RecordPtr>(&result.value)) {
    Check(*record != nullptr);
    Check(&(*record)->Clone()->Type() == &(*record)->Type());
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view body(reinterpret_cast<const char*>(data), size);
  for (const Interface* service : Services())
    for (const Operation& operation : service->operations) CheckResult(ReadAnswer(operation, 200, body));
  const Operation& first = Services().front()->operations.front();
  const CallResult failed = ReadAnswer(first, 500, body);
  Check(failed.failure == CallFailure::Fault || failed.failure == CallFailure::HttpStatus);
  Check(failed.httpStatus == 500);
  return 0;
}
