// The z4 sample model rendered as a tarnwick directory tree, and the
// inquiries that the z4 sample tools add to every model.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "testing/directory_writer.h"
#include "testing/sample_data.h"
#include "testing/sample_link_inquiries.h"
#include "testing/sample_tarnwick.h"
#include "testing/tempdir.h"

namespace {

testkit::SampleDescription TarnwickSampleSmallDescription(std::uint64_t seed) {
  testkit::SampleDescription d;
  d.seed = seed;
  return d;
}

// Every file below a folder, by its path relative to the folder.
std::map<std::string, std::string> TarnwickSampleFilesBelow(const std::string& folder) {
  std::map<std::string, std::string> files;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
    if (!entry.is_regular_file()) continue;
    files[std::filesystem::relative(entry.path(), folder).string()] = testkit::ReadFile(entry.path().string());
  }
  return files;
}

TEST(SampleTarnwickTest, TheSameSeedAndCountsWriteTheSameBytes) {
  const testkit::SampleDescription description = testkit::SampleDescriptionFor(5, 3000, 200);
  testkit::TempDir first, second;
  testkit::WriteTarnwickSample(first, "data", description);
  testkit::WriteTarnwickSample(second, "data", description);
  const std::map<std::string, std::string> a = TarnwickSampleFilesBelow(first.Join("data"));
  const std::map<std::string, std::string> b = TarnwickSampleFilesBelow(second.Join("data"));
  ASSERT_EQ(a.size(), b.size());
  for (const auto& [name, bytes] : a) {
    ASSERT_TRUE(b.count(name) != 0) << name;
    EXPECT_TRUE(bytes == b.at(name)) << name;
  }
  for (const char* name : {"inquiries.txt", "answers.txt", "out/out.ndx", "out/standard_cities.txt", "ews/ews.txt",
                           "dpv/dph.hsa", "suitelink/slk.bin", "lacslink/llk.hsl"}) {
    EXPECT_TRUE(a.count(name) != 0) << name;
  }
  testkit::TempDir other;
  testkit::WriteTarnwickSample(other, "data", testkit::SampleDescriptionFor(6, 3000, 200));
  EXPECT_NE(TarnwickSampleFilesBelow(other.Join("data")).at("inquiries.txt"), a.at("inquiries.txt"));
}

// The inquiry and answer files are those of the AMS tool: the generated
// inquiries with the linked two, answered with DPV on.
TEST(SampleTarnwickTest, TheInquiryFileHoldsTheLinkedInquiries) {
  for (std::uint64_t seed : {1u, 7u, 40u}) {
    SCOPED_TRACE(seed);
    const testkit::SampleDescription description = TarnwickSampleSmallDescription(seed);
    const testkit::SampleLinkedModel linked = testkit::GenerateLinkedSample(description);
    testkit::TempDir dir;
    const testkit::TarnwickSample sample = testkit::WriteTarnwickSample(dir, "data", description);
    EXPECT_EQ(sample.inquiryText, testkit::SampleInquiryText(linked.model.inquiries));
    EXPECT_EQ(testkit::ReadFile(dir.Join("data/inquiries.txt")), sample.inquiryText);
    EXPECT_EQ(testkit::ReadFile(dir.Join("data/answers.txt")), sample.answerText);
    ASSERT_GE(sample.inquiries.size(), 2u);
    const testkit::SampleInquiry& lacs = sample.inquiries[sample.inquiries.size() - 2];
    const testkit::SampleInquiry& suite = sample.inquiries.back();
    EXPECT_EQ(lacs.kind, "lacslink");
    EXPECT_EQ(suite.kind, "suitelink");
    EXPECT_EQ(linked.lacsLink.line, lacs.line1);
    EXPECT_EQ(linked.lacsLink.newZip4, testkit::SampleZip4Digits(lacs));
    EXPECT_EQ(std::to_string(linked.lacsLink.newCode), linked.lacsLink.newZip4 + lacs.dpbc.substr(0, 2));
    EXPECT_EQ(suite.line2, linked.suiteLink.tenant);
    EXPECT_EQ(linked.suiteLink.secondary.size(), 4u);
    EXPECT_EQ(sample.dpv.size(), sample.inquiries.size());
  }
}

