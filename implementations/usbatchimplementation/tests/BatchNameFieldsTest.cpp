// The five name fields of batch records through Update with the engine's own
// name parser: normalised, and cased by CASING while UPDATECASE_NAMES is on.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "BatchTaskTestSupport.h"

namespace {

using ErrorHandling::CGenericError;
using USImplementation::USBatchImp;

constexpr int kCasingProperty = 295;
constexpr int kUpdateCaseNamesProperty = 401;

// One row of expectations: the two casing settings and the five name fields they must give, in the
// order in which the output list asks for them.
struct NameCasingCase {
  bool updateCase;
  int casing;
  std::vector<std::string> fields;  // salutation, first, middle, last, suffix
};

TEST(BatchNameFieldsTest, NameFieldsComeBackNormalisedAndCased) {
  batchtest::BatchData data;
  ASSERT_TRUE(data.configured);
  const auto& a = batchtest::PlainStreet(data.corpus, 0);
  // The raw names are irregular on purpose: outer and doubled blanks, mixed case, no blank after
  // the comma, a dotted degree. One record thus shows normalisation and casing together, and every
  // row starts from the same text.
  const std::string record =
      a.line1 + "\t" + a.lastLine + "\tM/M SMITH\t  john   PAUL \tde la\to'neil-smith,jr\tPh.D.";
  // The first row switches casing off, so it shows normalisation alone: "  john   PAUL " becomes
  // "john PAUL" and "Ph.D." becomes "PhD.". With casing on, 0 gives upper case, 1 lower case and 2
  // mixed case, where "jr" stays lower and the suffix also loses its last period.
  const NameCasingCase cases[] = {
      {false, 0, {"MR and MRS SMITH", "john PAUL", "de la", "o'neil-smith, jr", "PhD."}},
      {true, 0, {"MR AND MRS SMITH", "JOHN PAUL", "DE LA", "O'NEIL-SMITH, JR", "PHD."}},
      {true, 1, {"mr and mrs smith", "john paul", "de la", "o'neil-smith, jr", "phd."}},
      {true, 2, {"Mr and Mrs Smith", "John Paul", "De La", "O'Neil-Smith, jr", "PhD"}},
  };
  for (const NameCasingCase& c : cases) {
    SCOPED_TRACE(std::to_string(c.updateCase) + " " + std::to_string(c.casing));
    USBatchImp task;
    // The salutation holds a '/': tab and line feed delimit fields and
    // records here, the field lists included.
    ASSERT_FALSE(task.PrepareTask().IsError());
    ASSERT_FALSE(task.SetPropertyImp(175, VokraVariant('\t')).IsError());
    ASSERT_FALSE(task.SetPropertyImp(176, VokraVariant('\n')).IsError());
    ASSERT_FALSE(batchtest::SetText(task, 200,
                                    "FLD_ADDRESSLINE1\tFLD_LASTLINE\tFLD_NAME_SALUTATION\tFLD_FIRST_NAME\t"
                                    "FLD_NAME_MIDDLE\tFLD_LAST_NAME\tFLD_NAME_SUFFIX")
                     .IsError());
    ASSERT_FALSE(batchtest::SetText(task, 201,
                                    "FLD_NAME_SALUTATION\tFLD_FIRST_NAME\tFLD_NAME_MIDDLE\tFLD_LAST_NAME\t"
                                    "FLD_NAME_SUFFIX\tFLD_ZIPCODE")
                     .IsError());
    ASSERT_FALSE(task.SetPropertyImp(kUpdateCaseNamesProperty, VokraVariant(c.updateCase)).IsError());
    ASSERT_FALSE(task.SetPropertyImp(kCasingProperty, VokraVariant(c.casing)).IsError());
    const CGenericError validation = task.ValidateProperties();
    ASSERT_FALSE(validation.IsError()) << validation.message;
    std::string out;
    // The second record has an address but five empty name fields. It must come back with five
    // empty fields before its ZIP+4, so no name of the first record may leak into it.
    const CGenericError update = task.Update(record + "\n" + a.line1 + "\t" + a.lastLine + "\t\t\t\t\t", out);
    ASSERT_FALSE(update.IsError()) << update.message;
    const std::string zip = a.zip + "-" + a.addOn;
    std::string expected;
    for (const std::string& field : c.fields) expected += field + "\t";
    EXPECT_EQ(out, expected + zip + "\n\t\t\t\t\t" + zip);
  }
}

}  // namespace
