// The ZIP move file writer lays the fields at their record positions.
#include <gtest/gtest.h>

#include <string>

#include "testing/zip_move_file.h"

namespace {

TEST(ZipMoveFileTest, FieldsSitAtTheirBytesAndAbsentOnesAreUnderscores) {
  testkit::ZipMoveFields f;
  f.newZip = "12345";
  f.designator = "APT";
  f.flag2 = 'Y';
  f.number = "12";
  f.packedB = "ABCDEFGH";  // cut to its width
  const std::string record = testkit::ZipMoveFileRecord(f);
  EXPECT_EQ(record, std::string("12345") + "____" + "APT " + "____" + "____" + "_" + "Y" + "12    " + "__" + "__" +
                        "______" + "ABCDEF" + "\r\n");
  EXPECT_EQ(record.size(), 47u);
  EXPECT_EQ(testkit::ZipMoveFile({f, testkit::ZipMoveFields()}).substr(47),
            std::string(45, '_') + "\r\n");
}

}  // namespace
