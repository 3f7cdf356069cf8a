// Arbitrary host calls through the single-address object of libTolvane.so,
// opened with dlopen as a host opens it, over the sample data set with every
// product switched on (eLOT, RDI, DPV, DSF2, LACSLink, SuiteLink, geocoding):
// field setters and the field-id setter with arbitrary texts, preferences
// with arbitrary numbers, checks, candidate searches and every getter in any
// order. Nothing may crash, read outside its data, hang or let an exception
// reach the object's boundary.
//
// The input is a list of calls. Each call is one byte: its value modulo the
// number of positions of the interface picks the operation; a text argument
// is read up to the byte 0x1D (or the end), a number from two or three bytes
// (see FuzzInput::Int), a flag from one byte. At most kSingleFuzzMaxCalls
// calls run, kSingleFuzzMaxChecks of them checks or searches; then every
// result is read back. Every input starts from cleared fields and the
// preferences the object had when it was made. The object is made and
// prepared once; what would reopen or close its data (PrepareTask,
// CloseDatafiles and switching a product) is left out.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "tolvane/ITolvaneSingle.h"
#include "tolvane_fuzz_data.h"
#include "testing/fuzz_blocks.h"

namespace {

using testkit::FuzzInput;

constexpr std::size_t kSingleFuzzMaxInput = 4096;
constexpr int kSingleFuzzMaxCalls = 48;
constexpr int kSingleFuzzMaxChecks = 4;
constexpr int kSingleFuzzPositions = 236;
constexpr char kSingleFuzzSeparator = '\x1D';
// An int result of -1 is an exception caught at the object's boundary.
constexpr int kSingleFuzzCaught = -1;

int Checked(int result) {
  if (result == kSingleFuzzCaught) std::abort();
  return result;
}

void Release(IKvString* text) {
  if (text != nullptr && text->GetString() == nullptr) std::abort();
  delete text;
}

// One runner per form of the interface's table.
struct SingleFuzzCall {
  ITolvaneSingle& s;
  FuzzInput& in;

