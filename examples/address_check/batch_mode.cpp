#include "batch_mode.h"

#include <dlfcn.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "tolvane/ITolvaneBatch.h"

namespace {

constexpr std::size_t kProgressEvery = 10000;

std::vector<std::string> SplitRecords(const std::string& text, char delimiter) {
  std::vector<std::string> records;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find(delimiter, start);
    if (end == std::string::npos) end = text.size();
    records.push_back(text.substr(start, end - start));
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
  for (char& c : list) {
    if (c == ',') c = delimiter;
  }
  return list;
}

// Update's result and, on 0, its text.
int UpdateBlock(ITolvaneBatch& batch, const std::string& block, std::string& output) {
  IKvString* text = nullptr;
  const int result = batch.Update(block.c_str(), &text);
  if (text != nullptr) output = TakeText(text);
  return result;
}

// The first record of a failed block that fails on its own.
std::size_t FirstFailingRecord(ITolvaneBatch& batch, const std::vector<std::string>& records, std::size_t first,
                               std::size_t last, int& result) {
  for (std::size_t i = first; i < last; ++i) {
    std::string ignored;
    result = UpdateBlock(batch, records[i], ignored);
    if (result != 0) return i;
  }
  return last;
}

std::unique_ptr<ITolvaneBatch> CreateBatch(void* library, const std::string& dataFolder) {
  auto createSettings = reinterpret_cast<ITolvaneSettings* (*)()>(::dlsym(library, "CreateTolvaneSettings"));
  auto createBatch = reinterpret_cast<ITolvaneBatch* (*)(ITolvaneSettings*)>(::dlsym(library, "CreateTolvaneBatch"));
  if (createSettings == nullptr || createBatch == nullptr) return nullptr;
  ITolvaneSettings* settings = createSettings();
  ConfigureSettings(*settings, dataFolder, "AddressCheckBatch");
  std::unique_ptr<ITolvaneBatch> batch(createBatch(settings));
  delete settings;
  return batch;
}

bool SetUp(ITolvaneBatch& batch, const BatchOptions& options) {
  const std::string inputs = FieldList(options.inputFields, options.fieldDelimiter);
  const std::string outputs = FieldList(options.outputFields, options.fieldDelimiter);
  const int steps[] = {
      batch.PrepareTask(),
      batch.SetCharProperty(175, options.fieldDelimiter),
      batch.SetCharProperty(176, options.recordDelimiter),
      batch.SetIntProperty(202, options.capacity),
      batch.SetStringProperty(200, inputs.c_str()),
      batch.SetStringProperty(201, outputs.c_str()),
  };
  for (int step : steps) {
    if (step != 0) {
      std::fprintf(stderr, "the batch could not be set up: 0x%08X\n", static_cast<unsigned>(step));
      return false;
    }
  }
  const int validated = batch.ValidateProperties();
  if (validated != 0) {
    std::fprintf(stderr, "the field lists or delimiters were refused (error type %d)\n", validated);
    return false;
  }
  return true;
}

}  // namespace

std::string TakeText(IKvString* text) {
  if (text == nullptr) return std::string();
  std::string copy = text->GetString();
  delete text;
  return copy;
}

void ConfigureSettings(ITolvaneSettings& settings, const std::string& dataFolder, const char* product) {
  settings.SetStringProperty(7294, dataFolder.c_str());
  settings.SetBoolProperty(7322, true);
  settings.SetStringProperty(7323, dataFolder.c_str());
  settings.SetStringProperty(7300, product);
}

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
  std::unique_ptr<ITolvaneBatch> batch = CreateBatch(library, dataFolder);
  if (!batch) {
    std::fprintf(stderr, "the engine could not be configured; see the log in %s\n", dataFolder.c_str());
    return 2;
  }
  if (!SetUp(*batch, options)) return 2;
  std::ofstream out(options.output, std::ios::binary | std::ios::trunc);
  if (!out) {
    std::fprintf(stderr, "cannot write %s\n", options.output.c_str());
    return 2;
  }
  const std::size_t capacity = static_cast<std::size_t>(options.capacity);
  std::size_t nextProgress = kProgressEvery;
  for (std::size_t first = 0; first < records.size(); first += capacity) {
    const std::size_t last = std::min(records.size(), first + capacity);
    std::string output;
    int result = UpdateBlock(*batch, JoinRecords(records, first, last, options.recordDelimiter), output);
    if (result != 0) {
      const std::size_t failing = FirstFailingRecord(*batch, records, first, last, result);
      std::fprintf(stderr, "record %zu could not be processed (error type %d): %s\n", failing + 1, result,
                   failing < last ? records[failing].c_str() : "");
      return 2;
    }
    out << output << options.recordDelimiter;
    if (last >= nextProgress) {
      std::fprintf(stderr, "%zu of %zu records\n", last, records.size());
      nextProgress += kProgressEvery;
    }
  }
  batch->EndTask();
  out.close();
  if (!out) {
    std::fprintf(stderr, "cannot write %s\n", options.output.c_str());
    return 2;
  }
  return 0;
}