// The tenant's unit goes on the DPV tables as a delivery point, so no
// inquiry whose answer leaves its unit unconfirmed (S) may ask it: seed 11
// once drew the tenant into such a unit.
TEST(SampleTarnwickTest, TheTenantsUnitIsNoUnitAnsweredS) {
  for (std::uint64_t seed : {2u, 7u, 11u, 40u}) {
    SCOPED_TRACE(seed);
    const testkit::SampleLinkedModel linked =
        testkit::GenerateLinkedSample(testkit::SampleDescriptionFor(seed, 3000, 150));
    ASSERT_TRUE(linked.suiteLink.added);
    const testkit::SampleInquiry& suite = linked.model.inquiries.back();
    ASSERT_EQ(suite.kind, "suitelink");
    EXPECT_EQ(linked.suiteLink.secondary, std::string(4 - suite.pointSecondary.size(), '0') + suite.pointSecondary);
    for (std::size_t i = 0; i < linked.model.inquiries.size(); ++i) {
      const testkit::SampleInquiry& q = linked.model.inquiries[i];
      if (linked.dpv[i].code != 'S') continue;
      EXPECT_FALSE(testkit::SampleZip4Digits(q) == testkit::SampleZip4Digits(suite) &&
                   q.pointPrimary == suite.pointPrimary && q.pointDesignator == suite.pointDesignator &&
                   q.pointSecondary == suite.pointSecondary)
          << q.line1;
    }
  }
}

// Where the model's data land: every ZIP Code with its city (on the
// directory's ZIP list when it is a unique ZIP Code), every
// street range in a street record of its ZIP Code (a moved range also stays
// in its old one, whose record the ZIP move file names), every PO Box run
// and route in its ZIP Code.
constexpr std::uint8_t kTarnwickAliasRecordFlag = 0x80;

TEST(SampleTarnwickTest, EveryRangeLandsInItsZipCode) {
  const testkit::SampleModel model = testkit::GenerateSample(TarnwickSampleSmallDescription(3));
  const testkit::DirectoryDescription d = testkit::RenderTarnwickSample(model);
  ASSERT_EQ(d.zips.size(), model.zips.size());
  std::map<std::int32_t, const testkit::DirectoryZip*> zips;
  for (const testkit::DirectoryZip& z : d.zips) zips[z.zip] = &z;
  std::map<std::int32_t, std::size_t> ranges, boxes, routes;
  for (const testkit::SampleRange& r : model.ranges) {
    const auto zip = static_cast<std::int32_t>(r.zip);
    if (r.kind == testkit::SampleKind::kStreet || r.kind == testkit::SampleKind::kMilitary) ++ranges[zip];
    if (r.kind == testkit::SampleKind::kPoBox) ++boxes[zip];
    if (r.kind == testkit::SampleKind::kRuralRoute || r.kind == testkit::SampleKind::kHighwayContract) ++routes[zip];
  }
  for (const testkit::SampleZip& z : model.zips) {
    const auto zip = static_cast<std::int32_t>(z.zip);
    ASSERT_TRUE(zips.count(zip) != 0) << zip;
    const testkit::DirectoryZip& rendered = *zips.at(zip);
    ASSERT_FALSE(rendered.cities.empty());
    EXPECT_EQ(rendered.cities.front().kind, 1);
    EXPECT_EQ(rendered.cities.size(), 1 + z.urbanizations.size()) << zip;
    EXPECT_EQ(rendered.onFile, z.zipClass == testkit::SampleZipClass::kUnique) << zip;
    std::size_t plain = 0;
    if (rendered.streets && rendered.streets->block) {
      for (const testkit::DirectoryStreet& s : rendered.streets->block->streets) {
        for (const testkit::StreetRecord& record : s.records) {
          // The second alias name's record repeats its base's range.
          if ((record.flags & kTarnwickAliasRecordFlag) != 0) continue;
          for (const testkit::StreetGrossRange& g : record.ranges) plain += g.frm ? 0 : 1;
        }
      }
    }
    EXPECT_EQ(plain, ranges[zip]) << zip;
    EXPECT_EQ(rendered.poBox ? rendered.poBox->entries : 0u, boxes[zip]) << zip;
    std::size_t routeEntries = 0;
    if (rendered.routes) {
      for (const testkit::DirectoryRoute& route : rendered.routes->routes) routeEntries += route.boxes;
    }
    EXPECT_EQ(routeEntries, routes[zip]) << zip;
  }
}

