// Each data file of a batch set damaged in turn: missing, empty, cut early,
// cut at half, one byte short, a byte of its head or of its records changed.
// A damage the file's reader can know refuses the validation with a message
// that names the file; a damage the format gives no means to see opens, and
// the table says whether the answers are still those of the whole set.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "BatchTaskTestSupport.h"
#include "testing/corpus_lot_rdi.h"
#include "testing/geocode_cas.h"
#include "testing/sample_data_set.h"

namespace {

using ErrorHandling::CGenericError;
using USImplementation::USBatchImp;
namespace ErrorType = ErrorHandling::ErrorType;

constexpr const char* kOutputs =
    "FLD_ZIPCODE|FLD_DPC|FLD_CARRIER_ROUTE|FLD_ERRORCODE|FLD_DPV_INDICATOR|FLD_LOT_NUMBER|FLD_IS_RESIDENCE|"
    "FLD_GEOCODE_LATITUDE";

enum class Damage {
  Missing,
  Empty,
  CutAt8,
  CutAtHalf,
  OneByteShort,
  HeadByte,
  RecordByte,
  MiddleByte,
  ByteAppended,
  DoubledWithZeros,
  ZeroedRun,
};

constexpr std::size_t kLongestZeroedRun = 4096;

// The damaged bytes, or none for a missing file.
std::optional<std::string> Damaged(std::string bytes, Damage damage) {
  const auto flip = [&bytes](std::size_t at) {
    bytes[at] = static_cast<char>(bytes[at] ^ 0x55);
    return bytes;
  };
  switch (damage) {
    case Damage::Missing: return std::nullopt;
    case Damage::Empty: return std::string();
    case Damage::CutAt8: return bytes.substr(0, 8);
    case Damage::CutAtHalf: return bytes.substr(0, bytes.size() / 2);
    case Damage::OneByteShort: return bytes.substr(0, bytes.size() - 1);
    case Damage::HeadByte: return flip(5);
    case Damage::RecordByte: return flip(bytes.size() * 3 / 4);
    case Damage::MiddleByte: return flip(bytes.size() / 2);
    case Damage::ByteAppended: return bytes + 'x';
    case Damage::DoubledWithZeros: return bytes + std::string(bytes.size(), '\0');
    case Damage::ZeroedRun: {
      const std::size_t at = bytes.size() / 2;
      return bytes.replace(at, std::min(kLongestZeroedRun, bytes.size() - at), std::min(kLongestZeroedRun, bytes.size() - at), '\0');
    }
  }
  return bytes;
}

// What the set answers with the damaged file.
enum class Answers {
  Refused,    // the validation fails with the type and message of the row
  AsWhole,    // it opens and every answer is that of the whole set
  Unchecked,  // it opens; the format carries nothing that shows the damage
  Failed,     // it opens, and the records fail with the type of the row
};

struct SetRun {
  CGenericError validated;
  int updated = 0;
  std::string answers;
};

// The set with ELot.cas, the RDI filters, Geocode.cas and DSF.cas beside the
// batch's files, and its corpus addresses as records.
struct DamageSet {
  DamageSet() {
    testkit::WriteCorpusLotAndRdi(data.dir, "data", data.corpus, {"627041002"});
    data.dir.WriteFile("data/Geocode.cas", testkit::geocode::WriteGeocodeFile(testkit::geocode::FileOfRecords(
                                               testkit::SampleGeoRecords(data.corpus))));
    testkit::DpvCas dsf = testkit::BuildStreetCorpusDpv(data.corpus);
    dsf.kind = "SDSF";
    data.dir.WriteFile("data/DSF.cas", testkit::WriteDpvCas(dsf).bytes);
    for (const auto& address : data.corpus.addresses) {
      if (!records.empty()) records += '/';
      records += address.line1 + (address.line2.empty() ? "" : " " + address.line2) + "|" + address.lastLine;
    }
  }

