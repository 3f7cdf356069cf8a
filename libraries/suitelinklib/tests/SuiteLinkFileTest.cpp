// The header and tables of SuiteLink.cas as the engine opens them.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "SoflTestSupport.h"
#include "SuiteLinkTestData.h"
#include "suitelink/SuiteLinkEngine.h"
#include "suitelink/SuiteLinkFile.h"

namespace SL = Ostrel::SuiteLinkLib;
using sofltest::SoflMessage;

namespace {

// One row drives two hooks at different stages: describe edits the file's description before it is
// written, and damage alters the finished bytes, which allows states such as a truncated file. The
// message is the text both the schema and the engine must report, and "no exception" marks a row
// that must load.
struct HeaderCase {
  const char* name;
  void (*describe)(testkit::SuiteLinkCas&);
  void (*damage)(std::vector<std::uint8_t>&);
  const char* message;
};

// These two fill the unused hook of a row, so the loop can call both pointers without a null
// check.
void NoChange(testkit::SuiteLinkCas&) {}
void NoDamage(std::vector<std::uint8_t>&) {}

TEST(SuiteLinkFileTest, TheHeaderIsCheckedBeforeTheBody) {
  // The lambdas capture nothing, which is what lets them convert to the plain function pointers of
  // HeaderCase. In the last row the index comes to 31 + 32 + 3 = byte 66.
  const HeaderCase cases[] = {
      {"as written", NoChange, NoDamage, "no exception"},
      {"version 1", [](testkit::SuiteLinkCas& f) { f.version = 1; }, NoDamage,
       "File format version mismatch: expected 0 but was 1."},
      {"signature QVLL", [](testkit::SuiteLinkCas& f) { f.signature = "QVLL"; }, NoDamage,
       "File signature mismatch: expected \"QVSL\" but was \"QVLL\""},
      {"data type D", [](testkit::SuiteLinkCas& f) { f.dataType = 'D'; }, NoDamage, "Invalid data type code."},
      {"data type C", [](testkit::SuiteLinkCas& f) { f.dataType = 'C'; }, NoDamage, "no exception"},
      {"cut inside the header", NoChange, [](std::vector<std::uint8_t>& b) { b.resize(20); },
       "Unexpected EOF reading from file."},
      {"table 4 longer than the file", NoChange, [](std::vector<std::uint8_t>& b) { b[31 + 4 * 8 + 3] = 0x10; },
       "Concatenation table is corrupt: its components pass the end of the file."},
  };
  const testkit::TempDir dir;
  for (const HeaderCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Each row starts from a fresh sample, so one row's change never reaches the next.
    testkit::SuiteLinkCas file = suitetest::SampleSuiteFile();
    c.describe(file);
    std::vector<std::uint8_t> written = testkit::WriteSuiteLinkCas(file).bytes;
    c.damage(written);
    const auto stream = sofltest::StreamOver(dir, written);
    // The schema is read directly first to get the raw exception text. SoflMessage catches
    // SOFLException alone, so another exception type would escape and fail the test.
    EXPECT_EQ(SoflMessage([&] { SL::MakeSuiteLinkFileSchema().Read(stream, false); }), c.message);

    // The engine must be new for each row. The rows share one path, since StreamOver writes
    // data.sofl by default, and an engine that has already loaded a path does not read it again.
    SL::SuiteLinkEngine engine;
    const ErrorHandling::CGenericError error = engine.Init(suitetest::LocationOf(stream->GetPath()));
    if (std::string(c.message) == "no exception") {
      EXPECT_FALSE(error.IsError()) << error.message;
    } else {
      EXPECT_EQ(error.type, 8);
      // The cast allows comparison with an unsigned literal, as 0x8004040E does not fit a signed
      // 32-bit integer.
      EXPECT_EQ(static_cast<std::uint32_t>(error.code), 0x8004040Eu);
      EXPECT_EQ(error.message, c.message);
      EXPECT_FALSE(engine.IsInitialized());
    }
  }
}

TEST(SuiteLinkFileTest, HeaderFieldsAndDatesReadAsStored) {
  testkit::SuiteLinkCas file = suitetest::SampleSuiteFile();
  file.releaseDate = {2014, 2, 3};
  // The header holds a number rather than the letter, and B must read back as 1.
  file.dataType = 'B';
  // The two bytes differ, so a reader with the wrong byte order would give 0x3412.
  file.suiteLinkWord = 0x1234;
  std::vector<std::uint8_t> bytes = testkit::WriteSuiteLinkCas(file).bytes;
  // The data date as DD 07 0C 1F: 2013 little-endian, December, the 31st.
  ASSERT_EQ(std::vector<std::uint8_t>(bytes.begin() + 8, bytes.begin() + 12),
            (std::vector<std::uint8_t>{0xDD, 0x07, 0x0C, 0x1F}));
  const testkit::TempDir dir;
  const auto stream = sofltest::StreamOver(dir, bytes);
  const auto value = SL::MakeSuiteLinkFileSchema().Read(stream, false);
  // Component 0 of the value is the header and component 1 the body. This is a reference into what
  // value holds, so value has to outlive it.
  const SL::SuiteLinkHeader& header = *value->Get<0>();
  EXPECT_EQ(header.release.common.dataDate.Year(), 2013);
  EXPECT_EQ(header.release.common.dataDate.Month(), 12);
  EXPECT_EQ(header.release.common.dataDate.Day(), 31);
  EXPECT_EQ(header.release.releaseDate.Year(), 2014);
  EXPECT_EQ(header.dataType, 1);
  EXPECT_EQ(header.suiteLinkWord, 0x1234);
  EXPECT_EQ(header.secondDate.Year(), 2014);
  EXPECT_EQ(stream->TellBits(), 8u * bytes.size());  // after the whole body

  SL::SuiteLinkEngine engine;
  ASSERT_FALSE(engine.Init(suitetest::LocationOf(stream->GetPath())).IsError());
  AddressMatching::DataFiles::CDataFileDate date;
  engine.GetReleaseDate(date);
  // GetReleaseDate answers with the header's data date, 31 December 2013, and not with the 3
  // February 2014 stored as releaseDate. CDataFileDate takes day, month, year, the reverse of the
  // order used in the file description.
  EXPECT_EQ(date, (AddressMatching::DataFiles::CDataFileDate{31, 12, 2013}));
}

TEST(SuiteLinkFileTest, TableFieldsAreByteAlignedWithDeadBitsChecked) {
  testkit::SuiteLinkCas file = suitetest::SampleSuiteFile();
  file.zip4s.clear();
  file.corrections = {{100012345, 42}};
  testkit::WrittenSuiteLinkCas written = testkit::WriteSuiteLinkCas(file);
  const testkit::TempDir dir;
  // Table 1 with no ZIP+4 opens; every address then lacks suite data.
  SL::SuiteLinkEngine engine;
  const std::string path = dir.WriteFile("SuiteLink.cas", std::string(written.bytes.begin(), written.bytes.end()));
  ASSERT_FALSE(engine.Init(suitetest::LocationOf(path)).IsError());
  SL::SuiteLinkResult result;
  ErrorHandling::CGenericError error;
  engine.ProcessRecord(error, "SMITH", testkit::SuiteAnswer("10001", "2345", "500"), result);
  EXPECT_EQ(result.code, 2);

  // The correction's ZIP+4 in 4 bytes and add-on in 2, the two high bits of
  // each first byte dead.
  const std::size_t element = written.regions[2] + 4;
  // 100012345 is 0x05F61139 and 42 is 0x002A, both stored high byte first. Checking them here
  // proves the offset, so the damage below is sure to hit the first byte of each field.
  ASSERT_EQ(std::vector<std::uint8_t>(written.bytes.begin() + element, written.bytes.begin() + element + 6),
            (std::vector<std::uint8_t>{0x05, 0xF6, 0x11, 0x39, 0x00, 0x2A}));
  for (const std::size_t at : {element, element + 4}) {
    std::vector<std::uint8_t> damaged = written.bytes;
    // 0x40 is the lower of the two dead bits. It turns 0x05 into 0x45 in the ZIP+4 and 0x00 into
    // 0x40 in the add-on, the values the messages quote.
    damaged[at] |= 0x40;
    const auto stream = sofltest::StreamOver(dir, damaged);
    // This read stands outside SoflMessage and must succeed despite the damage: an element's bits
    // are checked when At fetches it, not when the table is opened.
    const auto value = SL::MakeSuiteLinkFileSchema().Read(stream, false);
    const auto& corrections = value->Get<1>()->Get<0>();
    EXPECT_EQ(SoflMessage([&] { corrections->At(0); }),
              std::string("There are only 6 live bits in the last byte, but a dead bit is set in 0x") +
                  (at == element ? "45" : "40"));
  }
}

}  // namespace