// The first aliased range's second alias name is an alias record (kind 3)
// with the base's range that names the base street's record as its primary
// name and base.
TEST(SampleTarnwickTest, TheFirstAliasedRangeHasASecondAliasRecordOfItsBase) {
  const testkit::SampleModel model = testkit::GenerateSample(TarnwickSampleSmallDescription(3));
  const testkit::DirectoryDescription d = testkit::RenderTarnwickSample(model);
  const testkit::SampleRange* alias = nullptr;
  for (const testkit::SampleRange& r : model.ranges) {
    if (r.alias && alias == nullptr) alias = &r;
  }
  ASSERT_NE(alias, nullptr);
  const testkit::DirectoryStreetBlock* block = nullptr;
  for (const testkit::DirectoryZip& z : d.zips) {
    if (z.zip == static_cast<std::int32_t>(alias->zip) && z.streets) block = &*z.streets->block;
  }
  ASSERT_NE(block, nullptr);
  const testkit::StreetRecord* second = nullptr;
  std::map<std::int16_t, std::pair<std::string, const testkit::StreetRecord*>> byBase;
  for (const testkit::DirectoryStreet& s : block->streets) {
    for (const testkit::StreetRecord& r : s.records) {
      if (s.name.names.front() == "KESTRELGATE") second = &r;
      else byBase[r.baseFirst] = {s.name.names.front(), &r};
    }
  }
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(second->flags & kTarnwickAliasRecordFlag, kTarnwickAliasRecordFlag);
  EXPECT_EQ(second->nameType, 3);
  ASSERT_EQ(byBase.count(second->baseFirst), 1u);
  const auto& [baseName, base] = byBase.at(second->baseFirst);
  EXPECT_NE(baseName, alias->name);
  EXPECT_EQ(block->streets[second->primaryName].name.names.front(), baseName);
  EXPECT_EQ(second->suffix, base->suffix);
  ASSERT_EQ(second->ranges.size(), 1u);
  bool baseHasRange = false;
  for (const testkit::StreetGrossRange& g : base->ranges)
    baseHasRange |= g.numbers == second->ranges[0].numbers && g.addOn == second->ranges[0].addOn;
  EXPECT_TRUE(baseHasRange);
}

// A block range's numbers, add-on and sides as the street record holds
// them.
TEST(SampleTarnwickTest, StreetRangesKeepNumbersAddOnsAndSides) {
  testkit::SampleModel model;
  model.cities = {{"SPRINGFIELD", "IL", 627001, {62701}, false}};
  model.zips = {{62701, 0, testkit::SampleZipClass::kStandard, {}}};
  struct Row {
    std::string preDir, name, suffix, low, high;
    int parity, addon;
    std::uint8_t suffixCode, preCode, flags;
    std::uint16_t addOn;
  };
  const Row rows[] = {
      {"", "ELM", "ST", "101", "199", 1, 12, 108, 0, 0x10, 0x0012},
      {"N", "OAK", "AVE", "200", "298", 2, 1234, 1, 1, 0x20, 0x1234},
      {"W", "PINE", "TER", "1", "999", 3, 9999, 161, 4, 0x30, 0x9999},
  };
  for (const Row& row : rows) {
    testkit::SampleRange r;
    r.zip = 62701;
    r.preDir = row.preDir;
    r.name = row.name;
    r.suffix = row.suffix;
    r.primaryLow = row.low;
    r.primaryHigh = row.high;
    r.parity = row.parity;
    r.addon = row.addon;
    model.ranges.push_back(r);
  }
  const testkit::DirectoryDescription d = testkit::RenderTarnwickSample(model);
  ASSERT_EQ(d.zips.size(), 1u);
  const std::vector<testkit::DirectoryStreet>& streets = d.zips[0].streets->block->streets;
  ASSERT_EQ(streets.size(), 3u);
  for (std::size_t i = 0; i < 3; ++i) {
    const Row& row = rows[i];
    SCOPED_TRACE(row.name);
    EXPECT_EQ(streets[i].name.names, std::vector<std::string>{row.name});
    const testkit::StreetRecord& record = streets[i].records.at(0);
    EXPECT_EQ(record.suffix, row.suffixCode);
    EXPECT_EQ(record.preDirectional, row.preCode);
    ASSERT_EQ(record.ranges.size(), 1u);
    EXPECT_EQ(record.ranges[0].numbers,
              testkit::GrossNumbers0(static_cast<std::uint32_t>(std::stoul(row.low, nullptr, 16)),
                                     static_cast<std::uint32_t>(std::stoul(row.high, nullptr, 16))));
    EXPECT_EQ(record.ranges[0].addOn, row.addOn);
    EXPECT_EQ(record.ranges[0].flags, row.flags);
  }
}

}  // namespace
