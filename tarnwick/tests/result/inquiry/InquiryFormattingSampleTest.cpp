// Whole lookups over the generated z4 sample written into inquiry blocks:
// the ZIP Code, add-on, last line and delivery line a PO Box and a street
// inquiry get are those of their answers.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <set>
#include <string>

#include "addon_fixture.h"
#include "control/last_line/last_line_stage.h"
#include "directory_fixture.h"
#include "lookup/address_lookup_interface.h"
#include "lookup/lookup_data.h"
#include "lookup/lookup_result.h"
#include "opened_sample_directory.h"
#include "result/inquiry/inquiry_field_copy.h"
#include "result/inquiry/inquiry_formatting.h"
#include "testing/sample_tarnwick.h"

namespace tarnwicktest {
namespace {
namespace formatting_sample_test {

using inquiry_fields::FieldText;

// The field is cleared first and at most N - 1 characters are copied, so it always ends in a zero
// byte. A longer text is cut: a six-byte field given "152011234" holds "15201".
template <std::size_t N>
void PutInput(char (&field)[N], const std::string& text) {
  std::memset(field, 0, N);
  std::memcpy(field, text.data(), std::min(text.size(), N - 1));
}

template <std::size_t N>
std::string Out(const char (&field)[N]) {
  return std::string(FieldText(field));
}

// The value is reduced to its last five digits and then filled with zeros to the width: 701 at
// width 5 gives "00701", and 12 at width 4 gives "0012". The width is a minimum and cuts nothing.
std::string PaddedDigits(std::uint32_t value, int width) {
  char text[16];
  std::snprintf(text, sizeof text, "%0*u", width, value % 100000U);
  return text;
}

TEST(InquiryFormattingSampleTest, PoBoxAndStreetInquiriesAreWrittenAsAnswered) {
  DirectoryScope scope;
  const AddOnStateGuard addOns;
  testkit::SampleDescription description;
  description.seed = 7;
  description.inquiriesPerKind = 8;
  const testkit::TarnwickSample sample = testkit::WriteTarnwickSample(scope.Work(), "data", description);
  std::set<std::string> written;
  {
    // The directory opens before the engine is made and, as the earlier local, closes after the
    // engine is gone. Both end with this block, before the modules are selected again below.
    OpenedSampleDirectory directory(sample, true);
    ASSERT_TRUE(directory.IsOpen());
    auto engine = std::make_unique<vqm::AddressLookupInterface>(0, 0);
    engine->LastLine().stateNames = sample.stateNames;
    engine->LastLine().specialNames = sample.specialNames;
    for (std::size_t i = 0; i < sample.inquiries.size(); ++i) {
      const testkit::SampleInquiry& q = sample.inquiries[i];
      // Street lines with a one-letter directional between blanks are passed over, such as "12 N
      // MAIN ST".
      const bool wanted =
          q.kind == "pobox" ||
          (q.kind == "street" && q.line1.find(" N ") == std::string::npos && q.line1.find(" S ") == std::string::npos &&
           q.line1.find(" E ") == std::string::npos && q.line1.find(" W ") == std::string::npos);
      // One inquiry of each kind is enough, so a kind already in the set is skipped, as is an
      // inquiry without an answer ZIP Code or add-on.
      if (!wanted || q.answerZip == 0 || q.answerAddon <= 0 || written.count(q.kind) != 0) continue;
      auto data = std::make_unique<vqm::LookupData>();
      // Each line is copied into a string of its own, which gives AddLine a writable buffer.
      for (std::string text : SampleInquiryLines(q)) data->lines.AddLine(text.data(), static_cast<int>(text.size()));
      engine->LookupTheAddress(data.get(), 0, static_cast<std::int32_t>(i + 1), 0, nullptr, 0);
      ZIP4_PARM parm;
      std::memset(&parm, 0, sizeof parm);
      PutInput(parm.iadl1, q.line1);
      PutInput(parm.iadl2, q.line2);
      PutInput(parm.ictyi, q.city);
      PutInput(parm.istai, q.state);
      PutInput(parm.izipc, q.zip);
      // The lookup has to run first, since the block's output fields are taken from the result it
      // leaves in data.
      EXPECT_EQ(FormatMainFields(parm, data->result), 1);
      SCOPED_TRACE(q.kind + ": " + q.line1 + " | " + q.city + " " + q.state + " " + q.zip);
      const std::string zip = PaddedDigits(q.answerZip, 5);
      const std::string addon = PaddedDigits(static_cast<std::uint32_t>(q.answerAddon), 4);
      EXPECT_EQ(Out(parm.zipc), zip);
      EXPECT_EQ(Out(parm.addon), addon);
      // The last line is checked against the block's own city and state fields. The state is then
      // compared with the inquiry, and the city must not be empty, or two blank cities would agree
      // here.
      EXPECT_EQ(Out(parm.dlast), Out(parm.dctya) + " " + Out(parm.dstaa) + " " + zip + "-" + addon);
      EXPECT_EQ(Out(parm.dstaa), q.state);
      EXPECT_FALSE(Out(parm.dctya).empty());
      const std::string line1 = Out(parm.dadl1);
      EXPECT_NE(line1.find(q.pointPrimary), std::string::npos) << line1;
      // The engine's delivery line of a box match is the box number alone
      // for now, so a box line ends with the answer's number.
      if (q.kind == "pobox") {
        EXPECT_TRUE(line1.ends_with(q.pointPrimary)) << line1;
      }
      written.insert(q.kind);
    }
  }
  SelectSampleModules(sample.folders, false);
  // Without this count the test would pass when no inquiry was suitable and nothing had been
  // compared.
  EXPECT_EQ(written.size(), 2U);
}

}  // namespace formatting_sample_test
}  // namespace
}  // namespace tarnwicktest
