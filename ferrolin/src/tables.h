#pragma once
// Mail.dat tables: the field list of a table, one record line built from the
// host's values, the header and text tables, and the table's file (naming,
// opening, counting, buffered appending, in-place field access, status).

#include <cstdint>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "fields.h"
#include "file_io.h"
#include "line_buffer.h"
#include "record_writer.h"
#include "version.h"

namespace ferrolin {

class EnumMapper;
class MDTable;

// Orders table names ignoring ASCII letter case; a prefix comes first.
struct NoCaseLess {
  using is_transparent = void;
  bool operator()(std::string_view a, std::string_view b) const;
};

// Table name to owned table; the first table under a name stays.
using TableMap = std::map<std::string, std::unique_ptr<MDTable>, NoCaseLess>;
// Table name to a table owned elsewhere.
using TableRefs = std::map<std::string, MDTable*, NoCaseLess>;

// The ordered fields of a table.
struct FieldList {
  std::int32_t terminatorLength = 2;  // CR LF after every record
  bool firstPlaced = false;
  std::vector<std::unique_ptr<MDField>> fields;
  std::int32_t recordLength = 0;

  FieldList() { fields.reserve(64); }
  ~FieldList();
  // Places a field after the field named exactly `after`; empty: first.
  void insert(std::unique_ptr<MDField> field, std::string_view after);
  // Deletes the first field of the name (letter case ignored).
  void remove(std::string_view name);
  // The record writer over the fields as they are now.
  const RecordWriter& writer() {
    if (writerStale_) rebuildWriter();
    return writer_;
  }
  // The writer without a rebuild: only while writerBuilt().
  bool writerBuilt() const { return !writerStale_; }
  const RecordWriter& builtWriter() const { return writer_; }

 private:
  void rebuildWriter();

  RecordWriter writer_;
  bool writerStale_ = true;  // the fields changed since the writer was built
};

// The file side of a table: name, path parts, the open file, the record
// count and the lines not yet written.
class Table {
 public:
  static constexpr std::int32_t kMaxPendingLines = 1000;

  Table(std::string name, std::string extension);
  virtual ~Table();
  Table(const Table&) = delete;
  Table& operator=(const Table&) = delete;

  virtual void countRecords() = 0;
  // Opens the file with a stdio mode text. An open file is closed first;
  // lines that could not be written to it stay pending and are appended to
  // the file opened now (and counted with its records). Raises an error when
  // the file cannot be opened, or when the pending lines cannot be written
  // to it (the file then stays open with its lines).
  virtual void open(const std::string& mode) = 0;
  // Writes the pending lines and closes the file. When the lines cannot be
  // written the file stays open with its lines and the error is raised.
  virtual void close();
  // Appends a line (and the record terminator) to the pending lines; when
  // 1000 are pending, or an earlier write failed, the pending lines are
  // written first, and when they cannot be the line is refused.
  std::size_t bufferLine(std::string_view line);
  // Appends the pending lines at the end of the file. On failure the file
  // is cut back to its former end, the lines stay pending and the error is
  // raised.
  void flush();
  // Drops the pending lines unwritten.
  void discardPending();
  // Why lines are still pending: the error of the last failed write, or
  // that no file is open.
  std::string pendingProblem() const;

  void setBasePath(std::string path) { basePath_ = std::move(path); }
  // The last component of the base path, ".", the extension.
  std::string fileName() const;

  const std::string& name() const { return name_; }
  const std::string& basePath() const { return basePath_; }
  const std::string& extension() const { return extension_; }
  std::int32_t recordCount() const { return lines_.recordCount; }
  bool isOpen() const { return file_ != nullptr; }
  std::int32_t pendingLines() const { return lines_.pendingCount; }

