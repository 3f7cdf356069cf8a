/*
 * Pins the sizes and chosen entries of the constant mailing tables, the file prefixes that belong
 * to the product folders, and the time zone labels. The tests call the accessors directly, with no
 * load step and no order among them. Entries are found by index, so a row inserted or moved in a
 * table shows up as a wrong text at a fixed place.
 */
#include "plenzor/modules/mailing_tables.h"

#include <string>

#include <ostream>

#include <gtest/gtest.h>

#include "plenzor/modules/shared_services.h"

namespace plenzor::shared {
namespace {

TEST(MailingTablesTest, ServiceTypesWithTheirShortNames) {
  const auto& types = ConstantMailingTables().imbServiceTypes;
  ASSERT_EQ(types.size(), 30u);
  EXPECT_STREQ(types[0].code, "DCM");
  EXPECT_STREQ(types[2].shortName, "OneCode ACS (ASR)");
  EXPECT_STREQ(types[11].code, "TA1");
  // EXPECT_STREQ compares characters, so the two names of this row need equal text, not a shared
  // pointer.
  EXPECT_STREQ(types[11].shortName, types[11].longName);
  EXPECT_STREQ(types[29].code, "PLM");
  EXPECT_STREQ(types[29].shortName, "Political Mail");
}

TEST(MailingTablesTest, ListSizes) {
  const MailingTables& t = ConstantMailingTables();
  struct Size {
    std::span<const char* const> list;
    std::size_t size;
  };
  for (const Size& s : {Size{t.postagePaymentKinds, 8}, Size{t.dataProductDirectories, 13},
                        Size{t.addressRecordKinds, 9}, Size{t.outputKinds, 5}, Size{t.outputKinds2, 4},
                        Size{t.outputKinds3, 4}, Size{t.matchingKinds, 5}, Size{t.processingPurposes, 7},
                        Size{t.acsFileTypes, 8}, Size{t.namePrefixes, 6}, Size{t.referenceTableCodes, 5},
                        Size{t.referenceTableNames, 5}, Size{t.referenceTablePublish, 5},
                        Size{t.referenceTableEffective, 5}, Size{t.referenceTableExpire, 5}}) {
    EXPECT_EQ(s.list.size(), s.size);
  }
  EXPECT_STREQ(t.referenceTableExpire[4], "ZoneExpire");
  EXPECT_STREQ(t.referenceTablePublish[0], "");
}

struct PrefixCase {
  int index;
  const char* directory;
  const char* prefix;
};

void PrintTo(const PrefixCase& c, std::ostream* out) { *out << c.index; }

class ProductPrefixes : public ::testing::TestWithParam<PrefixCase> {};

TEST_P(ProductPrefixes, IndexedLikeTheProductFolders) {
  const auto i = static_cast<std::size_t>(GetParam().index);
  EXPECT_STREQ(ConstantMailingTables().dataProductDirectories[i], GetParam().directory);
  // at() throws for an index past the end, which GoogleTest reports as a failure of that case.
  EXPECT_STREQ(DataProductFilePrefixes().at(i), GetParam().prefix);
}

// Indexes 0 and 11 both give "clk", so a prefix alone does not tell which folder it came from.
INSTANTIATE_TEST_SUITE_P(Cases, ProductPrefixes,
                         ::testing::Values(PrefixCase{0, "", "clk"}, PrefixCase{1, "LACSLink\\", "llk"},
                                           PrefixCase{3, "", "ankz"}, PrefixCase{5, "DPV\\", ""},
                                           PrefixCase{10, "DSF2\\", "dsf2"}, PrefixCase{11, "NCOALink00\\", "clk"},
                                           PrefixCase{12, "RDI\\", "rts"}));

// An index cannot be worked out from an hour offset: "GMT-12" at 1 and "GMT" at 16 lie 15 places
// apart for 12 hours, because named zones such as "PST" take places of their own.
TEST(TimeZoneLabelsTest, FromMinusTwelveToPlusFourteen) {
  const auto& labels = TimeZoneLabels();
  ASSERT_EQ(labels.size(), 38u);
  EXPECT_STREQ(labels[0], "");
  EXPECT_STREQ(labels[1], "GMT-12");
  EXPECT_STREQ(labels[7], "PST");
  EXPECT_STREQ(labels[10], "EST");
  EXPECT_STREQ(labels[16], "GMT");
  EXPECT_STREQ(labels[31], "PST-6");
  EXPECT_STREQ(labels[37], "GMT+14");
}

}  // namespace
}  // namespace plenzor::shared
