/*
 * Serves suite lookups from one loaded file, whose tables, dates and path live together in an
 * Implementation object. The public methods forward to that object, and unloading or switching
 * files swaps in a fresh one. Init has to succeed before lookups can work: it reads the file
 * through the SOFL schemas, turns a SOFLException into a returned error, and marks the state
 * initialised last.
 */
#include "suitelink/SuiteLinkEngine.h"

#include "SuiteLinkEngineState.h"
#include "errorhandling/ResultCodes.h"
#include "filehandling/SOFLException.h"
#include "platform/path.h"
#include "platform/text.h"

namespace Ostrel::SuiteLinkLib {

namespace {

using ErrorHandling::CGenericError;

// Texts of a record field up to the first NUL.
std::string EngineRecordText(const std::vector<char>& field) {
  std::string text(field.begin(), field.end());
  // A field filled to its full width has no NUL, as with a four-character designator, and is then
  // taken whole.
  const std::size_t nul = text.find('\0');
  return nul == std::string::npos ? text : text.substr(0, nul);
}

}  // namespace

SuiteLinkResult SuiteLinkResult::FromRecord(const SuiteRecord& record) {
  SuiteLinkResult result;
  result.designator = EngineRecordText(*std::get<1>(record));
  result.number = EngineRecordText(*std::get<2>(record));
  // Compared after the cut at the NUL, since the raw fields differ in width (4 and 8 characters).
  if (result.number == result.designator) result.number.clear();
  result.code = 1;
  return result;
}

SuiteLinkEngine::SuiteLinkEngine() : engine_(std::make_shared<Implementation>()) {}

SuiteLinkEngine::~SuiteLinkEngine() = default;

CGenericError SuiteLinkEngine::Init(CGenericError& error, const ::FileHandling::CFileLocation& location) {
  const std::string path = platform::WideToNarrow(location.GetFullPath());
  // A loaded Implementation ignores further Init calls, so another file needs a fresh object.
  // SameFile is asked only when the path texts differ, which lets two spellings of one path keep
  // the loaded state.
  if (engine_->initialised && engine_->path != path && !platform::SameFile(engine_->path, path)) engine_ = std::make_shared<Implementation>();
  return engine_->Init(error, path);
}

CGenericError SuiteLinkEngine::Init(const ::FileHandling::CFileLocation& location) {
  CGenericError error;
  return Init(error, location);
}

bool SuiteLinkEngine::IsInitialized() const { return engine_->initialised; }

void SuiteLinkEngine::GetDataDate(AddressMatching::DataFiles::CDataFileDate& date) const {
  date.day = engine_->day;
  date.month = engine_->month;
  date.year = engine_->year;
}

void SuiteLinkEngine::GetReleaseDate(AddressMatching::DataFiles::CDataFileDate& date) const { GetDataDate(date); }

CGenericError SuiteLinkEngine::ProcessRecord(CGenericError& error, const std::string& firm,
                                             const AddressMatching::MatchingLogic::CMatchingOutput& answer,
                                             SuiteLinkResult& result) {
  return engine_->ProcessRecord(error, firm, answer, result);
}

CGenericError SuiteLinkEngine::Lookup(const std::string& name,
                                      const AddressMatching::MatchingLogic::CMatchingOutput& output,
                                      AddressMatching::MatchingLogic::CSuiteLinkResult& result) {
  // Seeded with the caller's values, because a call before Init leaves the result unchanged and
  // the copy back below must then restore what was there.
  SuiteLinkResult suite{result.designator, result.number, result.status};
  CGenericError error;
  ProcessRecord(error, name, output, suite);
  result.designator = suite.designator;
  result.number = suite.number;
  result.status = suite.code;
  return error;
}

std::unique_ptr<AddressMatching::MatchingLogic::ISuiteLinkEngine> MakeSuiteLinkEngine() {
  return std::make_unique<SuiteLinkEngine>();
}

// A new object rather than a null pointer: the other methods dereference engine_ without a check.
void SuiteLinkEngine::Unload() { engine_ = std::make_shared<Implementation>(); }

std::string SuiteLinkEngine::ReturnCodeText(std::int32_t code) {
  if (code == 0) return " ";
  return code == 1 ? "A" : "00";
}

// Loaded state is kept whatever file is named here; SuiteLinkEngine::Init compares the paths
// beforehand.
CGenericError SuiteLinkEngine::Implementation::Init(CGenericError& error, const std::string& file) {
  if (initialised) {
    error = CGenericError::NoError();
    return error;
  }
  // Load appends to the word tables, so without this clearing a retry after a failed attempt could
  // hold entries twice.
  day = month = year = 0;
  noiseWords.clear();
  substitutions.clear();
  recordLists.clear();
  try {
    Load(file);
  } catch (const FileHandling::SOFL::SOFLException& e) {
    // Lets go of the tables read before the failure. The initialised flag is still false, so a
    // later Init tries the file again.
    zip4s.reset();
    corrections.reset();
    recordLists.clear();
    error = CGenericError::CGenericErrorWithStringAndCode(ErrorHandling::ErrorType::DataFileCorrupt, e.what(),
                                                          ErrorHandling::ResultCode::DatafileCorrupt);
    return error;
  }
  // Set only after Load has returned, so the path held against a new one is that of a file read to
  // its end.
  path = file;
  initialised = true;
  error = CGenericError::NoError();
  return error;
}

void SuiteLinkEngine::Implementation::Load(const std::string& file) {
  constexpr std::int32_t kSuiteLinkWindow = 8192;
  const auto stream = std::make_shared<SOFL::BitInputStream>(file, kSuiteLinkWindow);
  const SuiteLinkFileSchema::Value value = MakeSuiteLinkFileSchema().Read(stream, false);
  const FileSchemas::PackedDate date = value->Get<0>()->release.common.dataDate;
  day = date.Day();
  month = date.Month();
  year = date.Year();
  const auto& body = value->Get<1>();
  corrections = body->Get<0>();
  const auto& map = body->Get<4>();
  // Walks the map by position: an entry pairs a ZIP prefix with the offset that fetches its record
  // list. Should a prefix occur twice, the later list replaces the earlier.
  for (std::uint32_t i = 0; i < map->Size(); ++i) {
    const auto [offset, key] = map->Entry(i);
    recordLists[key] = map->ValueAt(offset);
  }
  zip4s = body->Get<1>();
  const auto text = [](const ByteStringSchema::Value& bytes) {
    std::string word;
    // Takes every byte of the string; unlike record fields, these carry a length and are not cut
    // at a NUL.
    for (auto it = bytes->begin(); it != bytes->end(); ++it) word += *it;
    return word;
  };
  const auto& words = body->Get<2>();
  for (auto it = words->begin(); it != words->end(); ++it) noiseWords.push_back(text(*it));
  std::sort(noiseWords.begin(), noiseWords.end());
  const auto& pairs = body->Get<3>();
  for (auto it = pairs->begin(); it != pairs->end(); ++it) {
    substitutions.emplace_back(text(std::get<0>(*it)), text(std::get<1>(*it)));
  }
  // Compares the words alone, and being stable keeps pairs with the same word in file order.
  std::stable_sort(substitutions.begin(), substitutions.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
}

}  // namespace Ostrel::SuiteLinkLib