 protected:
  int fd() const;
  // The pending text's length, where a line built in place starts; the
  // table must have an open file.
  std::size_t beginLine() {
    if (file_ == nullptr) throwNoFile();
    return lines_.pending.size();
  }
  // True when a line can be added without writing the pending lines
  // first: the file is open, no write has failed and fewer than 1000 are
  // pending.
  bool roomForLine() const { return takesLines() && lines_.pendingCount < kMaxPendingLines; }
  // The file is open and no write has failed.
  bool takesLines() const { return file_ != nullptr && !writeFailed_; }
  // Counts the line (terminator included) built from `start` on, as
  // bufferLine does: when 1000 lines are pending, or an earlier write
  // failed, the lines before it are written first, and when they cannot be
  // the line is taken back and the error raised.
  void endLine(std::size_t start) {
    if (lines_.pendingCount >= kMaxPendingLines || writeFailed_) writeLinesBefore(start);
    ++lines_.pendingCount;
  }
  // Writes the pending lines and closes the file; when they cannot be
  // written the file is closed all the same and they stay pending.
  void releaseFile();
  // The first `length` bytes of record number `record` at the offset, read
  // through the window (valid until the next read). Bytes that the file
  // cuts short are refused, and so is a whole record (`whole`) that does not
  // end in the record terminator: its fields do not lie where the table's
  // layout puts them.
  std::string_view readRecordBytes(std::int64_t offset, std::int32_t length, std::int32_t record, bool whole);

  std::string name_;
  std::string basePath_;
  std::string extension_;
  std::FILE* file_ = nullptr;
  std::string openedPath_;  // the file that is open, as found on disk
  TableLines lines_;
  // While above the pending count, a record may go straight to the writer
  // (see MDTable::writesQuickly): kMaxPendingLines when the last record
  // went through writeRecord with an open file, a built writer and no
  // failed write; 0 from any change to one of those until the next.
  std::int32_t quickLineLimit_ = 0;

  // Called whenever the table changes bytes of its file other than by
  // appending its pending lines, when a write fails and when the file is
  // closed: the bytes read and the end known from the last append no longer
  // hold, and records go through writeRecord again.
  void fileChanged() {
    window_.clear();
    knownEnd_ = -1;
    quickLineLimit_ = 0;
  }

 private:
  [[noreturn]] void throwNoFile() const;
  // Writes the pending lines before the line being added at `start`; when
  // they cannot be written that line is taken back and the error raised.
  void writeLinesBefore(std::size_t start);
  // Appends the first `bytes` of the pending text (every pending line
  // before a line being added) at the end of the file.
  void writePending(std::size_t bytes);
  void closeStream();

  ReadWindow window_;
  // The file's size after the last append of pending lines, or -1 when
  // the file may have changed since: the next append asks the file.
  std::int64_t knownEnd_ = -1;
  bool writeFailed_ = false;
  std::string writeError_;
};

class MDTable : public Table {
 public:
  MDTable(std::string name, std::string extension);
  ~MDTable() override;

  // The file's whole records; a file of fixed-length records that ends
  // inside one is refused (open then closes it again).
  void countRecords() override;
  void open(const std::string& mode) override;

  // Builds one record from the values (one per field) and buffers it.
  virtual std::int32_t formatRecord(const FieldValue* values);
  virtual bool isActive() const;
  // A table without records gets the status "N", unless its status is "D"
  // (which only the CCR table gives up, when its file is empty).
  void fixStatus();
  // formatRecord; the record count grows when the record was buffered.
  // A table whose records the field list's writer builds (its class keeps
  // MDTable's formatRecord) takes the usual record straight to the writer
  // while the line needs no write first: what formatRecord does, without
  // its call.
  std::int32_t writeRecord(const FieldValue* values) {
    std::int32_t result = 0;
    if (writerBuildsRecords_ && values != nullptr && roomForLine()) {
      fieldList_.writer().appendLine(values, lines_.pending);
      ++lines_.pendingCount;
      ++lines_.recordCount;
    } else {
      result = formatRecord(values);
      if (result == 0) ++lines_.recordCount;
    }
    quickLineLimit_ = writerBuildsRecords_ && fieldList_.writerBuilt() && takesLines() ? kMaxPendingLines : 0;
    return result;
  }
  // writeRecord's usual case for callers that take no exception: true
  // while the record goes straight to a writer that is built already.
  bool writesQuickly(const FieldValue* values) const {
    return values != nullptr && lines_.pendingCount < quickLineLimit_;
  }
  // writeRecord while writesQuickly(): a refused value calls onRefused
  // (inside its handler) and answers -1.
  std::int32_t writeQuickly(const FieldValue* values, RecordWriter::RefusalHandler onRefused) noexcept {
    return fieldList_.builtWriter().appendCountedLine(values, lines_, onRefused);
  }
  void setNumberField(std::string_view fieldName, double number, std::int32_t record);
  void setTextField(std::string_view fieldName, std::string_view text, std::int32_t record);

