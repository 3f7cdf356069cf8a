// An address block run the way a lookup runs it up to its delivery line,
// on an engine of its own over the directory in place: the block scanned,
// the first control step (last line, street start), the Puerto Rico test,
// the format analysis, the urbanization step of a Puerto Rico block and
// the second control step, which gives the block its ZIP+4. The early end
// of the format analysis under option 38 is left out: every line is
// analysed.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "engine/afbuf.h"
#include "engine/format_analyzer.h"
#include "engine/input_lines.h"
#include "engine/input_text_table.h"
#include "engine/lookup_data.h"
#include "engine/lookup_result.h"
#include "engine/unit_word_list.h"
#include "engine/zip5.h"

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
  enum class Outcome { kNotScanned, kEndedOnLastLine, kDeliveryLineTried };

  static constexpr int kFormatSteps = 32;
  static constexpr int kFirstSkippedLine = 2;
  static constexpr int kSkippedFormat = 14;
  static constexpr int kSkippedFormatBecomes = 16;

  explicit AddressBlockDriver(const LastLineNames& names) : data(std::make_unique<vqm::LookupData>()) {
    stateNames = names.states;
    specialNames = names.special;
    firstForeignCode = names.firstForeignCode;
    currentData = data.get();
    currentResult = &data->result;
  }

  // The lines as handed in: the last line first.
  Outcome Run(std::vector<std::string> texts) {
    for (std::string& text : texts) data->lines.AddLine(text.data(), static_cast<int>(text.size()));
    return Run();
  }
  // The lines already in data->lines.
  Outcome Run() {
    if (!Candidates().ScanLines(data->lines)) return Outcome::kNotScanned;
    Afbuf().Clear();
    Bfbuf().Clear();
    if (a_control_processor(&data->lines) != 0) return Outcome::kEndedOnLastLine;
    std::int32_t puertoRicoState = -1;
    AnalyseFormats(DetectPuertoRico(1, puertoRicoState));
    if (Afbuf().puerto_rico != 0) RunUrbanizationStep();
    b_control_processor(data.get());
    return Outcome::kDeliveryLineTried;
  }

  const LookupResult& Result() const { return data->result; }

  std::unique_ptr<vqm::LookupData> data;

 private:
  // Every line analysed, the special-route tests skipped for a Puerto
  // Rico block (bounded: each step analyses one line).
  void AnalyseFormats(bool puertoRico) {
    StartTiming("format_analysis");
    FormatAnalyzer& analyzer = FormatAnalysis();
    analyzer.Reset();
    for (int step = 0; step < kFormatSteps && analyzer.format_analysis(puertoRico) == 0; ++step) {
    }
    StopTiming("format_analysis");
  }
  // The urbanization of a block decided in the Puerto Rico state; lines
  // from the third on lose their format-14 candidates to format 16.
  void RunUrbanizationStep() {
    StartTiming("HandlePuertoRicoUrbanization");
    AFBUF& a = Afbuf();
    a.code.Init(nullptr, 0);
    if (a.city.StateIndex() == PuertoRicoStateNumber()) HandlePuertoRicoUrbanization();
    InputTextTable& table = TextTable();
    for (int g = kFirstSkippedLine; g < table.groupCount && g < kMaxWordGroups; ++g) {
      ::WordGroup& group = table.groups[static_cast<std::size_t>(g)];
      const int count = group.formatCount;
      for (int i = 0; i < count && i < static_cast<int>(group.formats.size()); ++i) {
        auto& format = group.formats[static_cast<std::size_t>(i)];
        if (format[0] != kSkippedFormat) continue;
        format[0] = kSkippedFormatBecomes;
        format[1] = 0;
        --group.formatCount;
      }
    }
    StopTiming("HandlePuertoRicoUrbanization");
  }
};

}  // namespace tarnwicktest
