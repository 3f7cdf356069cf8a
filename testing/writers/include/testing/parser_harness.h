#pragma once
// Feeds one address to an address-block parser the way the matching module
// prepares its parsed input: a block is cut at its line separator (a leading
// "X-X-X-X" layout descriptor goes to the layout map instead), field input
// becomes the five lines urbanization, firm, the two address lines and the
// last line; repeated lines are marked as used; the last line is searched
// and resolved; the address lines of field input are repaired; the delivery
// line is chosen and its first reading selected. One parser serves address
// after address: it is reset before each (a reset parser answers as a new
// one would).
//
// Header only: a program that includes it links the parsing library (and
// the data-file library behind it).

#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "datafiles/CityStateFile.h"
#include "datafiles/StringTableFile.h"
#include "errorhandling/GenericError.h"
#include "filehandling/FileLocation.h"
#include "parsing/AddressBlockParser.h"
#include "parsing/SemanticStringTable.h"
#include "parsing/TextUtilities.h"
#include "platform/ascii.h"
#include "platform/text.h"
#include "testing/address_corpus.h"
#include "testing/tempdir.h"

namespace testkit {

// The sample dictionary and the sample City-State data set written into one
// Address.cas in a temporary folder: its string table becomes the
// process-wide table and a City-State reader is opened on it. Loaded() tells
// whether both worked.
class SampleAddressData {
 public:
  SampleAddressData() {
    const WrittenAddressCas written = WriteAddressCas(SampleCityStateCas());
    const std::string path = dir_.WriteFile("Address.cas", written.bytes);
    FileHandling::CFileLocation location;
    location.SetFullPath(platform::NarrowToWide(path));
    AddressMatching::DataFiles::CStringTableFile file(true, false);
    ErrorHandling::CGenericError error;
    file.Open(error, location);
    if (!error.IsError()) AddressMatching::Parsing::CreateSemanticStringTable(file, error);
    file.Close();
    if (!error.IsError()) error = cityState.Open(location);
    loaded_ = !error.IsError() && AddressMatching::Parsing::GetSemanticStringTable() != nullptr;
  }

  bool Loaded() const { return loaded_; }

  AddressMatching::DataFiles::CCityStateFileInterface cityState;

 private:
  TempDir dir_;
  bool loaded_ = false;
};

struct ParserFields {
  std::string urbanization;
  std::string firm;
  std::string line1;
  std::string line2;
  std::string lastLine;
};

// Brings one address into a fresh parser the way the matching module does
// before its delivery line is chosen. Left unset, the harness does these
// steps itself (below); programs above the parser hand it the matching
// module's own preparation instead (testing/matching_preparation.h).
class AddressPreparation {
 public:
  virtual ~AddressPreparation() = default;
  virtual void PrepareBlock(AddressMatching::Parsing::CAddressBlockParser& parser, const std::string& block) = 0;
  virtual void PrepareFields(AddressMatching::Parsing::CAddressBlockParser& parser, const ParserFields& fields) = 0;
};

class ParserHarness {
 public:
  // cityState may be null: nothing resolves then.
  ParserHarness(AddressMatching::Parsing::CTokenListProcessor& processor,
                AddressMatching::DataFiles::CCityStateDataInterface* cityState)
      : processor_(processor), cityState_(cityState) {
    Renew();
  }

  AddressMatching::Parsing::CAddressBlockParser& Parser() { return *parser_; }
  const AddressMatching::Parsing::CAddressBlockParser& Parser() const { return *parser_; }

  // The parser ready for a new address: made on first use, reset after.
  void Renew() {
    if (parser_) {
      parser_->Reset();
      return;
    }
    parser_ = std::make_unique<AddressMatching::Parsing::CAddressBlockParser>();
    parser_->SetTokenProcessor(&processor_);
  }

  // Blocks with no separator given and fields that are repaired go through
  // this preparation from now on (not owned; null: the harness's own steps).
  void UsePreparation(AddressPreparation* preparation) { preparation_ = preparation; }

