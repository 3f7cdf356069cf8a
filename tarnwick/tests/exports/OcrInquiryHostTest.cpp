// A C++ host binding the OCR inquiry of the built library by its exported
// name, which carries the parameter types, and asking it about a street of
// the written sample.
#include <gtest/gtest.h>

#include "tarnwick/ocr.h"

#include <cstdio>
#include <cstring>
#include <memory>
#include <stdexcept>
#include <string>

#include "reader_object.h"
#include "sample_inquiry_block.h"
#include "testing/environment.h"
#include "testing/sample_tarnwick.h"
#include "testing/tempdir.h"

namespace {
namespace ocr_host_test {

using OcrInquiryCall = int(const char*, int, int, ZIP4_PARM*, AdfDataDx&, DetailRecord*);
// Calls the OCR inquiry as an outside program would, through a symbol looked up in the loaded
// library. The fixture writes a sample database, the test opens it, asks about one street and
// compares the block and the detail record with the sample's known answer, and the destructor
// closes the library. The name spells out the parameter types, so it must change together with
// OcrInquiryCall.
constexpr char kDecoratedName[] = "_Z10z4pvadrinqPKciiP9ZIP4_PARMR9AdfDataDxP12DetailRecord";

class OcrInquiryHostTest : public ::testing::Test {
 protected:
  OcrInquiryHostTest() : working_(work_.path()) {
    testkit::SampleDescription description;
    description.seed = 7;
    description.inquiriesPerKind = 2;
    sample_ = testkit::WriteTarnwickSample(work_, "data", description);
    paths_ = std::make_unique<tarnwicktest::SampleOpenPaths>(sample_.folders);
  }
  // Runs before the members are destroyed, so the library is still loaded and the sample's folders
  // still exist; it also runs when an assertion ends the test early.
  ~OcrInquiryHostTest() override { library_->Function<int()>("z4close")(); }

  // The reference points into sample_ and holds as long as the fixture does.
  const testkit::SampleInquiry& Street() const {
    for (const testkit::SampleInquiry& q : sample_.inquiries) {
      if (q.kind == "street") return q;
    }
    throw std::logic_error("the sample has no street inquiry");
  }

  testkit::PrivateTemp temp_;
  testkit::TempDir work_;
  testkit::ScopedWorkingDirectory working_;
  testkit::TarnwickSample sample_;
  std::unique_ptr<tarnwicktest::SampleOpenPaths> paths_;
  // Declared last and so destroyed first: the library goes before the folders it was opened on.
  std::unique_ptr<testkit::LoadedLibrary> library_ = std::make_unique<testkit::LoadedLibrary>(OSTREL_LIB_TARNWICK);
};

TEST_F(OcrInquiryHostTest, AHostBindsTheInquiryByItsDecoratedName) {
  EXPECT_EQ(library_->Symbol("z4pvadrinq"), nullptr) << "the plain name is not exported";
  auto* inquire = library_->Function<OcrInquiryCall>(kDecoratedName);
  Z4OPEN_PARM open = tarnwicktest::SampleOpenBlock(*paths_, true, '1');
  ASSERT_EQ(library_->Function<int(Z4OPEN_PARM*)>("z4opencfg")(&open), 0);

  const testkit::SampleInquiry& q = Street();
  ZIP4_PARM parm;
  std::memset(&parm, 0, sizeof parm);
  testkit::OcrBlock block;
  block.kind = 14;
  block.lines = {testkit::SingleReadingLine(q.zip), testkit::SingleReadingLine(q.line1)};
  AdfDataDx candidates = tarnwicktest::ReaderObjectOf(block);
  DetailRecord detail;
  ASSERT_EQ(inquire(nullptr, 0, 0, &parm, candidates, &detail), 0);

  char zip4[16];
  // Zero padding keeps the widths fixed: ZIP Code 1234 with add-on 56 becomes "012340056".
  std::snprintf(zip4, sizeof zip4, "%05u%04d", static_cast<unsigned>(q.answerZip), q.answerAddon);
  EXPECT_EQ(std::string(parm.zipc) + std::string(parm.addon, 4), zip4) << q.line1;
  // Nine digits without a hyphen, in bytes 134 to 142 of the record.
  EXPECT_EQ(std::string(detail.bytes.data() + 134, 9), zip4);
}

}  // namespace ocr_host_test
}  // namespace
