// Host input through the delimited records and the batch task over the
// street corpus with its DPV data: delimiters, the batch capacity, the field
// lists and the record text. The record set parses and formats the text on
// its own, then the task validates the lists and runs the text through its
// update. Nothing may crash, read outside its data or raise out of the task;
// a formatted output never holds a delimiter inside a value.
//
// The input is four bytes (field delimiter, record delimiter, capacity 0-15,
// flags) and then three parts separated by the byte 0x00: input list,
// output list, record text. Flag bits: 0 recoding mode 0 (else 1); 1 the
// record set alone.

#include <cstddef>
#include <cstdint>
#include <string>

#include "generalcode/ConfigurationBuilder.h"
#include "testing/address_cas.h"
#include "testing/address_cas_phonetic.h"
#include "testing/dpv_cas.h"
#include "testing/environment.h"
#include "testing/sample_data_set.h"
#include "testing/street_corpus.h"
#include "testing/suitelink_cas.h"
#include "testing/tempdir.h"
#include "usbatch/DelimRecord.h"
#include "usbatch/USBatchImp.h"

namespace {

constexpr std::size_t kDelimFuzzMaxInput = 8192;

struct DelimFuzzData {
  DelimFuzzData() : corpus(testkit::BuildStreetCorpus(0)) {
    testkit::UseEnginePhoneticKeys(corpus.cas);
    const std::string folder = dir.MakeDir("data");
    dir.WriteFile("data/Address.cas", testkit::WriteAddressCas(corpus.cas).bytes);
    dir.WriteFile("data/DPV.cas", testkit::WriteDpvCas(testkit::BuildStreetCorpusDpv(corpus)).bytes);
    // A batch always opens SuiteLink.cas.
    dir.WriteFile("data/SuiteLink.cas", testkit::WriteSuiteLinkCas(testkit::SampleSuiteLinkCas()).bytes);
    // A batch always opens LACSLink.cas.
    dir.WriteFile("data/LACSLink.cas", testkit::SampleLacsLinkCas(corpus));
    prepared = Configuration::ConfigurationBuilder(folder, '\t', "FATAL", true, "DelimitedFuzz") &&
               task.PrepareTaskCode() == 0;
  }
  testkit::IsolatedSystem system;
  testkit::TempDir dir;
  testkit::StreetCorpus corpus;
  USImplementation::USBatchImp task;
  bool prepared = false;
};

DelimFuzzData& DelimFuzz() {
  static DelimFuzzData data;
  return data;
}

// The next part up to a zero byte (or the end).
std::string DelimFuzzPart(const std::string& text, std::size_t& at) {
  const std::size_t end = text.find('\0', at);
  std::string part = text.substr(at, end == std::string::npos ? std::string::npos : end - at);
  at = end == std::string::npos ? text.size() : end + 1;
  return part;
}

void DelimFuzzRecordSet(char fieldDelimiter, char recordDelimiter, int capacity, const std::string& inputs,
                        const std::string& outputs, const std::string& text) {
  USImplementation::CVokraDelimRecord record;
  record.SetFieldDelimiter(fieldDelimiter);
  record.SetRecordDelimiter(recordDelimiter);
  record.SetBatchCapacity(capacity);
  record.SetInputFieldList(inputs.c_str());
  record.SetOutputFieldList(outputs.c_str());
  platform::CString message;
  const int records = record.ParseInput(text, &message);
  for (int slot = 0; slot < records; ++slot) {
    record.InitOutputFromInput(slot);
    record.CopyOrigFields(slot);
    record.ComposeLastLine(slot);
    record.ComposeBarcodeDigits(slot);
  }
  std::string out;
  if (record.FormatOutput(out, &message) && records > 0 && record.GetOutputCount() > 0) {
    // Every record has the output count of values.
    std::size_t delimiters = 0;
    for (char c : out) delimiters += c == fieldDelimiter || c == recordDelimiter ? 1 : 0;
    const std::size_t expected = static_cast<std::size_t>(records * record.GetOutputCount() - 1);
    if (fieldDelimiter != recordDelimiter && delimiters != expected) __builtin_trap();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 4 || size > kDelimFuzzMaxInput) return 0;
  const char fieldDelimiter = static_cast<char>(data[0]);
  const char recordDelimiter = static_cast<char>(data[1]);
  const int capacity = data[2] & 0x0F;
  const std::uint8_t flags = data[3];
  const std::string rest(reinterpret_cast<const char*>(data + 4), size - 4);
  std::size_t at = 0;
  const std::string inputs = DelimFuzzPart(rest, at);
  const std::string outputs = DelimFuzzPart(rest, at);
  const std::string text = rest.substr(at);
  DelimFuzzRecordSet(fieldDelimiter, recordDelimiter, capacity, inputs, outputs, text);
  if ((flags & 0x02) != 0) return 0;

  DelimFuzzData& fuzz = DelimFuzz();
  if (!fuzz.prepared) return 0;
  USImplementation::USBatchImp& task = fuzz.task;
  task.SetPropertyImp(175, VokraVariant(fieldDelimiter));
  task.SetPropertyImp(176, VokraVariant(recordDelimiter));
  task.SetPropertyImp(202, VokraVariant(static_cast<std::int32_t>(capacity)));
  task.SetPropertyImp(200, VokraVariant(inputs));
  task.SetPropertyImp(201, VokraVariant(outputs));
  task.SetPropertyImp(251, VokraVariant(static_cast<std::int32_t>((flags & 0x01) != 0 ? 0 : 1)));
  if (task.ValidateProperties().IsError()) return 0;
  std::string records = text;
  task.UpdateText(records);
  return 0;
}
