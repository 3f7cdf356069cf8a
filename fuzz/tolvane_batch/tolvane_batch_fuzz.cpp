// Arbitrary host input through the batch object of libTolvane.so, opened
// with dlopen as a host opens it, over the sample data set with every
// product on (DPV, LACSLink and SuiteLink always; eLOT, RDI and geocoding
// through their output fields; DSF2 through its property): the delimiters,
// the batch capacity, the field lists, further properties of any type and
// the block of delimited records. Nothing may crash, read outside its data,
// hang or let an exception reach the object's boundary.
//
// The input is four bytes (field delimiter, record delimiter, capacity 0-31,
// flags), the two field lists, up to five further properties and then the
// records. Flag bits: 0 recoding mode 0 (else 1); 1 the product fields are
// not added to the output list; 2 DSF2 off; 3 the lists are texts ended by
// the byte 0x00, else a count byte and two bytes per field naming an entry
// of the field catalogue; 4 the output block goes through the update again.
// A further property is two bytes choosing an accepted id, a byte choosing
// the setter (flag, character, number or text) and its value (a text ends
// at the byte 0x00). The object is made and prepared once; every input
// starts from the properties it had then.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "generalcode/RecordFieldList.h"
#include "tolvane/ITolvaneBatch.h"
#include "tolvane_fuzz_data.h"
#include "testing/fuzz_blocks.h"

namespace {

using testkit::FuzzInput;

constexpr std::size_t kBatchFuzzMaxInput = 8192;
constexpr int kBatchFuzzMaxCapacity = 32;
// The capacity is the input's own byte and no further property sets it: a
// capacity whose columns outgrow the process's memory tries the allocator
// rather than the object, which answers a failed allocation through its
// exception path.
constexpr int kBatchFuzzCapacityId = 202;
constexpr int kBatchFuzzMaxExtras = 6;
constexpr int kBatchFuzzMaxListFields = 24;
// Ids up to this one are asked whether the object accepts them.
constexpr int kBatchFuzzLastId = 7400;
// An int result of -1 is an exception caught at the object's boundary.
constexpr int kBatchFuzzCaught = -1;

constexpr std::uint8_t kBatchFuzzRecodeZero = 0x01;
constexpr std::uint8_t kBatchFuzzNoProducts = 0x02;
constexpr std::uint8_t kBatchFuzzNoDsf = 0x04;
constexpr std::uint8_t kBatchFuzzListTexts = 0x08;
constexpr std::uint8_t kBatchFuzzAgain = 0x10;

const char* const kBatchFuzzFieldNames[] = {
#define BATCH_FUZZ_FIELD_NAME(name, id) #name,
    OSTREL_RECORD_FIELDS(BATCH_FUZZ_FIELD_NAME)
#undef BATCH_FUZZ_FIELD_NAME
};
constexpr int kBatchFuzzFieldCount = static_cast<int>(sizeof kBatchFuzzFieldNames / sizeof kBatchFuzzFieldNames[0]);

// The output fields that switch on eLOT, RDI and geocoding.
const char* const kBatchFuzzProductFields[] = {"FLD_LOT_NUMBER", "FLD_IS_RESIDENCE", "FLD_GEOCODE_LATITUDE"};

int Checked(int result) {
  if (result == kBatchFuzzCaught) std::abort();
  return result;
}

std::string Take(IKvString* text) {
  if (text == nullptr) return std::string();
  std::string copy = text->GetString();
  delete text;
  return copy;
}

// The sample data set, the object made from settings over it and prepared,
// and the value of every id it accepts as it was made.
struct BatchFuzzData {
  BatchFuzzData() {
    ITolvaneSettings* settings = host.Settings("BatchFuzz");
    batch.reset(createBatch(settings));
    delete settings;
    if (!batch || batch->PrepareTask() != 0) return;
    for (int id = 0; id <= kBatchFuzzLastId; ++id) {
      IKvString* value = nullptr;
      if (batch->GetStringProperty(id, &value) == 0) ids.push_back(id);
      defaults[id] = Take(value);
    }
    ready = !ids.empty();
  }

  void Restore() {
    for (int id : touched) batch->SetStringProperty(id, defaults[id].c_str());
    touched.clear();
  }