  // A whole block; separator empty: the first of "\r\n", "\n\r", "\n", "\r",
  // "\t" found in it (a block without any is one line). Returns whether a
  // delivery line was chosen.
  bool ParseBlock(const std::string& block, std::string separator = std::string()) {
    Renew();
    if (preparation_ != nullptr && separator.empty()) {
      repaired = false;
      preparation_->PrepareBlock(*parser_, block);
      return ChooseAndSelect();
    }
    if (separator.empty()) {
      const char* found = AddressMatching::Parsing::FindLineSeparator(block.c_str());
      separator = found != nullptr ? found : "\n";
    }
    std::deque<std::string> lines;
    std::size_t start = 0;
    while (true) {
      const std::size_t end = block.find(separator, start);
      const std::string piece = block.substr(start, end == std::string::npos ? std::string::npos : end - start);
      if (piece.rfind("X-X-X-X", 0) == 0) {
        parser_->LoadLayoutMap(block, separator);
      } else {
        lines.push_back(piece);
      }
      if (end == std::string::npos) break;
      start = end + separator.size();
    }
    return Parse(lines, true, -1);
  }

  // Lines of a block, already cut.
  bool ParseBlockLines(const std::vector<std::string>& blockLines) {
    Renew();
    blockLines_.assign(blockLines.begin(), blockLines.end());
    return Parse(blockLines_, true, -1);
  }

  // Separate fields; repair runs unless told otherwise.
  bool ParseFields(const ParserFields& fields, bool repair = true) {
    fieldLines_.resize(5);
    fieldLines_[0] = fields.urbanization;
    fieldLines_[1] = fields.firm;
    fieldLines_[2] = fields.line1;
    fieldLines_[3] = fields.line2;
    fieldLines_[4] = fields.lastLine;
    const std::deque<std::string>& lines = fieldLines_;
    Renew();
    if (preparation_ != nullptr && repair) {
      repaired = false;  // not reported by a preparation
      preparation_->PrepareFields(*parser_, fields);
      return ChooseAndSelect();
    }
    repair_ = repair;
    return Parse(lines, false, fields.firm.empty() ? -1 : 1);
  }

  // The steps before the delivery-line choice only, on the current parser.
  void Prepare(const std::deque<std::string>& lines, bool block, int firmLine) {
    repaired = false;
    parser_->SetBlockInput(block ? 1 : 0);
    parser_->SetLines(lines);
    if (!block) parser_->SetFirmLine(firmLine);
    MarkRepeatedLines(lines);
    parser_->PrepareLastLine(1, true, !block, true, cityState_, AddressMatching::Parsing::GetSemanticStringTable());
    if (!block && repair_) repaired = parser_->RepairAddressLines();
  }

  // Every line but the last that repeats an earlier one (letter case and
  // surrounding blanks ignored) is marked as used.
  void MarkRepeatedLines(const std::deque<std::string>& lines) {
    const int last = static_cast<int>(lines.size()) - 1;
    for (int i = 0; i < last; ++i) {
      if (parser_->IsLineMarkedUsed(i)) continue;
      const std::string_view a = Trimmed(lines[static_cast<std::size_t>(i)]);
      if (a.empty()) continue;
      for (int j = i + 1; j < last; ++j) {
        if (!parser_->IsLineMarkedUsed(j) && SameLetters(Trimmed(lines[static_cast<std::size_t>(j)]), a)) {
          parser_->MarkLineUsed(j);
        }
      }
    }
  }

  // The trimmed text of the delivery line; empty when none.
  std::string DeliveryText() const {
    std::string text;
    parser_->GetLineText(text, parser_->GetSelectedLine());
    return text;
  }

  bool repaired = false;

 private:
  // The text without the blanks around it (as TrimmedCopy cuts them).
  static std::string_view Trimmed(const std::string& text) {
    std::string_view view(text);
    while (!view.empty() && platform::ascii::IsSpace(view.front())) view.remove_prefix(1);
    while (!view.empty() && platform::ascii::IsSpace(view.back())) view.remove_suffix(1);
    return view;
  }
  // Equal texts, letter case aside.
  static bool SameLetters(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
      if (platform::ToUpperAscii(a[i]) != platform::ToUpperAscii(b[i])) return false;
    }
    return true;
  }

  bool Parse(const std::deque<std::string>& lines, bool block, int firmLine) {
    Prepare(lines, block, firmLine);
    return ChooseAndSelect();
  }

  bool ChooseAndSelect() {
    if (!parser_->ChooseDeliveryLine()) return false;
    parser_->SelectFirstAlternative();
    return true;
  }

  AddressMatching::Parsing::CTokenListProcessor& processor_;
  AddressMatching::DataFiles::CCityStateDataInterface* cityState_;
  std::unique_ptr<AddressMatching::Parsing::CAddressBlockParser> parser_;
  // The lines of the last block and of the last fields, kept so that their
  // storage serves the next.
  std::deque<std::string> blockLines_;
  std::deque<std::string> fieldLines_;
  bool repair_ = true;
  AddressPreparation* preparation_ = nullptr;
};

}  // namespace testkit
