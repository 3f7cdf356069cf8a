#include "batch_mode.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "data_products.h"
#include "field_names.h"
#include "tolvane/ITolvaneBatch.h"

namespace {

constexpr std::size_t kProgressEvery = 10000;
constexpr int kFieldDelimiterProperty = 175;
constexpr int kRecordDelimiterProperty = 176;
constexpr int kInputFieldsProperty = 200;
constexpr int kOutputFieldsProperty = 201;
constexpr int kCapacityProperty = 202;
constexpr int kCertifyFlag = 251;
constexpr const char* kResultCodeField = "FLD_ERRORCODE";

// The records of the text; with the line feed as delimiter a carriage
// return that ends a record is dropped.
std::vector<std::string> SplitRecords(const std::string& text, char delimiter) {
  std::vector<std::string> records;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find(delimiter, start);
    if (end == std::string::npos) end = text.size();
    records.push_back(text.substr(start, end - start));
    if (delimiter == '\n' && !records.back().empty() && records.back().back() == '\r') records.back().pop_back();
    start = end + 1;
  }
  return records;
}

std::string JoinRecords(const std::vector<std::string>& records, std::size_t first, std::size_t last, char delimiter) {
  std::string block;
  for (std::size_t i = first; i < last; ++i) {
    if (i > first) block += delimiter;
    block += records[i];
  }
  return block;
}

// The field list with the chosen delimiter between the names.
std::string FieldList(const std::string& names, char delimiter) {
  std::string list = names;
  std::replace(list.begin(), list.end(), ',', delimiter);
  return list;
}

// The output fields the engine is asked for: the host's, with the result
// code at the end when the host did not ask for it (it is then counted and
// dropped from the records written).
struct EngineOutputs {
  std::string fields;
  std::size_t resultIndex = 0;
  bool resultAdded = false;
};

EngineOutputs EngineOutputsOf(const std::string& outputFields) {
  EngineOutputs engine;
  const std::vector<std::string> names = FieldNamesOf(outputFields);
  const auto found = std::find(names.begin(), names.end(), kResultCodeField);
  engine.fields = outputFields;
  engine.resultIndex = static_cast<std::size_t>(found - names.begin());
  if (found == names.end()) {
    engine.fields += std::string(",") + kResultCodeField;
    engine.resultAdded = true;
  }
  return engine;
}

// Writes the output records of the engine, counting them by result code.
class OutputRecords {
 public:
  OutputRecords(std::ostream& out, const BatchOptions& options, EngineOutputs engine)
      : out_(out), options_(options), engine_(std::move(engine)) {}

  // The records of one output text.
  void Write(const std::string& text) {
    for (std::string record : SplitRecords(text, options_.recordDelimiter)) {
      ++byResult_[FieldAt(record, engine_.resultIndex)];
      if (engine_.resultAdded) record.erase(std::min(record.size(), record.rfind(options_.fieldDelimiter)));
      out_ << record << options_.recordDelimiter;
      ++written_;
    }
  }

  std::size_t Written() const { return written_; }

  // "0: 990, 412: 10", in the order of the codes; "none" before a record.
  std::string ByResult() const {
    std::string text;
    for (const auto& [code, count] : byResult_) {
      text += (text.empty() ? "" : ", ") + code + ": " + std::to_string(count);
    }
    return text.empty() ? "none" : text;
  }

 private:
  // Numbers first by length, so that they count in numeric order.
  struct NumericOrder {
    bool operator()(const std::string& a, const std::string& b) const {
      return a.size() != b.size() ? a.size() < b.size() : a < b;
    }
  };

  // Field index of the record ("" when it has fewer fields).
  std::string FieldAt(const std::string& record, std::size_t index) const {
    std::size_t start = 0;
    for (std::size_t k = 0; k < index; ++k) {
      start = record.find(options_.fieldDelimiter, start);
      if (start == std::string::npos) return std::string();
      ++start;
    }
    return record.substr(start, record.find(options_.fieldDelimiter, start) - start);
  }

  std::ostream& out_;
  const BatchOptions& options_;
  EngineOutputs engine_;
  std::map<std::string, std::size_t, NumericOrder> byResult_;
  std::size_t written_ = 0;
};

// Update's result and, on 0, its text.
int UpdateBlock(ITolvaneBatch& batch, const std::string& block, std::string& output) {
  IKvString* text = nullptr;
  const int result = batch.Update(block.c_str(), &text);
  if (text != nullptr) output = TakeText(text);
  return result;
}

std::size_t CountFields(const std::string& text, char delimiter) {
  return static_cast<std::size_t>(std::count(text.begin(), text.end(), delimiter)) + 1;
}

// "the record holds the control byte 0x00 in field 2" for the first control
// byte of the record that is not the field delimiter; "" when it holds none.
std::string ControlByteProblem(const std::string& record, char fieldDelimiter) {
  std::size_t field = 1;
  for (const char c : record) {
    if (c == fieldDelimiter) {
      ++field;
      continue;
    }
    const auto byte = static_cast<unsigned char>(c);
    if (byte >= 0x20 && byte != 0x7F) continue;
    char text[80];
    std::snprintf(text, sizeof text, "the record holds the control byte 0x%02X in field %zu", byte, field);
    return text;
  }
  return std::string();
}

bool BlockHoldsControlBytes(const std::vector<std::string>& records, std::size_t first, std::size_t last,
                            char fieldDelimiter) {
  for (std::size_t i = first; i < last; ++i) {
    if (!ControlByteProblem(records[i], fieldDelimiter).empty()) return true;
  }
  return false;
}

