/*
 * Checks how a job's records become fixed-width text, first with a table made by hand and then
 * with a generated sample job. The first test renders records in memory, while the second also
 * writes the job to a temporary folder and reads the files back. In both, a record's values pair
 * with its table's fields by position.
 */
#include <gtest/gtest.h>

#include <string>

#include "testing/maildat_job.h"
#include "testing/tempdir.h"

namespace {

using testkit::MailDatKind;

TEST(MailDatJobTest, EachKindWritesItsFixedWidthText) {
  const testkit::MailDatTable table{"SEG",
                                    "seg",
                                    "",
                                    {{"A", MailDatKind::kAlpha, 5},
                                     {"Z", MailDatKind::kZeroFill, 5},
                                     {"Y", MailDatKind::kZeroFill, 4},
                                     {"N", MailDatKind::kNumeric, 7, 2},
                                     {"M", MailDatKind::kNumeric, 5},
                                     {"D", MailDatKind::kDate, 8}},
                                    {}};
  // The value 12.345 keeps two decimals without a point and rounds up to 1235. The sign of -3
  // takes one of its five places, and 12A, not being all digits, is left-aligned with a blank
  // instead of zero-filled.
  EXPECT_EQ(testkit::WriteMailDatRecord(table, {"AB", "123", "12A", "12.345", "-3", "20240105"}),
            "AB   0012312A 0001235-000320240105\r\n");
  // Overlong text is cut to its width, and empty zero-fill fields stay blank.
  EXPECT_EQ(testkit::WriteMailDatRecord(table, {"ABCDEFG", "", "", "0.004", "0", "20241231"}),
            "ABCDE         00000000000020241231\r\n");
  EXPECT_THROW(testkit::WriteMailDatRecord(table, {"A"}), std::invalid_argument);
  // Without its point this is 12345678, eight digits for seven places, so it is refused rather
  // than cut.
  EXPECT_THROW(testkit::WriteMailDatRecord(table, {"", "", "", "123456.78", "0", "20240105"}), std::invalid_argument);
}

TEST(MailDatJobTest, TheSampleJobsHeaderCountsItsTables) {
  const testkit::MailDatJob job = testkit::MailDatSampleJob(3, 4);
  ASSERT_EQ(job.tables.size(), 3u);
  EXPECT_EQ(job.tables[1].records.size(), 4u);
  EXPECT_EQ(job.tables[2].records.size(), 8u);
  const testkit::MailDatTable& header = job.tables[0];
  EXPECT_EQ(header.fields[2].name, "MDFHdrSegRecCount");
  EXPECT_EQ(header.fields[5].name, "MDFHdrCptFileStat");
  EXPECT_EQ(testkit::WriteMailDatRecord(header, header.records[0]), "24-1 JOB3    000004O000008O\r\n");
  const testkit::TempDir dir;
  testkit::WriteMailDatJob(job, dir.path(), dir.Join("JOB1"));
  EXPECT_EQ(testkit::ReadFile(dir.Join("JOB1.cpt")).size(), 8u * (5 + 4 + 15 + 8 + 2));
  const std::string versions = testkit::ReadFile(dir.Join("versions.json"));
  EXPECT_NE(versions.find(R"({"version": "5-2", "table": "MDTHDR", "extension": "hdr"})"), std::string::npos);
  EXPECT_NE(versions.find(R"({"version": "24-1", "table": "MDTSEG", "field": "MDFSegPostage", "type": "N", )"
                          R"("length": 9, "precision": 2, "after": "MDFSegPieces"})"),
            std::string::npos);
}

}  // namespace