  void addField(std::unique_ptr<MDField> field, std::string_view after);
  void removeField(std::string_view name);
  // The field holding the value of the record, or null.
  MDField* readField(std::string_view fieldName, std::int32_t record);
  // The field at a list position holding the record's value, or null.
  MDField* readFieldAt(std::size_t index, std::int32_t record);
  double highestValue(std::string_view fieldName);
  // Closes and deletes the file of an empty table whose status is "N".
  bool cleanup();
  // Writes the record layout listing into the folder.
  void writeRecordLayout(const std::string& folder) const;
  // The table's layout covers only the leading fields of the file's records
  // (the header's version field, read in the oldest version's layout from a
  // header that a newer version wrote): the records are not checked against
  // it. Only the fields of record 1 lie where the layout puts them.
  void readLeadingFieldsOnly() { leadingFieldsOnly_ = true; }

  // The table's file: base path, ".", extension.
  std::string filePath() const { return basePath_ + "." + extension_; }
  // Forgets every record: the pending lines are dropped, the file is
  // emptied and the count becomes 0. Without an open file only the pending
  // lines are dropped (and no longer counted).
  void reset();

  const std::vector<std::unique_ptr<MDField>>& fields() const { return fieldList_.fields; }
  MDField* findField(std::string_view name, std::int64_t* offset = nullptr) const;
  std::int32_t recordLength() const { return fieldList_.recordLength; }
  const std::string& status() const { return status_; }
  void setStatus(std::string status) { status_ = std::move(status); }
  MDVersion& version() { return version_; }
  const MDVersion& version() const { return version_; }

 protected:
  // Offset of a record's first byte, or -1 when the record is not in the file.
  std::int64_t recordOffset(std::int32_t record);
  // Whether every record of the file has the record length; the text
  // table's lines do not, nor records read in the layout of their leading
  // fields only.
  virtual bool fixedLengthRecords() const { return !leadingFieldsOnly_; }
  // The field of the record at the field's offset in it, read from the file;
  // a failure names the file, the record and the field.
  MDField* readRecordField(MDField& field, std::int64_t fieldOffset, std::int32_t record);
  // Gives a field of the kind its new value and writes it over its bytes
  // in the record; any other kind of field is refused.
  template <typename Kind, typename Assign>
  void rewriteField(std::string_view fieldName, std::int32_t record, Assign&& assign);

  MDVersion version_;
  std::string status_;
  FieldList fieldList_;

 private:
  // Set by MDTable's own formatRecord when the table's class does not
  // replace it; until then every record goes through formatRecord.
  bool writerBuildsRecords_ = false;
  bool leadingFieldsOnly_ = false;
};

class MDLookupTable : public MDTable {
 public:
  using MDTable::MDTable;
  ~MDLookupTable() override;
  void setTables(const TableMap& tables);

 protected:
  TableRefs tables_;
};

class MDHeaderTable : public MDLookupTable {
 public:
  MDHeaderTable(std::string name, std::string extension, const EnumMapper* mapper);
  ~MDHeaderTable() override;
  std::int32_t formatRecord(const FieldValue* values) override;
  bool isActive() const override { return isOpen(); }
  std::int32_t recordCountOf(std::string_view name) const;
  std::string statusOf(std::string_view name) const;

 private:
  const EnumMapper* mapper_;
};

class MDTextTable : public MDLookupTable {
 public:
  static constexpr const char* kFilePrefix = "Filename          : ";

  using MDLookupTable::MDLookupTable;
  ~MDTextTable() override;
  std::int32_t formatRecord(const FieldValue* values) override;
  bool isActive() const override { return false; }

 protected:
  bool fixedLengthRecords() const override { return false; }
};

}  // namespace ferrolin