  // A new task validated over the set with the file damaged (none: whole)
  // and run over the records; the file is whole again afterwards.
  SetRun Run(const char* file, Damage damage) {
    std::string kept;
    const std::string path = file != nullptr ? data.folder + "/" + file : std::string();
    if (file != nullptr) {
      kept = testkit::ReadFile(path);
      const std::optional<std::string> bytes = Damaged(kept, damage);
      if (bytes) {
        data.dir.WriteFile(std::string("data/") + file, *bytes);
      } else {
        std::filesystem::remove(path);
      }
    }
    SetRun run;
    {
      USBatchImp task;
      batchtest::Configure(task, "FLD_ADDRESSLINE1|FLD_LASTLINE", kOutputs,
                           static_cast<int>(data.corpus.addresses.size()));
      EXPECT_FALSE(task.SetPropertyImp(251, VokraVariant(1)).IsError());
      EXPECT_FALSE(task.SetPropertyImp(7183, VokraVariant(true)).IsError());  // DSF2 beside DPV
      run.validated = task.ValidateProperties();
      if (!run.validated.IsError()) {
        run.answers = records;
        run.updated = task.UpdateText(run.answers);
      }
    }
    if (file != nullptr) data.dir.WriteFile(std::string("data/") + file, kept);
    return run;
  }

