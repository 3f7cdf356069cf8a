// An address block run through the engine's own address processing
// (ZIP5::ProcessAddress) on an engine of its own over the directory in
// place: the block scanned, the first control step, the nine-digit path,
// the format analysis with its early stop, the urbanization step of a
// Puerto Rico block, the second control step and the directory facts of
// the assigned ZIP Code. The driver only gives the engine its last-line
// names and a lookup record; the result is what a lookup's first pass
// holds before its finishing steps.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "control/last_line/last_line_stage.h"
#include "lookup/lookup_data.h"
#include "lookup/lookup_result.h"
#include "lookup/zip5.h"

namespace tarnwicktest {

class AddressBlockDriver : public ZIP5 {
 public:
  // The names the last-line steps search: states and regions, the special
  // words (APO, FPO) and the first state code of a foreign region.
  struct LastLineNames {
    std::span<const std::uint8_t> states;
    std::span<const std::uint8_t> special;
    std::int32_t firstForeignCode = 0x7FFFFFFF;
  };

  explicit AddressBlockDriver(const LastLineNames& names) : data(std::make_unique<vqm::LookupData>()) {
    LastLine().stateNames = names.states;
    LastLine().specialNames = names.special;
    LastLine().firstForeignCode = names.firstForeignCode;
    lookupContext.currentData = data.get();
    lookupContext.currentResult = &data->result;
  }

  // The lines as handed in: the last line first. True when the address
  // processing took the block (it has lines the candidate list accepts).
  bool Run(std::vector<std::string> texts) {
    for (std::string& text : texts) data->lines.AddLine(text.data(), static_cast<int>(text.size()));
    return Run();
  }
  // The lines already in data->lines.
  bool Run() { return ProcessAddress(data.get(), 0); }

  const LookupResult& Result() const { return data->result; }

  std::unique_ptr<vqm::LookupData> data;
};

}  // namespace tarnwicktest