  fuzzkit::TolvaneFuzzHost host;
  ITolvaneBatch* (*createBatch)(ITolvaneSettings*) =
      host.host.library.Function<ITolvaneBatch*(ITolvaneSettings*)>("CreateTolvaneBatch");
  std::unique_ptr<ITolvaneBatch> batch;
  std::vector<int> ids;
  std::map<int, std::string> defaults;
  std::vector<int> touched;
  bool ready = false;
};

BatchFuzzData& BatchFuzz() {
  static BatchFuzzData data;
  return data;
}

int BatchFuzzIndex(FuzzInput& in, int count) { return (in.Unsigned() * 256 + in.Unsigned()) % count; }

std::string BatchFuzzList(FuzzInput& in, bool asText, char delimiter) {
  if (asText) return in.Text('\0');
  const int count = in.Unsigned() % kBatchFuzzMaxListFields;
  std::string list;
  for (int i = 0; i < count; ++i) {
    if (i > 0) list += delimiter;
    list += kBatchFuzzFieldNames[BatchFuzzIndex(in, kBatchFuzzFieldCount)];
  }
  return list;
}

void BatchFuzzExtra(BatchFuzzData& fuzz, FuzzInput& in) {
  const int id = fuzz.ids[static_cast<std::size_t>(BatchFuzzIndex(in, static_cast<int>(fuzz.ids.size())))];
  if (id == kBatchFuzzCapacityId) return;
  ITolvaneBatch& batch = *fuzz.batch;
  fuzz.touched.push_back(id);
  switch (in.Unsigned() % 4) {
    case 0: Checked(batch.SetBoolProperty(id, in.Flag())); break;
    case 1: Checked(batch.SetCharProperty(id, static_cast<char>(in.Unsigned()))); break;
    case 2: Checked(batch.SetIntProperty(id, in.Int())); break;
    default: Checked(batch.SetStringProperty(id, in.Text('\0').c_str())); break;
  }
}

// Reads of the object: the ids the input sets and the statistics through
// every getter, and the date. A value that its getter's type cannot hold
// (a number above 255 read as a character) is refused with -1, as a failed
// conversion, so only the text getter's result is checked.
void BatchFuzzReadBack(BatchFuzzData& fuzz) {
  ITolvaneBatch& batch = *fuzz.batch;
  for (int id : {175, 176, 200, 201, 202, 210, 251, 258, 270, 271, 1710, 7183, 7225}) {
    bool flag = false;
    char letter = 0;
    int number = 0;
    IKvString* text = nullptr;
    (void)batch.GetBoolProperty(id, &flag);
    (void)batch.GetCharProperty(id, &letter);
    (void)batch.GetIntProperty(id, &number);
    Checked(batch.GetStringProperty(id, &text));
    Take(text);
  }
  IKvString* date = nullptr;
  Checked(batch.GetDataFileDate(&date));
  Take(date);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 4 || size > kBatchFuzzMaxInput) return 0;
  BatchFuzzData& fuzz = BatchFuzz();
  if (!fuzz.ready) std::abort();
  fuzz.Restore();
  ITolvaneBatch& batch = *fuzz.batch;
  FuzzInput in(data, size);
  const char fieldDelimiter = static_cast<char>(in.Unsigned());
  const char recordDelimiter = static_cast<char>(in.Unsigned());
  const int capacity = in.Unsigned() % kBatchFuzzMaxCapacity;
  const std::uint8_t flags = in.Unsigned();
  const bool listTexts = (flags & kBatchFuzzListTexts) != 0;
  const std::string inputs = BatchFuzzList(in, listTexts, fieldDelimiter);
  std::string outputs = BatchFuzzList(in, listTexts, fieldDelimiter);
  if ((flags & kBatchFuzzNoProducts) == 0) {
    for (const char* field : kBatchFuzzProductFields) outputs += fieldDelimiter + std::string(field);
  }
  fuzz.touched.insert(fuzz.touched.end(), {175, 176, 200, 201, 202, 251, 7183});
  Checked(batch.SetCharProperty(175, fieldDelimiter));
  Checked(batch.SetCharProperty(176, recordDelimiter));
  Checked(batch.SetIntProperty(kBatchFuzzCapacityId, capacity));
  Checked(batch.SetStringProperty(200, inputs.c_str()));
  Checked(batch.SetStringProperty(201, outputs.c_str()));
  Checked(batch.SetIntProperty(251, (flags & kBatchFuzzRecodeZero) != 0 ? 0 : 1));
  Checked(batch.SetBoolProperty(7183, (flags & kBatchFuzzNoDsf) == 0));
  const int extras = in.Unsigned() % kBatchFuzzMaxExtras;
  for (int i = 0; i < extras; ++i) BatchFuzzExtra(fuzz, in);
  const std::string records = in.Rest();
  if (Checked(batch.ValidateProperties()) == 0) {
    IKvString* out = nullptr;
    if (Checked(batch.Update(records.c_str(), &out)) == 0 && (flags & kBatchFuzzAgain) != 0 && out != nullptr) {
      const std::string first = out->GetString();
      Checked(batch.Update(first.c_str(), &out));
    }
    Take(out);
  }
  BatchFuzzReadBack(fuzz);
  return 0;
}
