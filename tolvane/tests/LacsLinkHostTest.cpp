// LACSLink through the single-address object on the sample data set: the
// converted addresses come back as their new addresses with their codes.

#include <gtest/gtest.h>

#include <string>

#include "SingleHostSupport.h"
#include "testing/sample_data_set.h"

namespace {

using singlehost::Read;

struct LacsLinkHost {
  LacsLinkHost() {
    folder = dir.MakeDir("data");
    set = testkit::WriteSampleDataSet(folder, 20);
    single = host.Create(folder, dir.MakeDir("logs"));
  }

  // Checks an address; returns its delivery line, ZIP+4 and the two
  // LACSLink texts joined by '|'.
  std::string Check(const std::string& line1, const std::string& lastLine) {
    single->ClearFields();
    single->SetAddressLine1(line1.c_str());
    single->SetLastLine(lastLine.c_str());
    if (single->CheckAddress() < 0) return "error";
    return Read(single.get(), &ITolvaneSingle::GetDeliveryAddressLine) + "|" +
           Read(single.get(), &ITolvaneSingle::GetZipCode) + "|" + Read(single.get(), &ITolvaneSingle::GetLACSFootnote) +
           "|" + Read(single.get(), &ITolvaneSingle::GetLACSIndicator) + " (street [" +
           Read(single.get(), &ITolvaneSingle::GetStreetName) + "])";
  }

  singlehost::SingleHost host;
  testkit::IsolatedSystem system;
  testkit::TempDir dir;
  std::string folder;
  testkit::SampleDataSet set;
  std::unique_ptr<ITolvaneSingle> single;
};

TEST(LacsLinkHostTest, ConvertedAddressesComeBackAsTheirNewAddresses) {
  LacsLinkHost h;
  ASSERT_NE(h.single, nullptr);
  ASSERT_EQ(h.single->PrepareTask(), 0);
  ASSERT_EQ(h.single->SetUseDPV(true), 0);
  ASSERT_EQ(h.single->SetUseLACSLink(true), 0);
  ASSERT_EQ(h.single->SetUpperCase(true), 0);
  for (const testkit::SampleCorpusLacsConversion& c : testkit::SampleLacsLinkConversions(h.set.corpus)) {
    const std::string got = h.Check(c.line1, c.lastLine);
    const std::string want = c.converted.line1 + "|" + c.converted.zip + "-" + c.converted.addOn + "|" + c.footnote +
                             "|" + c.indicator;
    EXPECT_EQ(got.substr(0, want.size()), want) << c.line1 << " -> " << got;
  }
  // Looked up, not converted: another address of the LACS-coded street (no
  // delivery point, so DPV withholds the add-on).
  const std::string other = h.Check("30 HILLTOP RD", "SPRINGFIELD IL 62704");
  EXPECT_EQ(other.substr(0, 25), "30 HILLTOP RD|62704|00|N ") << other;
  // Not a LACSLink candidate: no lookup, no texts.
  const testkit::StreetCorpusAddress& plain = h.set.corpus.addresses.front();
  const std::string kept = h.Check(plain.line1, plain.lastLine);
  EXPECT_NE(kept.find("|" + plain.zip + "-" + plain.addOn + "||"), std::string::npos) << kept;
}

TEST(LacsLinkHostTest, ADamagedContainerIsRefusedWhenLACSLinkIsSwitchedOn) {
  LacsLinkHost h;
  testkit::SampleWriteFile(h.folder + "/LACSLink.cas", std::vector<std::uint8_t>(40, 0));
  ASSERT_NE(h.single, nullptr);
  ASSERT_EQ(h.single->PrepareTask(), 0);
  EXPECT_LT(h.single->SetUseLACSLink(true), 0);
}

}  // namespace
