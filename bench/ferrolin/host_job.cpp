// A host's job through libFerrolin.so (loaded with dlopen, called through
// its flat exports, on one thread): 1,000,000 records of 64 bytes (six
// fields and CR LF) written with TableMgr_writeTableRecord, and every field
// of every record read back, each next to a plain sequential write or read
// of the same bytes in blocks of 64,000 in the same folder, in the same run.
//
// The job goes to $TMPDIR (default /tmp). Each benchmark repeats the pair a
// few times, alternating which goes first, and reports the medians:
//   lib_s, plain_s          seconds of the library and of the plain run
//   speed_vs_plain          plain_s / lib_s (goal for writing: at least 0.5)
//   fields_per_s            fields read per second (goal: at least 1,000,000)
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <stdexcept>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "ferrolin/ferrolin.h"
#include "testing/environment.h"
#include "testing/tempdir.h"

namespace {

// Times a table library against plain file calls on the same bytes and reports the medians and
// their ratio. HostJob sets up the library and holds the timed work; PlainWrite and PlainRead are
// the baselines. HostWriteJob first writes an untimed job, whose bytes feed the baseline and must
// be reproduced by the last library run. HostReadJob writes one job and keeps its table open
// through all runs. The order within a pair flips on each iteration, so that going second, for
// example with a warmer file cache, does not favour one side throughout.
constexpr int kJobRecords = 1000000;
// The field lengths 8 + 4 + 25 + 9 + 8 + 8 make 62 bytes, and CR LF brings the record to 64. A
// change to the lengths in kJobVersionsJson must be carried over here.
constexpr std::size_t kJobRecordLength = 64;
// Exactly 1,000 records, so the whole job of 64,000,000 bytes takes 1,000 full blocks.
constexpr std::size_t kPlainBlock = 64000;
constexpr int kJobFields = 6;
constexpr int kDistinctRecords = 1024;  // value sets the host cycles through

const char* const kJobVersionsJson = R"({
  "supportedPostalOneVersions": 1,
  "versions": [{"version": "24-1", "date": "2024-1-14"}],
  "tables": [{"version": "24-1", "table": "MDTSEG", "extension": "seg"}],
  "fields": [
    {"version": "24-1", "table": "MDTSEG", "field": "MDFSegJobID", "type": "ZAN", "length": 8},
    {"version": "24-1", "table": "MDTSEG", "field": "MDFSegID", "type": "AN", "length": 4, "after": "MDFSegJobID"},
    {"version": "24-1", "table": "MDTSEG", "field": "MDFSegDescription", "type": "A", "length": 25, "after": "MDFSegID"},
    {"version": "24-1", "table": "MDTSEG", "field": "MDFSegPieces", "type": "N", "length": 9, "after": "MDFSegDescription"},
    {"version": "24-1", "table": "MDTSEG", "field": "MDFSegWeight", "type": "N", "length": 8, "precision": 4, "after": "MDFSegPieces"},
    {"version": "24-1", "table": "MDTSEG", "field": "MDFSegMailDate", "type": "DATE", "length": 8, "after": "MDFSegWeight"}
  ]
})";

// These must match the field names in kJobVersionsJson, because ReadJobByName asks for the fields
// by these names.
const char* const kJobFieldNames[kJobFields] = {"MDFSegJobID",  "MDFSegID",     "MDFSegDescription",
                                                "MDFSegPieces", "MDFSegWeight", "MDFSegMailDate"};

struct HostText {
  std::string text;
};

// Copies the text into the HostText behind host, so host must point to one and text must not be
// null. assign can reuse the string's storage, which keeps allocation out of most of the six
// million reads by name.
std::int32_t KeepHostText(const char* text, void* host) {
  static_cast<HostText*>(host)->text.assign(text);
  return 0;
}
void IgnoreListSize(void*, std::int32_t) {}
void IgnoreListItem(void*, std::int32_t, const char*) {}

