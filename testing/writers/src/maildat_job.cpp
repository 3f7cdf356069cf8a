// Mail.dat jobs from the format, with the writer's own copy of the field
// rules and of the header's field names.
#include "testing/maildat_job.h"

#include <cmath>
#include <cstdio>
#include <fstream>
#include <random>
#include <stdexcept>

namespace testkit {
namespace {

const char* TypeText(MailDatKind kind) {
  switch (kind) {
    case MailDatKind::kAlpha: return "A";
    case MailDatKind::kAlphaNumeric: return "AN";
    case MailDatKind::kZeroFill: return "ZAN";
    case MailDatKind::kNumeric: return "N";
    case MailDatKind::kDate: return "DATE";
  }
  // Reached only by a value outside the enumerators.
  return "A";
}

bool AllDigits(const std::string& text) {
  // Empty text does not count as digits, so an empty zero-filled field comes out as blanks and not
  // as zeros.
  if (text.empty()) return false;
  for (char c : text) {
    if (c < '0' || c > '9') return false;
  }
  return true;
}

// Refuses text that is too long where cutting it would change its meaning, as with numbers and
// dates. Returning the text lets callers check and use it in one expression.
std::string Fit(const MailDatField& field, std::string text) {
  if (text.size() > static_cast<std::size_t>(field.width)) {
    throw std::invalid_argument(text + " does not fit field " + field.name);
  }
  return text;
}

std::string FieldText(const MailDatField& field, const std::string& value) {
  const auto width = static_cast<std::size_t>(field.width);
  switch (field.kind) {
    case MailDatKind::kZeroFill:
      // In a field of width 5, 42 becomes 00042. Digits that are too long throw, while a value
      // with other characters is treated as plain text below and cut to the width.
      if (AllDigits(value)) return std::string(width - Fit(field, value).size(), '0') + value;
      [[fallthrough]];
    case MailDatKind::kAlpha:
    case MailDatKind::kAlphaNumeric: {
      std::string text = value.substr(0, width);
      text.resize(width, ' ');
      return text;
    }
    case MailDatKind::kNumeric: {
      // The decimal point is implied by the precision: 1234.56 at precision 2 and width 9 is
      // stored as 000123456. Rounding matters because the product can fall just under the whole
      // number. Empty or non-numeric text makes stod throw.
      const long long scaled = std::llround(std::stod(value) * std::pow(10.0, field.precision));
      char text[64];
      std::snprintf(text, sizeof text, "%0*lld", field.width, scaled);
      // The printed width is only a minimum, so a larger number comes out longer and is refused
      // here. A minus sign takes up one place.
      return Fit(field, text);
    }
    // A short or empty date is filled with blanks on the right.
    case MailDatKind::kDate: return Fit(field, value) + std::string(width - value.size(), ' ');
  }
  return std::string(width, ' ');
}

void WriteTextFile(const std::string& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << text;
  if (!out) throw std::runtime_error("cannot write " + path);
}

// The header's name for a field of another table: "MDFHdr", the code with
// only its first letter in upper case, then the part.
std::string HeaderFieldName(const std::string& code, const char* part) {
  // Code SEG with part RecCount gives MDFHdrSegRecCount.
  std::string name = "MDFHdr" + code.substr(0, 1);
  for (std::size_t i = 1; i < code.size(); ++i) name += static_cast<char>(std::tolower(code[i]));
  return name + part;
}

const std::string& SinceOf(const MailDatJob& job, const MailDatTable& table) {
  // Returns a reference into the job or the table, so it is valid only as long as they are.
  return table.since.empty() ? job.version : table.since;
}

}  // namespace

std::string WriteMailDatVersions(const MailDatJob& job) {
  // The JSON is joined by hand and nothing is escaped, so names, codes and versions must not
  // contain quotes or backslashes.
  std::string text = "{\n  \"supportedPostalOneVersions\": 1,\n  \"versions\": [{\"version\": \"" + job.version +
                     "\", \"date\": \"" + job.date + "\"}],\n  \"tables\": [";
  for (std::size_t t = 0; t < job.tables.size(); ++t) {
    const MailDatTable& table = job.tables[t];
    text += std::string(t == 0 ? "\n" : ",\n") + "    {\"version\": \"" + SinceOf(job, table) + "\", \"table\": \"MDT" +
            table.code + "\", \"extension\": \"" + table.extension + "\"}";
  }
  text += "\n  ],\n  \"fields\": [";
  // Spans all tables, since their fields share one array and only the very first entry goes
  // without a comma.
  bool first = true;
  for (const MailDatTable& table : job.tables) {
    // Starts empty for each table, so a table's first field has no "after" entry and the later
    // ones name the field before them.
    std::string after;
    for (const MailDatField& field : table.fields) {
      text += std::string(first ? "\n" : ",\n") + "    {\"version\": \"" + SinceOf(job, table) +
              "\", \"table\": \"MDT" + table.code + "\", \"field\": \"" + field.name + "\", \"type\": \"" +
              TypeText(field.kind) + "\", \"length\": " + std::to_string(field.width) +
              ", \"precision\": " + std::to_string(field.precision) +
              (after.empty() ? "" : ", \"after\": \"" + after + "\"") + "}";
      after = field.name;
      first = false;
    }
  }
  return text + "\n  ]\n}\n";
}

std::string WriteMailDatRecord(const MailDatTable& table, const std::vector<std::string>& values) {
  // Values are matched to fields by position, so a missing one would shift the rest into the wrong
  // columns.
  if (values.size() != table.fields.size())
    throw std::invalid_argument("a record of MDT" + table.code + " needs a value a field");
  std::string record;
  for (std::size_t i = 0; i < values.size(); ++i) record += FieldText(table.fields[i], values[i]);
  // The line end comes on top of the field widths: the sample's segment fields add up to 48 bytes,
  // so its record takes 50.
  return record + "\r\n";
}

void WriteMailDatJob(const MailDatJob& job, const std::string& definitionsFolder, const std::string& base) {
  // Both target folders have to exist, as opening a file does not create them. A table without
  // records still gets an empty file.
  WriteTextFile(definitionsFolder + "/versions.json", WriteMailDatVersions(job));
  for (const MailDatTable& table : job.tables) {
    std::string bytes;
    for (const auto& record : table.records) bytes += WriteMailDatRecord(table, record);
    WriteTextFile(base + "." + table.extension, bytes);
  }
}

MailDatJob MailDatSampleJob(unsigned seed, int segments) {
  // The same seed repeats the same job with the same standard library. Values are drawn in the
  // order they are asked for, so adding or moving a draw changes everything after it.
  std::mt19937 random(seed);
  auto pick = [&](int low, int high) { return std::uniform_int_distribution<int>(low, high)(random); };
  const char* const words[] = {"NORTH", "HARBOR", "MAPLE", "RIVER", "SUMMIT", "CEDAR", "VALLEY", "PINE"};
  auto word = [&] { return std::string(words[pick(0, 7)]); };
  auto date = [&] {
    char text[16];
    // Days stop at 28 so that each month gives a real date.
    std::snprintf(text, sizeof text, "2024%02d%02d", pick(1, 12), pick(1, 28));
    return std::string(text);
  };

  // The empty third member makes the definitions fall back to the job's version for this table.
  MailDatTable segment{"SEG",
                       "seg",
                       "",
                       {{"MDFSegID", MailDatKind::kAlphaNumeric, 4},
                        {"MDFSegDescription", MailDatKind::kAlpha, 20},
                        {"MDFSegPieces", MailDatKind::kNumeric, 7},
                        {"MDFSegPostage", MailDatKind::kNumeric, 9, 2},
                        {"MDFSegMailDate", MailDatKind::kDate, 8}},
                       {}};
  MailDatTable component{"CPT",
                         "cpt",
                         "",
                         {{"MDFCptID", MailDatKind::kZeroFill, 5},
                          {"MDFCptSegID", MailDatKind::kAlphaNumeric, 4},
                          {"MDFCptName", MailDatKind::kAlpha, 15},
                          {"MDFCptWeight", MailDatKind::kNumeric, 8, 4}},
                         {}};
  for (int s = 1; s <= segments; ++s) {
    char id[16];
    // Ids fill the four-character field up to S999; with more segments they would be cut and no
    // longer be unique.
    std::snprintf(id, sizeof id, "S%03d", s);
    segment.records.push_back({id, word() + " " + word(), std::to_string(pick(1, 99999)),
                               std::to_string(pick(100, 999999)) + "." + std::to_string(pick(10, 99)), date()});
    for (int c = 0; c < 2; ++c) {
      // Two components a segment: segment 1 gets ids 2 and 3, segment 2 gets 4 and 5, so none
      // repeats. The segment's id links them to it.
      component.records.push_back({std::to_string(2 * s + c), id, word() + " " + std::to_string(pick(1, 99)),
                                   "0." + std::to_string(pick(1000, 9999))});
    }
  }
  // The header comes after the other tables because it states their record counts.
  MailDatJob job;
  MailDatTable header{"HDR",
                      "hdr",
                      "5-2",
                      {{"MDFHdrIDEAVersion", MailDatKind::kAlphaNumeric, 5}, {"MDFHdrJobID", MailDatKind::kAlpha, 8}},
                      {}};
  // The job id field is eight wide, so seeds of more than five digits are cut in the file.
  std::vector<std::string> values{job.version, "JOB" + std::to_string(seed)};
  for (const MailDatTable* table : {&segment, &component}) {
    // Two fields and two values are added for each table in the same order, which keeps the header
    // record matched to its fields.
    header.fields.push_back({HeaderFieldName(table->code, "RecCount"), MailDatKind::kNumeric, 6});
    header.fields.push_back({HeaderFieldName(table->code, "FileStat"), MailDatKind::kAlpha, 1});
    values.push_back(std::to_string(table->records.size()));
    values.push_back("O");
  }
  header.records.push_back(values);
  job.tables = {header, segment, component};
  return job;
}

}  // namespace testkit
