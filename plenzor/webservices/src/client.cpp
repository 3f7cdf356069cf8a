/*
 * Takes one SOAP operation from arguments to CallResult: WriteRequest builds the text, PostSoap
 * sends it and ReadAnswer turns the status and body into the result. Exceptions from these steps
 * become a failed result.
 */
#include "plenzor/webservices/client.h"

#include "transport.h"

namespace plenzor::ws {

CallResult Call(const Interface& service, const Operation& operation, const Record& arguments,
                const Endpoint& endpoint) {
  CallResult failed;
  try {
    // Compares addresses, so a copy of an operation with the same name is refused too.
    if (service.Find(operation.Name()) != &operation) {
      failed.failure = CallFailure::Request;
      failed.message = std::string(operation.Name()) + " is no operation of " + std::string(service.name);
      return failed;
    }
    std::string request;
    try {
      // Caught separately so that bad arguments count as Request, not Transport.
      request = WriteRequest(operation, arguments);
    } catch (const std::invalid_argument& bad) {
      failed.failure = CallFailure::Request;
      failed.message = bad.what();
      return failed;
    }
    const HttpAnswer answer = PostSoap(endpoint, service.SoapAction(operation), std::move(request));
    return ReadAnswer(operation, answer.status, answer.body);
  } catch (const std::exception& failure) {
    failed.failure = CallFailure::Transport;
    failed.message = failure.what();
  } catch (...) {
    failed.failure = CallFailure::Transport;
    failed.message = "the call failed";
  }
  return failed;
}

}  // namespace plenzor::ws