  batchtest::BatchData data;
  std::string records;
};

struct Case {
  const char* file;
  Damage damage;
  Answers answers;
  std::int32_t type;
  const char* message;  // the refusal's message begins with it
};

constexpr std::int32_t kMissing = ErrorType::InvalidArgument;
constexpr std::int32_t kCorrupt = ErrorType::DataFileCorrupt;

const Case kCases[] = {
    {"Address.cas", Damage::Missing, Answers::Refused, kMissing, "Address.cas does not exist."},
    {"Address.cas", Damage::Empty, Answers::Refused, kCorrupt, "Address.cas: Data file ends inside a record."},
    {"Address.cas", Damage::CutAt8, Answers::Refused, kCorrupt, "Address.cas: Data file ends inside a record."},
    {"Address.cas", Damage::CutAtHalf, Answers::Refused, kCorrupt, "Address.cas has been corrupted."},
    {"Address.cas", Damage::OneByteShort, Answers::Refused, kCorrupt, "Address.cas has been corrupted."},
    {"Address.cas", Damage::HeadByte, Answers::Refused, kCorrupt, "Address.cas has incorrect file type."},
    {"Address.cas", Damage::RecordByte, Answers::AsWhole, 0, ""},
    {"DPV.cas", Damage::Missing, Answers::Refused, kMissing, "Can not find \"DPV.cas\" in the directory "},
    {"DPV.cas", Damage::Empty, Answers::Refused, kCorrupt, "DPV.cas: Invalid version number"},
    {"DPV.cas", Damage::CutAt8, Answers::Refused, kCorrupt, "DPV.cas: Invalid version number"},
    {"DPV.cas", Damage::CutAtHalf, Answers::Refused, kCorrupt, "DPV.cas has been corrupted."},
    {"DPV.cas", Damage::OneByteShort, Answers::Refused, ErrorType::UnknownValue,
     "Unknown code number encountered in DPV.cas: "},
    {"DPV.cas", Damage::HeadByte, Answers::Refused, kCorrupt, "DPV.cas: Invalid version number"},
    {"DPV.cas", Damage::RecordByte, Answers::AsWhole, 0, ""},
    {"DSF.cas", Damage::Missing, Answers::Refused, kMissing, "Can not find \"DSF.cas\" in the directory "},
    {"DSF.cas", Damage::Empty, Answers::Refused, kCorrupt, "DSF.cas: Invalid version number"},
    {"DSF.cas", Damage::CutAt8, Answers::Refused, kCorrupt, "DSF.cas: Invalid version number"},
    {"DSF.cas", Damage::CutAtHalf, Answers::Refused, kCorrupt, "DSF.cas has been corrupted."},
    // The reader's text names DPV.cas for either file; the lead names the one refused.
    {"DSF.cas", Damage::OneByteShort, Answers::Refused, ErrorType::UnknownValue,
     "DSF.cas: Unknown code number encountered in DPV.cas: "},
    {"DSF.cas", Damage::HeadByte, Answers::Refused, kCorrupt, "DSF.cas: Invalid version number"},
    {"DSF.cas", Damage::RecordByte, Answers::AsWhole, 0, ""},
    {"LACSLink.cas", Damage::Missing, Answers::Refused, kMissing, "Can not find \"LACSLink.cas\" in the directory "},
    {"LACSLink.cas", Damage::Empty, Answers::Refused, kCorrupt, "LACSLink.cas has been corrupted."},
    {"LACSLink.cas", Damage::CutAt8, Answers::Refused, kCorrupt, "LACSLink.cas has been corrupted."},
    {"LACSLink.cas", Damage::CutAtHalf, Answers::Refused, kCorrupt, "LACSLink.cas has been corrupted."},
    {"LACSLink.cas", Damage::OneByteShort, Answers::Refused, kCorrupt, "LACSLink.cas has been corrupted."},
    {"LACSLink.cas", Damage::HeadByte, Answers::Refused, kCorrupt, "LACSLink.cas can not be read."},
    {"LACSLink.cas", Damage::RecordByte, Answers::AsWhole, 0, ""},
    {"SuiteLink.cas", Damage::Missing, Answers::Refused, kMissing, "Can not find \"SuiteLink.cas\" in the directory "},
    {"SuiteLink.cas", Damage::Empty, Answers::Refused, kCorrupt, "SuiteLink.cas: Unexpected EOF reading from file."},
    {"SuiteLink.cas", Damage::CutAt8, Answers::Refused, kCorrupt, "SuiteLink.cas: Unexpected EOF reading from file."},
    {"SuiteLink.cas", Damage::CutAtHalf, Answers::Refused, kCorrupt,
     "SuiteLink.cas: Concatenation table is corrupt: its components pass the end of the file."},
    {"SuiteLink.cas", Damage::OneByteShort, Answers::Refused, kCorrupt,
     "SuiteLink.cas: Concatenation table is corrupt: its components pass the end of the file."},
    {"SuiteLink.cas", Damage::HeadByte, Answers::Refused, kCorrupt, "SuiteLink.cas: File signature mismatch: "},
    {"SuiteLink.cas", Damage::RecordByte, Answers::AsWhole, 0, ""},
    // A byte flipped half way in sends a read past the end of the file.
    {"SuiteLink.cas", Damage::MiddleByte, Answers::Refused, kCorrupt, "SuiteLink.cas: Unexpected EOF reading from file."},
    // The head's length of the whole file tells a longer file (the message is the head check's own).
    {"SuiteLink.cas", Damage::ByteAppended, Answers::Refused, kCorrupt, "Data file has been corrupted."},
    {"SuiteLink.cas", Damage::DoubledWithZeros, Answers::Refused, kCorrupt, "Data file has been corrupted."},
    // The zeroed run gives a field of no bits.
    {"SuiteLink.cas", Damage::ZeroedRun, Answers::Refused, kCorrupt,
     "SuiteLink.cas: The bit width of a field must be a positive integer, not 0."},
    {"ELot.cas", Damage::Missing, Answers::Refused, kMissing, "Can not find \"ELot.cas\" in the directory "},
    {"ELot.cas", Damage::Empty, Answers::Refused, kCorrupt, "ELot.cas: Data file ends inside a record."},
    {"ELot.cas", Damage::CutAt8, Answers::Refused, kCorrupt, "ELot.cas: Data file ends inside a record."},
    {"ELot.cas", Damage::CutAtHalf, Answers::Refused, kCorrupt, "Elot.cas has been corrupted."},
    // The head's length of the whole file tells a file one byte short.
    {"ELot.cas", Damage::OneByteShort, Answers::Refused, kCorrupt, "Elot.cas has been corrupted."},
    {"ELot.cas", Damage::HeadByte, Answers::Refused, kCorrupt, "Elot.cas has incorrect file type."},
    // A route list whose codes leave their order: the records that read it fail.
    {"ELot.cas", Damage::RecordByte, Answers::Failed, ErrorType::FailedResult, ""},
    // A sequence number changed into another one of its direction.
    {"ELot.cas", Damage::MiddleByte, Answers::Unchecked, 0, ""},
    {"ELot.cas", Damage::ByteAppended, Answers::Refused, kCorrupt, "Elot.cas has been corrupted."},
    {"ELot.cas", Damage::DoubledWithZeros, Answers::Refused, kCorrupt, "Elot.cas has been corrupted."},
    // The ZIP table's entries zeroed: ZIP Code 0 is none.
    {"ELot.cas", Damage::ZeroedRun, Answers::Refused, kCorrupt, "Elot.cas has been corrupted."},
    {"RTS.hs9", Damage::Missing, Answers::Refused, kMissing, "Can not find \"RTS.hs9\" in the directory "},
    {"RTS.hs9", Damage::Empty, Answers::Refused, kCorrupt, "RTS.hs9 has been corrupted."},
    // A filter is a bare bit array: cut to a power of two it is a filter still.
    {"RTS.hs9", Damage::CutAt8, Answers::Unchecked, 0, ""},
    {"RTS.hs9", Damage::CutAtHalf, Answers::Unchecked, 0, ""},
    {"RTS.hs9", Damage::OneByteShort, Answers::Refused, kCorrupt, "RTS.hs9 has been corrupted."},
    {"RTS.hs9", Damage::HeadByte, Answers::Unchecked, 0, ""},
    {"RTS.hs9", Damage::RecordByte, Answers::Unchecked, 0, ""},
    {"RTS.hs11", Damage::Missing, Answers::Refused, ErrorType::InvalidArgument, "The file RTS.hs11 can not be located"},
    {"RTS.hs11", Damage::Empty, Answers::Refused, kCorrupt, "RTS.hs11 has been corrupted."},
    {"RTS.hs11", Damage::CutAt8, Answers::Unchecked, 0, ""},
    {"RTS.hs11", Damage::CutAtHalf, Answers::Unchecked, 0, ""},
    {"RTS.hs11", Damage::OneByteShort, Answers::Refused, kCorrupt, "RTS.hs11 has been corrupted."},
    {"RTS.hs11", Damage::HeadByte, Answers::Unchecked, 0, ""},
    {"RTS.hs11", Damage::RecordByte, Answers::Unchecked, 0, ""},
    {"Geocode.cas", Damage::Missing, Answers::Refused, kMissing, "Can not find \"Geocode.cas\" in the directory "},
    {"Geocode.cas", Damage::Empty, Answers::Refused, kCorrupt, "Geocode.cas can not be read."},
    {"Geocode.cas", Damage::CutAt8, Answers::Refused, kCorrupt, "Geocode.cas has been corrupted."},
    {"Geocode.cas", Damage::CutAtHalf, Answers::Refused, kCorrupt, "Geocode.cas has been corrupted."},
    {"Geocode.cas", Damage::OneByteShort, Answers::Refused, kCorrupt, "Geocode.cas has been corrupted."},
    {"Geocode.cas", Damage::HeadByte, Answers::Refused, kCorrupt, "Geocode.cas can not be read."},
    // Pages carry no checksum.
    {"Geocode.cas", Damage::RecordByte, Answers::Unchecked, 0, ""},
};

TEST(BatchDataDamageTest, ADamagedDataFileIsRefusedByNameOrAnswersAsTheWholeOne) {
  DamageSet set;
  ASSERT_TRUE(set.data.configured);
  const SetRun whole = set.Run(nullptr, Damage::Missing);
  ASSERT_FALSE(whole.validated.IsError()) << whole.validated.message;
  ASSERT_EQ(whole.updated, 0);
  ASSERT_NE(whole.answers.find("|A1002|0|"), std::string::npos) << whole.answers;
  for (const Case& c : kCases) {
    SCOPED_TRACE(std::string(c.file) + ", damage " + std::to_string(static_cast<int>(c.damage)));
    const SetRun run = set.Run(c.file, c.damage);
    if (c.answers == Answers::Refused) {
      EXPECT_EQ(run.validated.type, c.type) << run.validated.message;
      EXPECT_EQ(run.validated.message.rfind(c.message, 0), 0u) << run.validated.message;
      continue;
    }
    EXPECT_FALSE(run.validated.IsError()) << run.validated.message;
    if (c.answers == Answers::Failed) {
      EXPECT_EQ(run.updated, c.type);
      continue;
    }
    EXPECT_EQ(run.updated, 0);
    if (c.answers == Answers::AsWhole) {
      EXPECT_EQ(run.answers, whole.answers);
    }
  }
}

}  // namespace
