#pragma once
// The header records of a result's match and the address records built of
// them: the five headers (the shared list first), the address records, and
// whether the candidate records make the response stack.

#include <array>
#include <cstdint>
#include <list>
#include <memory>
#include <utility>

#include "result/inquiry/address_record.h"
#include "street/binary/header_info.h"

struct ResultHeaderFields {
  // Drops the five headers.
  void ReleaseHeaders();
  std::shared_ptr<vqm::HeaderInfo> GetSharedList() const { return headers[0]; }
  std::shared_ptr<vqm::HeaderInfo> GetHeader1() const { return headers[1]; }
  std::shared_ptr<vqm::HeaderInfo> GetHeader2() const { return headers[2]; }
  std::shared_ptr<vqm::HeaderInfo> GetHeader3() const { return headers[3]; }
  std::shared_ptr<vqm::HeaderInfo> GetHeader4() const { return headers[4]; }
  void SetHeader0(std::shared_ptr<vqm::HeaderInfo> header) { headers[0] = std::move(header); }
  void SetHeader1(std::shared_ptr<vqm::HeaderInfo> header) { headers[1] = std::move(header); }
  void SetHeader2(std::shared_ptr<vqm::HeaderInfo> header) { headers[2] = std::move(header); }
  void SetHeader3(std::shared_ptr<vqm::HeaderInfo> header) { headers[3] = std::move(header); }
  void SetHeader4(std::shared_ptr<vqm::HeaderInfo> header) { headers[4] = std::move(header); }

  std::list<std::shared_ptr<vqm::AddressRecord>> addressRecords;
  // Set when the result's candidate records make its response stack.
  std::uint8_t rangeListFlag = 0;
  std::array<std::shared_ptr<vqm::HeaderInfo>, 5> headers;
};
