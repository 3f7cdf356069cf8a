#pragma once
// One distinct street name of the early-warning conversion with the number
// it received when the names were numbered in order of first appearance.

#include <cstdint>
#include <string>
#include <utility>

class EwsStreetName {
 public:
  EwsStreetName(std::string name, std::int32_t number) : name_(std::move(name)), number_(number) {}
  EwsStreetName(const EwsStreetName&) = default;
  EwsStreetName& operator=(const EwsStreetName&) = default;
  virtual ~EwsStreetName() = default;

  const std::string& Name() const { return name_; }
  std::int32_t Number() const { return number_; }

 private:
  std::string name_;
  std::int32_t number_;
};
