// The match-result writer: which fields each product switch writes, yes/no
// fields, coordinates, the ZIP+4 texts and what write-empty-values keeps.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "generalcode/RecordFieldNames.h"
#include "matchinglogic/MatchingOutput.h"
#include "parsing/MatchingPrefs.h"
#include "usbatch/DelimRecord.h"

namespace {

namespace ML = AddressMatching::MatchingLogic;
using USImplementation::CVokraDelimRecord;

// A record with one slot whose input and output lists are the given names.
struct WriterFixture {
  // Leaves the record with one parsed input in slot 0 and the six switches off, so a test turns on
  // just what it needs. No capacity is set; the check on ParseInput confirms that the initial one
  // has room. EXPECT is used because the ASSERT macros return from the function, which a
  // constructor does not allow.
  WriterFixture(const std::string& inputs, const std::string& outputs, const std::string& text) {
    record.SetFieldDelimiter('|');
    record.SetRecordDelimiter('/');
    EXPECT_TRUE(record.SetInputFieldList(inputs.c_str()));
    EXPECT_TRUE(record.SetOutputFieldList(outputs.c_str()));
    EXPECT_EQ(record.ParseInput(text, nullptr), 1);
    prefs.dpvEnabled = false;
    prefs.dsf2Enabled = false;
    prefs.lacsLinkEnabled = false;
    prefs.geocodingRequested = false;
    prefs.lotRequested = false;
    prefs.rdiRequested = false;
  }
  // The pass-through copy must come first: the result then overwrites what its switches allow, and
  // a group that is off leaves the input value visible. In the other order the input would replace
  // the result.
  std::string Write() {
    record.CopyPassThroughFields(0);
    record.WriteMatchResult(0, prefs, output);
    return Format();
  }
  // Called directly by tests that run WriteMatchResult themselves and want no pass-through copy
  // before it.
  std::string Format() {
    std::string out;
    EXPECT_TRUE(record.FormatOutput(out, nullptr));
    return out;
  }
  CVokraDelimRecord record;
  ML::CMatchingPrefs prefs;
  ML::CMatchingOutput output;
};

struct SwitchCase {
  const char* name;
  // A pointer to member lets one loop turn on a different preference for each case.
  bool ML::CMatchingPrefs::*flag;
  const char* outputs;
  const char* off;  // with the switch off: the pass-through values
  const char* on;
};

// Each case runs with its switch off and then on. With DPV off, "in" from the input stays in
// FLD_DPV_CODED and the other columns are empty. Geocoding without a geo record still writes the
// footnote "00" but no latitude.
TEST(MatchResultWriterTest, EachGroupIsWrittenOnlyWithItsSwitch) {
  const SwitchCase cases[] = {
      {"DPV", &ML::CMatchingPrefs::dpvEnabled, "FLD_DPV_CODED|FLD_DPV_IS_VACANT|FLD_DPV_INDICATOR|FLD_DPV_FOOTNOTE",
       "in|||", "1|1|Y|AABB"},
      {"DSF2", &ML::CMatchingPrefs::dsf2Enabled, "FLD_DSF_IS_BUSINESS|FLD_DSF_DROP_COUNT|FLD_DSF_IS_DROP", "||",
       "1|3|0"},
      {"LACSLink", &ML::CMatchingPrefs::lacsLinkEnabled, "FLD_LACS_INDICATOR|FLD_LACS_RESULTCODE", "|", "Y|92"},
      {"eLOT", &ML::CMatchingPrefs::lotRequested, "FLD_LOT_NUMBER", "", "0042A"},
      {"RDI", &ML::CMatchingPrefs::rdiRequested, "FLD_IS_RESIDENCE", "", "1"},
      {"geocoding", &ML::CMatchingPrefs::geocodingRequested, "FLD_GEOCODE_FOOTNOTE|FLD_GEOCODE_LATITUDE", "|",
       "00|"},
  };
  for (const SwitchCase& c : cases) {
    SCOPED_TRACE(c.name);
    for (bool on : {false, true}) {
      WriterFixture f("FLD_DPV_CODED|FLD_ADDRESSLINE1", c.outputs, "in|1 MAIN ST");
      // Results for several groups are filled in whichever switch is tested, so the switch alone
      // decides what appears.
      f.output.DPVCoded = 1;
      f.output.DPVVacant = 'Y';
      f.output.DPVConfirmation = 'Y';
      f.output.DPVFootnotes = "AABB";
      f.output.DSFBusiness = 'Y';
      f.output.DSFDropCount = 3;
      f.output.LACSLinkIndicator = "Y";
      f.output.LACSLinkResultCode = 92;
      f.output.LotNumber = "0042A";
      f.output.Residential = 1;
      f.prefs.*(c.flag) = on;
      EXPECT_EQ(f.Write(), on ? c.on : c.off);
    }
  }
}

// Only a capital 'Y' gives "1"; a small 'y' and a zero byte give "0". Both throwback columns
// follow the same DPVThrowback value, which is why the DPV and DSF2 switches are on together.
TEST(MatchResultWriterTest, YesNoFieldsShowOneOrZeroForEveryByte) {
  const char bytes[] = {'Y', 'N', ' ', 'y', '\0'};
  for (char byte : bytes) {
    WriterFixture f("FLD_ADDRESSLINE1", "FLD_DPV_IS_VACANT|FLD_DSF_IS_THROWBACK|FLD_DPV_IS_THROWBACK", "x");
    f.prefs.dpvEnabled = true;
    f.prefs.dsf2Enabled = true;
    f.output.DPVVacant = byte;
    f.output.DPVThrowback = byte;
    f.record.SetWriteEmptyValues(false);  // yes/no fields are written all the same
    const std::string shown = byte == 'Y' ? "1" : "0";
    // The byte is printed as a number, because a zero byte or a blank would be hard to see in a
    // failure message.
    EXPECT_EQ(f.Write(), shown + "|" + shown + "|" + shown) << static_cast<int>(byte);
  }
}

TEST(MatchResultWriterTest, CoordinatesWithFiveDecimalsAndTheGeocodeFootnote) {
  WriterFixture f("FLD_ADDRESSLINE1", "FLD_GEOCODE_LATITUDE|FLD_GEOCODE_LONGITUDE|FLD_GEOCODE_FOOTNOTE", "x");
  f.prefs.geocodingRequested = true;
  auto geo = std::make_shared<GeoData::US::GeoPostalPointsData>();
  geo->Latitude = 38.8977f;
  geo->Longitude = -77.0365f;
  // Shown in the footnote as two digits, so 9 becomes "09".
  geo->CodeLength = 9;
  f.output.GeoRecord = geo;
  EXPECT_EQ(f.Write(), "38.89770|-77.03650|09");

  // Without a geo record and with the switch off, the "00" footnote is held back as well, so both
  // columns stay empty.
  WriterFixture none("FLD_ADDRESSLINE1", "FLD_GEOCODE_LATITUDE|FLD_GEOCODE_FOOTNOTE", "x");
  none.prefs.geocodingRequested = true;
  none.record.SetWriteEmptyValues(false);
  none.record.WriteMatchResult(0, none.prefs, none.output);
  EXPECT_EQ(none.Format(), "|");
}

// One fixture is written twice. In the first write the suppressed add-on leaves FLD_ZIP_PLUS4
// empty and the ZIP Code bare, while FLD_CASS_ZIP_PLUS4 still shows 1234.
TEST(MatchResultWriterTest, ZipTextsCodesAndJoinedExtraneousSecondaries) {
  WriterFixture f("FLD_ADDRESSLINE1",
                  "FLD_ZIPCODE|FLD_ZIP_PLUS4|FLD_CASS_ZIP_PLUS4|FLD_DPC|FLD_ERRORCODE|FLD_RECORD_TYPE|"
                  "FLD_EXTRAN_SECONDARIES|FLD_SHORT_ERROR_STRING|FLD_DP_BARCODE",
                  "x");
  f.output.ZipCode = "62704";
  f.output.AddOn = "1234";
  f.output.CassZipPlus4 = "1234";
  f.output.AddOnSuppressed = 1;
  f.output.DeliveryPoint = "01";
  f.output.CheckDigit = "5";
  f.output.ResultCode = 0;
  f.output.MatchType = 10;
  f.output.CarrierRoute = "C001";
  // The trailing blanks are dropped when a second part follows, giving "APT 5 PMB 7". When the
  // other part is blank, the text is written unchanged with its two blanks.
  f.output.ExtraneousSecondary = "APT 5  ";
  f.output.ExtraneousPMB = "PMB 7";
  const std::string out = f.Write();
  EXPECT_EQ(out.substr(0, out.find("|APT")), "62704||1234|01|0|S");
  EXPECT_NE(out.find("|APT 5 PMB 7|"), std::string::npos) << out;

  // Now the add-on joins the ZIP Code, the check digit follows the delivery point as "015", and
  // the barcode is made of 62704, 1234 and 015.
  f.output.AddOnSuppressed = 0;
  f.output.ExtraneousPMB = "  ";
  f.output.Coded = 1;
  const std::string coded = f.Write();
  // Thirty characters reach up to the first letter of the secondary text, so the six columns
  // before it are compared in full.
  EXPECT_EQ(coded.substr(0, 30), "62704-1234|1234|1234|015|0|S|A");
  EXPECT_NE(coded.find("|APT 5  |"), std::string::npos) << coded;
  EXPECT_NE(coded.find("|:627041234015:"), std::string::npos) << coded;
}

// The input values are copied to the output first, so that there is something to keep. The zero
// code and the blank type leave "412" and "F" alone, while the footnote "A0" is written with the
// six switches off.
TEST(MatchResultWriterTest, WithWriteEmptyOffZerosAndBlanksKeepTheEarlierValues) {
  WriterFixture f("FLD_ERRORCODE|FLD_RECORD_TYPE", "FLD_ERRORCODE|FLD_RECORD_TYPE|FLD_SUITELINK_FOOTNOTE", "412|F");
  f.record.InitOutputFromInput(0);
  f.record.SetWriteEmptyValues(false);
  f.output.ResultCode = 0;       // written as nothing
  f.output.MatchType = 17;       // no record type: a blank letter
  f.output.SuiteLinkFootnote = "A0";
  f.record.WriteMatchResult(0, f.prefs, f.output);
  EXPECT_EQ(f.Format(), "412|F|A0");
  // The same result written again with the switch on replaces both kept values, by "0" and a
  // blank.
  f.record.SetWriteEmptyValues(true);
  f.record.WriteMatchResult(0, f.prefs, f.output);
  EXPECT_EQ(f.Format(), "0| |A0");
}

}  // namespace
