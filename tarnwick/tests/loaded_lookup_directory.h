#pragma once
// Whole lookups through the address lookup interface over a written
// directory: the directory in place and loaded for the length of a test,
// and the lookup of one street line under the joined directory's last line.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "control/format_analyzer.h"
#include "control/last_line/last_line_stage.h"
#include "database/open/directory_data.h"
#include "database/open/unit_word_list.h"
#include "joined_delivery_directory.h"
#include "lookup/address_lookup_interface.h"
#include "lookup/input_text_table.h"
#include "lookup/lookup_data.h"
#include "lookup/lookup_result.h"
#include "lookup_fixtures.h"
#include "street_data_fixture.h"
#include "support/fixed_text.h"

namespace tarnwicktest {

// The directory's load status for the length of a test.
class DirectoryStatusScope {
 public:
  explicit DirectoryStatusScope(std::int32_t status) : saved_(DatabaseStatus.load()) { DatabaseStatus = status; }
  ~DirectoryStatusScope() { DatabaseStatus = saved_; }
  DirectoryStatusScope(const DirectoryStatusScope&) = delete;
  DirectoryStatusScope& operator=(const DirectoryStatusScope&) = delete;

 private:
  std::int32_t saved_;
};

// The directory in place and loaded, the PO Box markers learned over it.
struct LoadedLookupDirectory {
  explicit LoadedLookupDirectory(const testkit::DirectoryDescription& description = JoinedDeliveryDirectory())
      : images(description, false), status(kStatusOpen) {
    ReleasePoBoxFormMatcher();
    RecordPuertoRicoStateNumber();
  }
  ~LoadedLookupDirectory() { ReleasePoBoxFormMatcher(); }
  LoadedLookupDirectory(const LoadedLookupDirectory&) = delete;
  LoadedLookupDirectory& operator=(const LoadedLookupDirectory&) = delete;
  WrittenStreetData images;
  DirectoryStatusScope status;
};

// A directory's lookups under the option profile a z4 open chooses (9),
// the option set put back afterwards.
template <class Lookups>
struct UnderOpenProfile {
  UnderOpenProfile() { EXPECT_TRUE(lookupOptions.InitProfile(9)); }
  const SavedOptions saved;
  const Lookups directory;
};

// The first position of the word of the street line (the lookup's second
// word group) with the text; -1 when it has none.
inline int StreetLineWordFirst(vqm::AddressLookupInterface& lookup, const std::string& text) {
  const InputTextTable& t = lookup.TextTable();
  const WordGroup& g = t.groups[1];
  for (int i = 0; i < g.wordCount; ++i) {
    const WordAlternative& w = g.words[static_cast<std::size_t>(i)];
    if (t.AlternativeText(&w) == text) return w.first;
  }
  return -1;
}

// A whole lookup of the block "PITTSBURGH PA 15201" with the street line
// `line`.
struct LookedUp {
  explicit LookedUp(const char* line)
      : lookup(std::make_unique<vqm::AddressLookupInterface>(0, 0)), data(std::make_unique<vqm::LookupData>()) {
    lookup->LastLine().stateNames = JoinedDeliveryStateNames();
    lookup->LastLine().specialNames = JoinedDeliverySpecialNames();
    std::vector<std::string> lines{"PITTSBURGH PA 15201", line};
    for (std::string& text : lines) data->lines.AddLine(text.data(), static_cast<int>(text.size()));
    lookup->LookupTheAddress(data.get(), 7, 41, 0, nullptr, 0);
  }
  const LookupResult& Result() const { return data->result; }
  std::string Extraneous() const { return std::string(FixedText(data->result.parsed.parsedSecondaryText)); }
  int WordFirst(const std::string& text) const { return StreetLineWordFirst(*lookup, text); }
  std::unique_ptr<vqm::AddressLookupInterface> lookup;
  std::unique_ptr<vqm::LookupData> data;
};

}  // namespace tarnwicktest