double SecondsOf(auto&& work) {
  const auto start = std::chrono::steady_clock::now();
  work();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Takes its own copy, so sorting leaves the caller's run order alone. Seven runs give the element
// at index 3, three runs the one at index 1; an even count gives the upper of the two middle
// values, and no runs give 0.
double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values.empty() ? 0.0 : values[values.size() / 2];
}

// Declares a member function pointer with the name and type of an export and looks it up in
// library by that name. Inside HostJob the member hides the global declaration, so what reads as a
// direct call goes through the loaded library.
#define FERROLIN_BENCH_BIND(name) decltype(&::name) name = library.Function<decltype(::name)>(#name)

// The library, one version manager and one table manager over a job folder.
class HostJob {
 public:
  HostJob() {
    folder.WriteFile("defs/versions.json", kJobVersionsJson);
    versions = VersionMgr_create2(false, &KeepHostText, &IgnoreListSize, &IgnoreListItem, nullptr,
                                  folder.Join("defs").c_str(), folder.MakeDir("listings").c_str());
    // A failed create leaves tables null as well, so the one check below covers both steps.
    tables = versions != nullptr ? VersionMgr_setVersionChar(versions, "24-1") : nullptr;
    if (tables == nullptr) throw std::runtime_error(std::string("no table manager: ") + LastError());
    TableMgr_setPaths(tables, folder.Join("JOB").c_str());
    MakeValues();
  }
  ~HostJob() {
    // The table manager was obtained from the version manager, so it is given back first. The
    // library and the folder are members and outlive both calls.
    VersionMgr_removeTableMgr(versions, tables);
    VersionMgr_delete(&versions);
  }
  // A copy would hold the same two handles, and both destructors would release them.
  HostJob(const HostJob&) = delete;
  HostJob& operator=(const HostJob&) = delete;

  // Turns a null message into an empty string, so callers can append the result or test it with
  // empty().
  std::string LastError() const {
    const char* message = Ferrolin_lastError();
    return message != nullptr ? message : "";
  }
  std::string JobFile() const { return folder.Join("JOB.seg"); }
  std::string PlainFile() const { return folder.Join("plain.seg"); }

  // Writes the whole job: open (created empty), every record, close.
  void WriteJob() {
    TableMgr_openTable(tables, "MDTSEG", 0x0100);
    for (int i = 0; i < kJobRecords; ++i) {
      // Record i takes value set i % 1024, so record 1024 repeats set 0. The host's values are
      // thus prepared ahead and formatting them is not part of the timing.
      if (TableMgr_writeTableRecord(tables, "MDTSEG", values[static_cast<std::size_t>(i % kDistinctRecords)].data()) != 0) {
        throw std::runtime_error("record not written: " + LastError());
      }
    }
    TableMgr_closeTable(tables, "MDTSEG");
    // The result of closing is judged by the last error, so this must come directly after the
    // close, before another library call.
    if (!LastError().empty()) throw std::runtime_error("job not closed: " + LastError());
  }

  // Every field of every record by name; returns the bytes of text received.
  std::size_t ReadJobByName() {
    // One HostText serves every call. Its address travels through the library as the host argument
    // of KeepHostText, which replaces the text before its size is added.
    HostText text;
    std::size_t bytes = 0;
    for (int record = 1; record <= kJobRecords; ++record) {
      for (const char* name : kJobFieldNames) {
        TableMgr_getTableFieldString(tables, "MDTSEG", name, record, &text);
        bytes += text.text.size();
      }
    }
    return bytes;
  }

  // Every field of every record by position.
  std::size_t ReadJobByPosition() {
    std::size_t bytes = 0;
    for (int record = 1; record <= kJobRecords; ++record) {
      for (int position = 1; position <= kJobFields; ++position) {
        const char* text = TableMgr_getTableFieldNumString(tables, "MDTSEG", position, record);
        // The text is measured at once and its pointer is not kept past the next call.
        bytes += std::char_traits<char>::length(text);
      }
    }
    return bytes;
  }

