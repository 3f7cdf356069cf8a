#pragma once
// Ends the processing of an address whose time is up; the engine's step
// driver catches it and abandons the address.

#include <cstdint>
#include <stdexcept>

class MailProcessingTimeoutException : public std::runtime_error {
 public:
  MailProcessingTimeoutException(std::int32_t first, std::int32_t second)
      : std::runtime_error("Mail Processing Timeout Exception"), first_(first), second_(second) {}
  std::int32_t First() const { return first_; }
  std::int32_t Second() const { return second_; }

 private:
  std::int32_t first_;
  std::int32_t second_;
};
