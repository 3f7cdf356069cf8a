#pragma once
// A Mail.dat job written from the format: the version definitions file
// (versions.json) that defines the job's tables at its version, and one
// table file per table, base path + "." + extension. A table file is its
// records back to back, each the fixed-width texts of its fields in order
// followed by CR LF:
//   alpha, alphanumeric  the text, padded with blanks (cut at the width)
//   zero-fill            digits padded on the left with zeros; any other
//                        text as an alpha field
//   numeric              the value times ten to the precision, rounded half
//                        away from zero, padded on the left with zeros
//                        after its sign
//   date                 the YYYYMMDD text as given
// The header table (code HDR) holds the job's version and, for each other
// table, its record count and file status.

#include <string>
#include <vector>

namespace testkit {

enum class MailDatKind { kAlpha, kAlphaNumeric, kZeroFill, kNumeric, kDate };

struct MailDatField {
  std::string name;
  MailDatKind kind = MailDatKind::kAlpha;
  int width = 1;
  int precision = 0;  // numeric fields
};

struct MailDatTable {
  std::string code;       // three letters: the table is "MDT" + code
  std::string extension;  // of the table file, without the dot
  // The version that introduced the table and its fields; empty: the job's.
  // The definitions list the tables in the order given, so a table of an
  // older version goes first.
  std::string since;
  std::vector<MailDatField> fields;
  // One text a field: numbers in decimal ("12.34"), dates YYYYMMDD.
  std::vector<std::vector<std::string>> records;
};

struct MailDatJob {
  std::string version = "24-1";   // as the header writes it
  std::string date = "2024-1-5";  // release date of the version
  std::vector<MailDatTable> tables;
};

// The versions.json text that defines the job's version and tables.
std::string WriteMailDatVersions(const MailDatJob& job);
// One record of a table, CR LF included. Throws std::invalid_argument for a
// record of another field count, or a value that does not fit its field.
std::string WriteMailDatRecord(const MailDatTable& table, const std::vector<std::string>& values);
// Writes versions.json into the definitions folder and each table's file
// beside the base path.
void WriteMailDatJob(const MailDatJob& job, const std::string& definitionsFolder, const std::string& base);

// A job of a header (defined since version 5-2, so that the oldest version
// has it too), a segment table of `segments` records and a component table
// of twice as many, with the seeded texts, amounts and dates of a small
// mailing; the header holds the version, a job name and each table's count
// and status.
MailDatJob MailDatSampleJob(unsigned seed, int segments);

}  // namespace testkit