  testkit::TempDir folder;
  // Members are initialised in the order of declaration, and each binding below calls
  // library.Function, so library has to stand above them.
  testkit::LoadedLibrary library{OSTREL_LIB_FERROLIN};
  FERROLIN_BENCH_BIND(Ferrolin_lastError);
  FERROLIN_BENCH_BIND(VersionMgr_create2);
  FERROLIN_BENCH_BIND(VersionMgr_setVersionChar);
  FERROLIN_BENCH_BIND(VersionMgr_removeTableMgr);
  FERROLIN_BENCH_BIND(VersionMgr_delete);
  FERROLIN_BENCH_BIND(TableMgr_setPaths);
  FERROLIN_BENCH_BIND(TableMgr_openTable);
  FERROLIN_BENCH_BIND(TableMgr_closeTable);
  FERROLIN_BENCH_BIND(TableMgr_writeTableRecord);
  FERROLIN_BENCH_BIND(TableMgr_getTableFieldString);
  FERROLIN_BENCH_BIND(TableMgr_getTableFieldNumString);
  FerrolinVersionMgr* versions = nullptr;
  FerrolinTableMgr* tables = nullptr;

 private:
  // Values as a host holds them: different texts, counts, weights and dates.
  void MakeValues() {
    for (int i = 0; i < kDistinctRecords; ++i) {
      char id[16], description[32];
      // The remainder keeps the longest id at S999, which fits the four characters of MDFSegID;
      // set 1000 starts again at S0. The longest description, for 1023, has 23 characters and fits
      // the 25 of its field.
      std::snprintf(id, sizeof id, "S%d", i % 1000);
      std::snprintf(description, sizeof description, "Segment %d of the job", i);
      texts.push_back({std::to_string(100000 + i), id, description});
    }
    // Runs only after texts is complete. Growing the vector moves its strings, and a short string
    // may keep its characters inside the object, so pointers taken earlier could be left dangling.
    for (int i = 0; i < kDistinctRecords; ++i) {
      const auto& t = texts[static_cast<std::size_t>(i)];
      values.push_back({FieldValue{t[0].c_str(), 0}, FieldValue{t[1].c_str(), 0}, FieldValue{t[2].c_str(), 0},
                        FieldValue{"", 1000.0 + i * 7}, FieldValue{"", 0.0125 * i},
                        FieldValue{"", 1704412800.0 + 86400.0 * (i % 366)}});
    }
  }

  std::vector<std::array<std::string, 3>> texts;
  std::vector<std::array<FieldValue, kJobFields>> values;
};

#undef FERROLIN_BENCH_BIND

std::string ReadWholeFile(const std::string& path) {
  std::string bytes;
  std::FILE* file = std::fopen(path.c_str(), "rb");
  // A file that cannot be opened reads as empty, which then fails the size or content check in
  // HostWriteJob.
  if (file == nullptr) return bytes;
  char buffer[65536];
  std::size_t n;
  while ((n = std::fread(buffer, 1, sizeof buffer, file)) > 0) bytes.append(buffer, n);
  std::fclose(file);
  return bytes;
}

// The plain baseline: the bytes written to a new file in blocks of 64,000.
void PlainWrite(const std::string& path, const std::string& bytes) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  if (fd < 0) throw std::runtime_error("cannot create " + path);
  for (std::size_t done = 0; done < bytes.size();) {
    // write may take fewer bytes than asked, so done advances by the count it returns and the next
    // block starts there. The minimum trims the last block to what remains.
    const std::size_t size = std::min(kPlainBlock, bytes.size() - done);
    const ssize_t n = ::write(fd, bytes.data() + done, size);
    if (n <= 0) throw std::runtime_error("cannot write " + path);
    done += static_cast<std::size_t>(n);
  }
  ::close(fd);
}