  void Run(int (ITolvaneSingle::*op)(IKvString**)) {  // DATE, TEXT_OR_ERROR
    IKvString* value = nullptr;
    Checked((s.*op)(&value));
    Release(value);
  }
  void Run(int (ITolvaneSingle::*op)(int*)) {
    int value = 7;
    Checked((s.*op)(&value));
  }
  void Run(int (ITolvaneSingle::*op)(int)) { Checked((s.*op)(in.Int())); }  // PREF, SWITCH_INT, reserved
  void Run(int (ITolvaneSingle::*op)(bool)) { Checked((s.*op)(in.Flag())); }  // PREF_FLAG, SWITCH
  void Run(int (ITolvaneSingle::*op)(const char*)) { Checked((s.*op)(in.Text(kSingleFuzzSeparator).c_str())); }
  void Run(int (ITolvaneSingle::*op)()) { Checked((s.*op)()); }
  void Run(bool (ITolvaneSingle::*op)()) { (void)(s.*op)(); }
  void Run(void (ITolvaneSingle::*op)(IKvString**)) {
    IKvString* value = nullptr;
    (s.*op)(&value);
    Release(value);
  }
  void Run(void (ITolvaneSingle::*op)(const char*)) { (s.*op)(in.Text(kSingleFuzzSeparator).c_str()); }
  void Run(void (ITolvaneSingle::*op)(bool*)) {
    bool value = false;
    (s.*op)(&value);
  }
  void Run(void (ITolvaneSingle::*op)(char*)) {
    char value = 0;
    (s.*op)(&value);
  }
  void Run(void (ITolvaneSingle::*op)(int*)) {
    int value = 0;
    (s.*op)(&value);
  }
  void Run(void (ITolvaneSingle::*op)(bool)) { (s.*op)(in.Flag()); }
  void Run(void (ITolvaneSingle::*op)(int)) { (s.*op)(in.Int()); }
  void Run(void (ITolvaneSingle::*op)(bool, IKvString**)) {
    IKvString* value = nullptr;
    (s.*op)(in.Flag(), &value);
    Release(value);
  }
  void Run(void (ITolvaneSingle::*op)(int, bool, bool, IKvString**)) {
    const int code = in.Int();
    const std::uint8_t flags = in.Unsigned();
    IKvString* value = nullptr;
    (s.*op)(code, (flags & 1) != 0, (flags & 2) != 0, &value);
    Release(value);
  }
  void Run(void (ITolvaneSingle::*op)(bool, IKvString**, IKvString**, IKvString**)) {
    IKvString* lines[3] = {nullptr, nullptr, nullptr};
    (s.*op)(in.Flag(), &lines[0], &lines[1], &lines[2]);
    for (IKvString* line : lines) Release(line);
  }
  void Run(IKvString* (ITolvaneSingle::*op)(int)) { Release((s.*op)(in.Int())); }
  void Run(void (ITolvaneSingle::*op)(int, const char*)) {
    const int id = in.Int();
    (s.*op)(id, in.Text(kSingleFuzzSeparator).c_str());
  }
  void Run(IKvString* (ITolvaneSingle::*op)()) { Release((s.*op)()); }
};

// What would reopen, close or move the data, or switch a product.
bool SingleFuzzLeftOut(int position) {
  switch (position) {
    case 3: case 4: case 12: case 44: case 46: case 127: case 209: case 213: case 216:
      return true;
    default:
      return false;
  }
}

bool SingleFuzzIsCheck(int position) { return position == 19 || position == 69 || position == 73 || position == 74; }

void SingleFuzzRun(ITolvaneSingle& single, FuzzInput& in, int position) {
  SingleFuzzCall call{single, in};
  switch (position) {
#define SINGLE_FUZZ_CASE(pos, form, name) \
  case pos:                               \
    call.Run(&ITolvaneSingle::name);      \
    break;
    TOLVANE_SINGLE_OPERATIONS(SINGLE_FUZZ_CASE)
#undef SINGLE_FUZZ_CASE
    default:
      break;
  }
}

// Every operation that only reads, with its outputs given.
void SingleFuzzReadAll(ITolvaneSingle& single) {
  FuzzInput none(nullptr, 0);
  for (int position = 1; position < kSingleFuzzPositions; ++position) {
    SingleFuzzCall call{single, none};
    switch (position) {
#define SINGLE_FUZZ_READ(pos, form, name) SINGLE_FUZZ_READ_##form(pos, name)
#define SINGLE_FUZZ_READ_ONE(pos, name) \
  case pos:                             \
    call.Run(&ITolvaneSingle::name);    \
    break;
#define SINGLE_FUZZ_READ_DATE SINGLE_FUZZ_READ_ONE
#define SINGLE_FUZZ_READ_TEXT SINGLE_FUZZ_READ_ONE
#define SINGLE_FUZZ_READ_TEXT_OR_ERROR SINGLE_FUZZ_READ_ONE
#define SINGLE_FUZZ_READ_FLAG SINGLE_FUZZ_READ_ONE
#define SINGLE_FUZZ_READ_CHAR SINGLE_FUZZ_READ_ONE
#define SINGLE_FUZZ_READ_INT SINGLE_FUZZ_READ_ONE
#define SINGLE_FUZZ_READ_IS SINGLE_FUZZ_READ_ONE
#define SINGLE_FUZZ_READ_NEW_TEXT SINGLE_FUZZ_READ_ONE
#define SINGLE_FUZZ_READ_RESULT_TEXT SINGLE_FUZZ_READ_ONE
#define SINGLE_FUZZ_READ_ADDRESS_LINES SINGLE_FUZZ_READ_ONE
#define SINGLE_FUZZ_READ_RESERVED_INT_OUT SINGLE_FUZZ_READ_ONE
#define SINGLE_FUZZ_READ_RESERVED_INT_IN(pos, name)
#define SINGLE_FUZZ_READ_RESERVED_TEXT_IN(pos, name)
#define SINGLE_FUZZ_READ_OPERATION(pos, name)
#define SINGLE_FUZZ_READ_SET_TEXT(pos, name)
#define SINGLE_FUZZ_READ_SET_FLAG(pos, name)
#define SINGLE_FUZZ_READ_SET_INT(pos, name)
#define SINGLE_FUZZ_READ_PREF(pos, name)
#define SINGLE_FUZZ_READ_PREF_FLAG(pos, name)
#define SINGLE_FUZZ_READ_SWITCH(pos, name)
#define SINGLE_FUZZ_READ_SWITCH_INT(pos, name)
#define SINGLE_FUZZ_READ_CODE_TEXT(pos, name)
#define SINGLE_FUZZ_READ_FIELD_VALUE(pos, name)
#define SINGLE_FUZZ_READ_SET_FIELD_VALUE(pos, name)
      TOLVANE_SINGLE_OPERATIONS(SINGLE_FUZZ_READ)
      default:
        break;
    }
  }
  for (int field = -1; field < 200; ++field) Release(single.GetFieldValue(field));
}

// The preferences a host can set, each kept as the object had it when made.
#define SINGLE_FUZZ_PREFERENCES(X)                                                                              \
  X(DPVFailurePref) X(NoPrompt) X(AddressInputPreference) X(PrimaryAddressOutput) X(UnitOutput) X(PmbOutput)    \
  X(FirmOutput) X(PredirectionalFormat) X(SuffixFormat) X(PostdirectionalFormat) X(UnitDesignatorFormat)        \
  X(CityFormat) X(AbbreviateAddressLine) X(Casing) X(KeepAliasAddress) X(KeepNonMailingCity) X(ForceZip4City)   \
  X(KeepExtraPrimaryData) X(UpdateUncorrectedCityStZip) X(RuralRouteFormat) X(HighwayContractFormat)            \
  X(PoBoxFormat) X(UpdateCaseBusiness) X(RebuildAddressWithSuiteLinkInformation)                                \
  X(StandardizeAddressLinesWithinVanityAddressBlock) X(StandardizeCityStateWithinVanityAddressBlock)            \
  X(UpdateVanity5DigitZip) X(UpdateVanityPlus4Zip) X(CombineSecondaryAndPrimaryLinesWithinVanityAddressBlock)   \
  X(CombineLastLineInformationWithinVanityAddressBlock) X(StandardizeUncertifiedAddress)                        \
  X(PreserveDualAddressOrder) X(VanityBlockLineJustification) X(ReturnInputAddressOnUnconfirmedDPV)             \
  X(AddressSuggestionListEnabled) X(OutputPoundSignSecondariesAsSecondaryInfo) X(MatchingLogicLevel)            \
  X(ForceAddressLine1AsPrimaryOutput) X(CertifyFlag)

template <typename T, typename R>
std::function<void(ITolvaneSingle&)> SingleFuzzKeep(ITolvaneSingle& single, void (ITolvaneSingle::*get)(T*),
                                                    R (ITolvaneSingle::*set)(T)) {
  T value{};
  (single.*get)(&value);
  return [value, set](ITolvaneSingle& s) { (void)(s.*set)(value); };
}

// The sample data set, the object made from settings over it and prepared
// with every product switched on, and its preferences as made.
struct SingleFuzzData {
  SingleFuzzData() {
    ITolvaneSettings* settings = host.Settings("SingleFuzz");
    single.reset(host.host.createSingle(settings));
    delete settings;
    if (!single || single->PrepareTask() != 0) return;
    for (int (ITolvaneSingle::*on)(bool) :
         {&ITolvaneSingle::SetAssignLOT, &ITolvaneSingle::SetAssignRDI, &ITolvaneSingle::SetUseDPV,
          &ITolvaneSingle::SetUseDSF, &ITolvaneSingle::SetUseLACSLink, &ITolvaneSingle::SetUseSuiteLink,
          &ITolvaneSingle::SetUseGeocode}) {
      if ((single.get()->*on)(true) != 0) return;
    }
#define SINGLE_FUZZ_KEEP(name) \
  defaults.push_back(SingleFuzzKeep(*single, &ITolvaneSingle::Get##name, &ITolvaneSingle::Set##name));
    SINGLE_FUZZ_PREFERENCES(SINGLE_FUZZ_KEEP)
#undef SINGLE_FUZZ_KEEP
    ready = true;
  }

  void Restore() {
    single->ClearFields();
    single->SetCandidateMatchFlag(true);
    for (const auto& keep : defaults) keep(*single);
  }

  fuzzkit::TolvaneFuzzHost host;
  std::unique_ptr<ITolvaneSingle> single;
  std::vector<std::function<void(ITolvaneSingle&)>> defaults;
  bool ready = false;
};

SingleFuzzData& SingleFuzz() {
  static SingleFuzzData data;
  return data;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size > kSingleFuzzMaxInput) return 0;
  SingleFuzzData& fuzz = SingleFuzz();
  if (!fuzz.ready) std::abort();
  fuzz.Restore();
  ITolvaneSingle& single = *fuzz.single;
  FuzzInput in(data, size);
  int checks = 0;
  for (int calls = 0; calls < kSingleFuzzMaxCalls && !in.Done(); ++calls) {
    const int position = 1 + in.Unsigned() % (kSingleFuzzPositions - 1);
    if (SingleFuzzLeftOut(position)) continue;
    if (SingleFuzzIsCheck(position) && ++checks > kSingleFuzzMaxChecks) continue;
    SingleFuzzRun(single, in, position);
  }
  SingleFuzzReadAll(single);
  return 0;
}
