#pragma once
// An engine over the written nine-digit directory: the directory opened
// with the detail records on (option position 48), the word tables loaded,
// and address blocks scanned into the engine's input with the nine-digit
// text of their last line.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "control/address_component_builder.h"
#include "database/access/coded_words.h"
#include "database/reverse/zip4_detail_record.h"
#include "directory_fixture.h"
#include "directory_samples.h"
#include "input_fixtures.h"
#include "lookup/input_lines.h"
#include "lookup/lookup_options.h"
#include "lookup/lookup_result.h"
#include "lookup/zip5.h"
#include "nine_digit_samples.h"

namespace tarnwicktest {

class NineDigitEngine {
 public:
  explicit NineDigitEngine(const testkit::DirectoryDescription& description = NineDigitDirectory()) {
    LoadSuffixTable();
    LoadDirectionalTable();
    LoadUnitDesignatorTable();
    LoadLevelDesignatorTable();
    lookupOptions.Set(Option::kReverseLookup, 1);
    Zip4DetailRecord::CloseNameFiles();
    const testkit::WrittenDirectory written =
        testkit::DirectoryWriter(description).Write(scope_.Work().Join("dir"));
    DirectoryOpenSettings settings = SettingsFor(written);
    settings.memoryMode = true;
    database_.emplace(settings);
    database_->WaitForLoader();
    opened_ = DatabaseStatus.load() == kStatusOpen;
    engine_ = std::make_unique<ZIP5>();
    engine_->lookupContext.currentResult = &result;
  }
  ~NineDigitEngine() {
    engine_.reset();
    if (database_) database_->Close();
    Zip4DetailRecord::CloseNameFiles();
  }
  NineDigitEngine(const NineDigitEngine&) = delete;
  NineDigitEngine& operator=(const NineDigitEngine&) = delete;

  bool Opened() const { return opened_; }
  ZIP5& Engine() { return *engine_; }
  AddressComponentBuilder& Builder() { return engine_->ComponentBuilder(); }

  // Scans the block into the engine's input, its bottom line first (word
  // group 0); the AFBUF takes the nine-digit text, and the bottom line's
  // first word is its city. False when the block does not scan.
  bool Scan(const std::vector<std::string>& block, const std::string& nineDigits) {
    InputLines lines;
    AddLines(lines, std::vector<std::string>(block.rbegin(), block.rend()));
    engine_->TextTable().Reset();
    if (!engine_->Candidates().ScanLines(lines)) return false;
    engine_->Afbuf().Clear();
    AFBUF& afbuf = engine_->Afbuf();
    afbuf.nine_digit_text = nineDigits;
    const InputTextTable& table = engine_->TextTable();
    const WordAlternative& city = *table.LastAlternative(0);
    afbuf.last_line_tail_length =
        static_cast<int>(table.TextFromAlternative(city, true).size()) - city.length;
    return true;
  }
  // The nine-digit processing from the start of the bottom line.
  bool Run(std::uint8_t lenient) {
    return engine_->ComponentBuilder().NineDigitZipProcessor(engine_->TextTable().GroupStart(0), lenient);
  }
  // A fresh result for the next block.
  void ResetResult() { result = LookupResult(); }

  LookupResult result;

 private:
  DirectoryStateScope scope_;
  std::optional<AmsDatabase> database_;
  std::unique_ptr<ZIP5> engine_;
  bool opened_ = false;
};

}  // namespace tarnwicktest