// The plain baseline for reading: the file read in blocks of 64,000.
std::size_t PlainRead(const std::string& path) {
  const int fd = ::open(path.c_str(), O_RDONLY);
  if (fd < 0) throw std::runtime_error("cannot open " + path);
  std::vector<char> block(kPlainBlock);
  std::size_t total = 0;
  ssize_t n;
  while ((n = ::read(fd, block.data(), block.size())) > 0) {
    total += static_cast<std::size_t>(n);
    benchmark::DoNotOptimize(block.data());
  }
  ::close(fd);
  return total;
}

void ReportPair(benchmark::State& state, const std::vector<double>& lib, const std::vector<double>& plain) {
  const double libSeconds = Median(lib);
  const double plainSeconds = Median(plain);
  state.counters["lib_s"] = libSeconds;
  state.counters["plain_s"] = plainSeconds;
  state.counters["speed_vs_plain"] = libSeconds > 0 ? plainSeconds / libSeconds : 0.0;
}

void HostWriteJob(benchmark::State& state) {
  HostJob job;
  job.WriteJob();
  const std::string bytes = ReadWholeFile(job.JobFile());
  // Checked before any timing, since these bytes are both the baseline's input and the reference
  // for the final comparison.
  if (bytes.size() != kJobRecords * kJobRecordLength) {
    state.SkipWithError("the job file does not hold 1,000,000 records of 64 bytes");
    return;
  }
  std::vector<double> lib, plain;
  bool libFirst = true;
  for (auto _ : state) {
    // Both files are removed outside the timed parts, so each writer creates its file anew instead
    // of paying for truncating the previous one.
    std::remove(job.JobFile().c_str());
    std::remove(job.PlainFile().c_str());
    auto runLib = [&] { lib.push_back(SecondsOf([&] { job.WriteJob(); })); };
    auto runPlain = [&] { plain.push_back(SecondsOf([&] { PlainWrite(job.PlainFile(), bytes); })); };
    if (libFirst) {
      runLib();
      runPlain();
    } else {
      runPlain();
      runLib();
    }
    libFirst = !libFirst;
    // The benchmark's own time column covers the library's run alone; the plain run appears only
    // in the counters.
    state.SetIterationTime(lib.back());
  }
  if (ReadWholeFile(job.JobFile()) != bytes) state.SkipWithError("the library wrote other bytes");
  ReportPair(state, lib, plain);
  state.counters["records_per_s"] = kJobRecords / Median(lib);
}
BENCHMARK(HostWriteJob)->Iterations(7)->UseManualTime()->Unit(benchmark::kMillisecond);

void HostReadJob(benchmark::State& state, std::size_t (HostJob::*read)()) {
  HostJob job;
  job.WriteJob();
  job.TableMgr_openTable(job.tables, "MDTSEG", 0);
  std::vector<double> lib, plain;
  bool libFirst = true;
  std::size_t received = 0;
  for (auto _ : state) {
    auto runLib = [&] { lib.push_back(SecondsOf([&] { received = (job.*read)(); })); };
    auto runPlain = [&] { plain.push_back(SecondsOf([&] { benchmark::DoNotOptimize(PlainRead(job.JobFile())); })); };
    if (libFirst) {
      runLib();
      runPlain();
    } else {
      runPlain();
      runLib();
    }
    libFirst = !libFirst;
    state.SetIterationTime(lib.back());
  }
  job.TableMgr_closeTable(job.tables, "MDTSEG");
  // Each record must return 62 bytes, its 64 less CR LF, or 62,000,000 in all. That holds only if
  // the texts come back at full field width, padding included.
  if (received != kJobRecords * (kJobRecordLength - 2)) state.SkipWithError("the fields read back are not the record bytes");
  ReportPair(state, lib, plain);
  state.counters["fields_per_s"] = kJobRecords * static_cast<double>(kJobFields) / Median(lib);
}
BENCHMARK_CAPTURE(HostReadJob, by_name, &HostJob::ReadJobByName)->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(HostReadJob, by_position, &HostJob::ReadJobByPosition)->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
