#include "batch_mode.h"

#include <dlfcn.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <ostream>
#include <string>
#include <system_error>
#include <vector>

#include "sample_folder.h"
#include "tolvane/ITolvaneBatch.h"

namespace {

constexpr std::size_t kProgressEvery = 10000;
constexpr int kCertifyFlag = 251;

// The fields that need a product's files, and those files.
struct ProductField {
  const char* field;
  std::vector<const char*> files;
};
const ProductField kProductFields[] = {
    {"FLD_LOT_NUMBER", {"ELot.cas"}},
    {"FLD_IS_RESIDENCE", {"RTS.hs9", "RTS.hs11"}},
};

bool FileInFolder(const std::string& folder, const char* name) {
  std::error_code error;
  return std::filesystem::is_regular_file(folder + "/" + name, error);
}

bool ListHasField(const std::string& names, const char* field) {
  const std::string list = "," + names + ",";
  return list.find("," + std::string(field) + ",") != std::string::npos;
}

// A field of the output list whose product files the folder lacks, named
// with what it needs; empty when every product field asked for has them.
std::string MissingProductNote(const std::string& folder, const std::string& outputFields) {
  for (const ProductField& product : kProductFields) {
    if (!ListHasField(outputFields, product.field)) continue;
    std::string needed;
    std::string lacked;
    for (std::size_t i = 0; i < product.files.size(); ++i) {
      const char* name = product.files[i];
      needed += (i == 0 ? "" : " and ") + std::string(name);
      if (!FileInFolder(folder, name)) lacked += (lacked.empty() ? "" : ", ") + std::string(name);
    }
    if (!lacked.empty()) {
      return std::string(product.field) + " needs " + needed + ", which " + folder + " lacks (" + lacked + ")";
    }
  }
  return std::string();
}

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

std::size_t CountFields(const std::string& text, char delimiter) {
  return static_cast<std::size_t>(std::count(text.begin(), text.end(), delimiter)) + 1;
}

// What is wrong with a record the batch refused on its own.
std::string RecordProblem(const std::string& record, const BatchOptions& options) {
  const std::size_t expected = CountFields(options.inputFields, ',');
  const std::size_t found = CountFields(record, options.fieldDelimiter);
  if (found == expected) return "the engine refused the record";
  return std::to_string(expected) + " input fields were expected, but " + std::to_string(found) +
         " fields were found.";
}

// The records of a block that failed as a whole, each on its own: the good
// ones are written, the refused ones named on standard error by their line.
// The number of refused records.
std::size_t RunRecordByRecord(ITolvaneBatch& batch, const std::vector<std::string>& records, std::size_t first,
                              std::size_t last, const BatchOptions& options, std::ostream& out) {
  std::size_t refused = 0;
  for (std::size_t i = first; i < last; ++i) {
    std::string output;
    const int result = UpdateBlock(batch, records[i], output);
    if (result == 0) {
      out << output << options.recordDelimiter;
      continue;
    }
    ++refused;
    std::fprintf(stderr, "line %zu: %s (error type %d)\n", i + 1, RecordProblem(records[i], options).c_str(), result);
  }
  return refused;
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

bool SetUp(ITolvaneBatch& batch, const std::string& dataFolder, const BatchOptions& options) {
  const std::string inputs = FieldList(options.inputFields, options.fieldDelimiter);
  const std::string outputs = FieldList(options.outputFields, options.fieldDelimiter);
  const int steps[] = {
      batch.PrepareTask(),
      batch.SetCharProperty(175, options.fieldDelimiter),
      batch.SetCharProperty(176, options.recordDelimiter),
      batch.SetIntProperty(202, options.capacity),
      batch.SetStringProperty(200, inputs.c_str()),
      batch.SetStringProperty(201, outputs.c_str()),
      // With ELot.cas the LOT number is given whatever the input fields:
      // every record is matched anew, as those of this host always are.
      batch.SetIntProperty(kCertifyFlag, FileInFolder(dataFolder, "ELot.cas") ? 1 : 0),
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
  const std::string productNote = MissingProductNote(dataFolder, options.outputFields);
  if (!productNote.empty()) {
    std::fprintf(stderr, "%s\n", productNote.c_str());
    return 2;
  }
  std::unique_ptr<ITolvaneBatch> batch = CreateBatch(library, dataFolder);
  if (!batch) {
    std::fprintf(stderr, "the engine could not be configured; see the log in %s\n", dataFolder.c_str());
    return 2;
  }
  if (!SetUp(*batch, dataFolder, options)) {
    const std::string note = MissingFilesNote(dataFolder);
    if (!note.empty()) std::fprintf(stderr, "%s\n", note.substr(2).c_str());
    return 2;
  }
  std::ofstream out(options.output, std::ios::binary | std::ios::trunc);
  if (!out) {
    std::fprintf(stderr, "cannot write %s\n", options.output.c_str());
    return 2;
  }
  const std::size_t capacity = static_cast<std::size_t>(options.capacity);
  std::size_t nextProgress = kProgressEvery;
  std::size_t refused = 0;
  for (std::size_t first = 0; first < records.size(); first += capacity) {
    const std::size_t last = std::min(records.size(), first + capacity);
    std::string output;
    if (UpdateBlock(*batch, JoinRecords(records, first, last, options.recordDelimiter), output) == 0) {
      out << output << options.recordDelimiter;
    } else {
      refused += RunRecordByRecord(*batch, records, first, last, options, out);
    }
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
  if (refused == 0) return 0;
  std::fprintf(stderr, "%zu of %zu records were refused; the other %zu are in %s\n", refused, records.size(),
               records.size() - refused, options.output.c_str());
  return 1;
}