// What is wrong with a record the batch refused on its own.
std::string RecordProblem(const std::string& record, const BatchOptions& options) {
  const std::size_t expected = CountFields(options.inputFields, ',');
  const std::size_t found = CountFields(record, options.fieldDelimiter);
  if (found == expected) return "the engine refused the record";
  return std::to_string(expected) + " input fields were expected, but " + std::to_string(found) +
         " fields were found.";
}

// The records of a block each on its own: the good ones are written, the
// refused ones named on standard error by their line. The number of
// refused records.
std::size_t RunRecordByRecord(ITolvaneBatch& batch, const std::vector<std::string>& records, std::size_t first,
                              std::size_t last, const BatchOptions& options, OutputRecords& out) {
  std::size_t refused = 0;
  for (std::size_t i = first; i < last; ++i) {
    const std::string control = ControlByteProblem(records[i], options.fieldDelimiter);
    if (!control.empty()) {
      ++refused;
      std::fprintf(stderr, "line %zu: %s; it is not sent\n", i + 1, control.c_str());
      continue;
    }
    std::string output;
    const int result = UpdateBlock(batch, records[i], output);
    if (result == 0) {
      out.Write(output);
      continue;
    }
    ++refused;
    std::fprintf(stderr, "line %zu: %s (error type %d)\n", i + 1, RecordProblem(records[i], options).c_str(), result);
  }
  return refused;
}

bool SetUp(void* library, ITolvaneBatch& batch, const std::string& dataFolder, const BatchOptions& options,
           const std::string& engineOutputs) {
  const std::string inputs = FieldList(options.inputFields, options.fieldDelimiter);
  const std::string outputs = FieldList(engineOutputs, options.fieldDelimiter);
  const int steps[] = {
      batch.PrepareTask(),
      batch.SetCharProperty(kFieldDelimiterProperty, options.fieldDelimiter),
      batch.SetCharProperty(kRecordDelimiterProperty, options.recordDelimiter),
      batch.SetIntProperty(kCapacityProperty, options.capacity),
      batch.SetStringProperty(kInputFieldsProperty, inputs.c_str()),
      batch.SetStringProperty(kOutputFieldsProperty, outputs.c_str()),
      // With ELot.cas the LOT number is given whatever the input fields:
      // every record is matched anew, as those of this host always are.
      batch.SetIntProperty(kCertifyFlag, FolderHoldsFile(dataFolder, "ELot.cas") ? 1 : 0),
  };
  for (int step : steps) {
    if (step != 0) {
      std::fprintf(stderr, "the batch could not be set up: 0x%08X\n", static_cast<unsigned>(step));
      return false;
    }
  }
  const int validated = batch.ValidateProperties();
  if (validated == 0) return true;
  const std::string refused = FindRefusedProduct(library, dataFolder, engineOutputs);
  if (!refused.empty()) {
    std::fprintf(stderr, "%s\n", refused.c_str());
  } else {
    std::fprintf(stderr, "the field lists or delimiters were refused (error type %d)\n", validated);
  }
  return false;
}

}  // namespace

bool ParseDelimiter(const std::string& text, char& out) {
  if (text == "tab") {
    out = '\t';
  } else if (text == "lf") {
    out = '\n';
  } else if (text == "cr") {
    out = '\r';
  } else if (text.size() == 1) {
    out = text[0];
  } else {
    char* end = nullptr;
    const long value = std::strtol(text.c_str(), &end, 10);
    if (text.empty() || *end != '\0' || value < 1 || value > 255) return false;
    out = static_cast<char>(value);
  }
  return true;
}

int RunBatch(void* library, const std::string& dataFolder, const BatchOptions& options) {
  std::ifstream in(options.input, std::ios::binary);
  if (!in) {
    std::fprintf(stderr, "cannot read %s\n", options.input.c_str());
    return 2;
  }
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const std::vector<std::string> records = SplitRecords(text, options.recordDelimiter);
  const std::string productNote = MissingProductNote(dataFolder, options.outputFields);
  if (!productNote.empty()) {
    std::fprintf(stderr, "%s\n", productNote.c_str());
    return 2;
  }
  std::unique_ptr<ITolvaneBatch> batch = CreateBatch(library, dataFolder, "AddressCheckBatch");
  if (!batch) {
    std::fprintf(stderr, "the engine could not be configured; see the log beside address_check\n");
    return 2;
  }
  const EngineOutputs engine = EngineOutputsOf(options.outputFields);
  if (!SetUp(library, *batch, dataFolder, options, engine.fields)) return 2;
  std::ofstream file(options.output, std::ios::binary | std::ios::trunc);
  if (!file) {
    std::fprintf(stderr, "cannot write %s\n", options.output.c_str());
    return 2;
  }
  OutputRecords out(file, options, engine);
  const std::size_t capacity = static_cast<std::size_t>(options.capacity);
  std::size_t nextProgress = kProgressEvery;
  std::size_t refused = 0;
  for (std::size_t first = 0; first < records.size(); first += capacity) {
    const std::size_t last = std::min(records.size(), first + capacity);
    std::string output;
    if (!BlockHoldsControlBytes(records, first, last, options.fieldDelimiter) &&
        UpdateBlock(*batch, JoinRecords(records, first, last, options.recordDelimiter), output) == 0) {
      out.Write(output);
    } else {
      refused += RunRecordByRecord(*batch, records, first, last, options, out);
    }
    if (last >= nextProgress) {
      std::fprintf(stderr, "%zu of %zu records\n", last, records.size());
      nextProgress += kProgressEvery;
    }
  }
  batch->EndTask();
  file.close();
  if (!file) {
    std::fprintf(stderr, "cannot write %s\n", options.output.c_str());
    return 2;
  }
  std::fprintf(stderr, "%zu of %zu records were refused; %zu written to %s, by result code: %s\n", refused,
               records.size(), out.Written(), options.output.c_str(), out.ByResult().c_str());
  return refused == 0 ? 0 : 1;
}
