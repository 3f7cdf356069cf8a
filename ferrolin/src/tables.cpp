/*
 * Builds record lines from the host's values, collects them as pending text and appends them to
 * each table's file in blocks. A record passes from formatRecord through beginLine and endLine
 * into the pending text, and writePending puts it at the end of the file. Reads and in-place
 * changes go through recordOffset, which flushes first so that the record is on disk. The record
 * count includes pending lines, and fileChanged must be called whenever bytes of the file change
 * other than by such an append.
 */
#include "tables.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <limits>
#include <new>
#include <stdexcept>
#include <system_error>
#include <typeinfo>

#include "enum_mapper.h"
#include "file_io.h"
#include "platform/path.h"

namespace ferrolin {

namespace {

char LowerAscii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// Leading integer of a text: optional blanks and sign, then digits; 0 when
// there are none. Saturates instead of overflowing.
double LeadingInteger(std::string_view text) {
  std::size_t pos = text.find_first_not_of(" \t\n\v\f\r");
  if (pos == std::string_view::npos) return 0.0;
  bool negative = false;
  if (text[pos] == '+' || text[pos] == '-') negative = text[pos++] == '-';
  double value = 0.0;
  while (pos < text.size() && text[pos] >= '0' && text[pos] <= '9') value = value * 10 + (text[pos++] - '0');
  return negative ? -value : value;
}

[[noreturn]] void ThrowSystemError(const std::string& what) {
  throw std::system_error(errno, std::generic_category(), what);
}

}  // namespace

bool NoCaseLess::operator()(std::string_view a, std::string_view b) const {
  const std::size_t n = std::min(a.size(), b.size());
  for (std::size_t i = 0; i < n; ++i) {
    const char x = LowerAscii(a[i]);
    const char y = LowerAscii(b[i]);
    // Compared as unsigned, so that bytes above 127 sort after ASCII whether or not char is
    // signed.
    if (x != y) return static_cast<unsigned char>(x) < static_cast<unsigned char>(y);
  }
  return a.size() < b.size();
}

// ---------------------------------------------------------------- field list

FieldList::~FieldList() {
  while (!fields.empty()) fields.pop_back();  // last field first
}

// An empty `after` puts the field in front without looking for one of the same name; otherwise a
// field of that name is replaced, unless the list is empty.
void FieldList::insert(std::unique_ptr<MDField> field, std::string_view after) {
  writerStale_ = true;
  if (after.empty()) {
    firstPlaced = true;
    fields.insert(fields.begin(), std::move(field));
    return;
  }
  if (fields.empty()) {
    fields.push_back(std::move(field));
    return;
  }
  // Removal comes before the search, since erasing would invalidate the iterator found. It can
  // also take away the `after` field itself, which leads to the fallback below.
  remove(field->name());
  const auto it = std::find_if(fields.begin(), fields.end(), [&](const auto& f) { return f->name() == after; });
  if (it != fields.end()) {
    fields.insert(it + 1, std::move(field));
    return;
  }
  // With an unknown `after` the field goes behind the one placed first, or to the front when none
  // was: A, B becomes A, C, B when A was placed first. The minimum covers a list that the removal
  // just emptied.
  const std::size_t position = std::min<std::size_t>(firstPlaced ? 1 : 0, fields.size());
  fields.insert(fields.begin() + static_cast<std::ptrdiff_t>(position), std::move(field));
}

void FieldList::remove(std::string_view name) {
  const auto it = std::find_if(fields.begin(), fields.end(), [&](const auto& f) { return f->nameEquals(name); });
  if (it == fields.end()) return;
  writerStale_ = true;
  fields.erase(it);
}

void FieldList::rebuildWriter() {
  // The flag is cleared only after the build, so a build that throws leaves the writer stale and
  // the next use tries again.
  writer_.build(fields);
  writerStale_ = false;
}

// ---------------------------------------------------------------- Table

Table::Table(std::string name, std::string extension) : name_(std::move(name)), extension_(std::move(extension)) {}

// The manager closes tables before it destroys them; a table destroyed with
// its file still open only releases the stream.
Table::~Table() {
  if (file_ != nullptr) std::fclose(file_);
}

int Table::fd() const {
  if (file_ == nullptr) throwNoFile();
  return ::fileno(file_);
}

void Table::close() {
  if (file_ == nullptr) return;
  flush();
  closeStream();
}

void Table::closeStream() {
  std::FILE* file = file_;
  // fclose ends the stream even when it reports an error, so the pointer is cleared first;
  // otherwise the destructor would close it a second time.
  file_ = nullptr;
  fileChanged();
  if (std::fclose(file) != 0) ThrowSystemError("cannot close " + openedPath_);
}

void Table::releaseFile() {
  if (file_ == nullptr) return;
  try {
    flush();
  } catch (...) {
    // The lines stay pending for the file opened next; this stream is done.
    std::fclose(file_);
    file_ = nullptr;
    fileChanged();
    return;
  }
  closeStream();
}

void Table::throwNoFile() const { throw std::runtime_error("table " + name_ + " has no open file"); }

void Table::writeLinesBefore(std::size_t start) {
  try {
    writePending(start);
  } catch (...) {
    // A failed write leaves the earlier text in place, so cutting at `start` removes just the line
    // being added, which endLine has not counted yet.
    lines_.pending.truncate(start);  // the new line is refused
    throw;
  }
}

// Answers the line's length without the two terminator bytes.
std::size_t Table::bufferLine(std::string_view line) {
  const std::size_t start = beginLine();
  lines_.pending.append(line);
  lines_.pending.append(kRecordTerminator);
  endLine(start);
  return line.size();
}

void Table::flush() { writePending(lines_.pending.size()); }

void Table::writePending(std::size_t bytes) {
  // With nothing to write no open file is needed, so flushing an idle closed table is not an
  // error.
  if (bytes == 0) return;
  const int handle = fd();
  // Stays -1 when the size cannot be found out; the handler then knows that nothing was written
  // and does not cut the file.
  std::int64_t end = -1;
  try {
    end = knownEnd_ >= 0 ? knownEnd_ : FileSize(handle, openedPath_);
    WriteAt(handle, lines_.pending.data(), bytes, end, openedPath_);
  } catch (const std::exception& e) {
    // While this is set, takesLines is false and endLine tries the old lines again before it
    // accepts another.
    writeFailed_ = true;
    writeError_ = e.what();
    fileChanged();
    // Leave no part of the lines behind, so that writing them again later
    // does not repeat records.
    if (end >= 0 && ::ftruncate(handle, static_cast<off_t>(end)) != 0) {
      // The file cannot be cut (a device, for instance); the error stands.
    }
    throw;
  }
  knownEnd_ = end + static_cast<std::int64_t>(bytes);
  writeFailed_ = false;
  lines_.pending.eraseFront(bytes);
  lines_.pendingCount = 0;
}

// Leaves the record count alone: a caller whose pending lines were already counted must subtract
// them first, as reset does.
void Table::discardPending() {
  lines_.pending.clear();
  lines_.pendingCount = 0;
  writeFailed_ = false;
}

std::string Table::pendingProblem() const {
  if (file_ == nullptr) return "no file is open";
  return writeFailed_ ? writeError_ : "not written yet";
}

std::string_view Table::readRecordBytes(std::int64_t offset, std::int32_t length, std::int32_t record, bool whole) {
  const auto size = static_cast<std::size_t>(length);
  // The view points into the window and holds only until the next read. It is shorter than asked
  // when the file ends early.
  const std::string_view bytes = window_.read(fd(), offset, size, openedPath_);
  const char* problem = nullptr;
  if (bytes.size() != size) {
    problem = " is cut short by the end of the file";
  } else if (whole && !bytes.ends_with(kRecordTerminator)) {
    problem = " does not end in CR LF";
  }
  if (problem != nullptr) throw std::runtime_error(openedPath_ + ": record " + std::to_string(record) + problem);
  return bytes;
}

std::string Table::fileName() const { return platform::FileNameOfPath(basePath_) + "." + extension_; }

// ---------------------------------------------------------------- MDTable

MDTable::MDTable(std::string name, std::string extension) : Table(std::move(name), std::move(extension)) {}

MDTable::~MDTable() = default;

// Sums the field widths and the terminator, then divides the file's size by that length. Widths 8
// and 10 give 8 + 10 + 2 = 20: a file of 60 bytes holds 3 records, one of 65 is refused. The sum
// is kept in 64 bits so that it can be checked before it is narrowed.
void MDTable::countRecords() {
  std::int64_t length = fieldList_.terminatorLength;
  for (const auto& field : fieldList_.fields) length += field->width();
  if (length > std::numeric_limits<std::int32_t>::max()) throw std::runtime_error("record of table " + name_ + " is too long");
  fieldList_.recordLength = static_cast<std::int32_t>(length);
  const std::int64_t size = FileSize(fd(), openedPath_);
  const std::int64_t count = size / length;
  if (fixedLengthRecords() && count * length != size) {
    throw std::runtime_error(openedPath_ + " holds " + std::to_string(size) + " bytes, not a whole number of " +
                             std::to_string(length) + "-byte records");
  }
  if (count > std::numeric_limits<std::int32_t>::max()) throw std::runtime_error(openedPath_ + " holds too many records");
  lines_.recordCount = static_cast<std::int32_t>(count);
}

void MDTable::open(const std::string& mode) {
  // A failure to write to the old file does not stop the opening; the lines wait for the new file.
  releaseFile();
  const std::string path = platform::ResolvePath(filePath());
  std::FILE* file = std::fopen(path.c_str(), mode.c_str());
  if (file == nullptr) ThrowSystemError("cannot open " + path);
  file_ = file;
  openedPath_ = path;
  try {
    countRecords();
  } catch (...) {
    // A file whose records cannot be counted is closed again, so that the table does not look open
    // with a wrong count.
    std::fclose(file_);
    file_ = nullptr;
    throw;
  }
  if (lines_.pendingCount == 0) return;
  // Lines that an earlier file did not take go after this file's records.
  if (lines_.recordCount > std::numeric_limits<std::int32_t>::max() - lines_.pendingCount) {
    throw std::runtime_error(openedPath_ + " holds too many records");
  }
  // countRecords replaced the count by what the file holds, so waiting lines are added again: 10
  // records and 3 pending lines make 13. This precedes the flush because the lines stay counted
  // even if it fails.
  lines_.recordCount += lines_.pendingCount;
  flush();
}

// The record is built straight into the pending text; a value that does not
// fit its field takes the whole record back.
std::int32_t MDTable::formatRecord(const FieldValue* values) {
  const MDTable& self = *this;
  // The exact class is tested, because writeRecord will from now on skip formatRecord for this
  // table. A class that replaces formatRecord must not be listed here, or its own work would be
  // left out.
  writerBuildsRecords_ = typeid(self) == typeid(MDTable) || typeid(self) == typeid(MDLookupTable);
  if (values == nullptr && !fieldList_.fields.empty()) throw std::runtime_error("no values for a record of " + name_);
  const RecordWriter& writer = fieldList_.writer();
  // The file must be open before the writer appends anything; beginLine raises the error
  // otherwise.
  const std::size_t start = beginLine();
  writer.appendLine(values, lines_.pending);
  endLine(start);
  return 0;
}

bool MDTable::isActive() const { return isOpen() && status_ != "N"; }

// Leaves a table with records as it is. An empty one becomes "N" from any status but "D", an unset
// status included.
void MDTable::fixStatus() {
  if (lines_.recordCount >= 1) return;
  if (status_ != "D") {
    status_ = "N";
  } else if (name_ == "MDTCCR" && file_ != nullptr && FileSize(fd(), openedPath_) == 0) {
    status_ = "N";
  }
}

std::int64_t MDTable::recordOffset(std::int32_t record) {
  if (record < 1 || record > lines_.recordCount || file_ == nullptr) return -1;
  flush();  // the record may still be among the pending lines
  // Records count from 1, so with a length of 20 record 3 starts at byte 40. The cast comes before
  // the multiplication to keep large files from overflowing 32 bits.
  return static_cast<std::int64_t>(record - 1) * fieldList_.recordLength;
}

// Adds up the widths of the fields in front to get the offset within the record; `offset` is left
// untouched when no field matches. The table keeps ownership of the field.
MDField* MDTable::findField(std::string_view name, std::int64_t* offset) const {
  std::int64_t position = 0;
  for (const auto& field : fieldList_.fields) {
    if (field->nameEquals(name)) {
      if (offset != nullptr) *offset = position;
      return field.get();
    }
    position += field->width();
  }
  return nullptr;
}

// The result is the table's own field object, so reading the same field of another record
// overwrites its value. An unknown field or a record out of range gives null, while unreadable
// bytes raise an error.
MDField* MDTable::readField(std::string_view fieldName, std::int32_t record) {
  std::int64_t fieldOffset = 0;
  MDField* field = findField(fieldName, &fieldOffset);
  if (field == nullptr) return nullptr;
  return readRecordField(*field, fieldOffset, record);
}

MDField* MDTable::readFieldAt(std::size_t index, std::int32_t record) {
  if (index >= fieldList_.fields.size()) return nullptr;
  std::int64_t fieldOffset = 0;
  for (std::size_t i = 0; i < index; ++i) fieldOffset += fieldList_.fields[i]->width();
  return readRecordField(*fieldList_.fields[index], fieldOffset, record);
}

MDField* MDTable::readRecordField(MDField& field, std::int64_t fieldOffset, std::int32_t record) {
  const std::int64_t offset = recordOffset(record);
  if (offset < 0) return nullptr;
  const bool whole = fixedLengthRecords();
  // A fixed-length record is read whole so that its terminator can be checked. Otherwise the read
  // stops at the end of the field: offset 8 and width 10 need 18 bytes, however long the line is.
  const std::int64_t span = whole ? fieldList_.recordLength : fieldOffset + field.width();
  const std::string_view bytes =
      readRecordBytes(offset, static_cast<std::int32_t>(span), record, whole)
          .substr(static_cast<std::size_t>(fieldOffset), static_cast<std::size_t>(field.width()));
  try {
    // A written field never holds a zero byte.
    if (bytes.find('\0') != std::string_view::npos) throw std::runtime_error("a zero byte");
    field.readBytes(bytes);
  } catch (const std::exception& e) {
    throw std::runtime_error(openedPath_ + ": record " + std::to_string(record) + ", field " + field.name() + ": " +
                             e.what());
  }
  return &field;
}

template <typename Kind, typename Assign>
void MDTable::rewriteField(std::string_view fieldName, std::int32_t record, Assign&& assign) {
  std::int64_t fieldOffset = 0;
  MDField* field = findField(fieldName, &fieldOffset);
  // An unknown field, a record out of range or a closed file changes nothing and raises no error;
  // only a field of the wrong kind does.
  if (field == nullptr || record < 1 || record > lines_.recordCount || file_ == nullptr) return;
  auto* kind = dynamic_cast<Kind*>(field);
  if (kind == nullptr) throw std::runtime_error("not correct field type");
  const std::int64_t offset = recordOffset(record);
  // The value is set before the file is touched, so an error raised here leaves the record's bytes
  // as they were.
  assign(*kind);
  // Called before the write, so that even a write that fails halfway leaves no old bytes in the
  // read window.
  fileChanged();
  kind->write(fd(), offset + fieldOffset, openedPath_);
}

void MDTable::setTextField(std::string_view fieldName, std::string_view text, std::int32_t record) {
  rewriteField<MDAlphaField>(fieldName, record, [&](MDAlphaField& field) { field.setText(text); });
}

void MDTable::setNumberField(std::string_view fieldName, double number, std::int32_t record) {
  rewriteField<MDNumericField>(fieldName, record, [&](MDNumericField& field) { field.setNumber(number); });
}

// Reads the field in every record. The search starts at 0, so an empty table or one with only
// negative values answers 0. A field that is not numeric counts by its leading digits: "12AB"
// counts as 12.
double MDTable::highestValue(std::string_view fieldName) {
  double highest = 0.0;
  if (findField(fieldName) == nullptr) return highest;
  for (std::int32_t record = 1; record <= lines_.recordCount; ++record) {
    MDField* field = readField(fieldName, record);
    if (field == nullptr) continue;
    const double value =
        dynamic_cast<MDNumericField*>(field) != nullptr ? field->getNumber() : LeadingInteger(field->getString());
    if (value > highest) highest = value;
  }
  return highest;
}

// The status must be "N" already, so fixStatus has to run first for an empty table. Answers true
// only when the file was deleted.
bool MDTable::cleanup() {
  if (lines_.recordCount >= 1 || status_ != "N" || file_ == nullptr) return false;
  const std::string path = openedPath_;
  close();
  if (std::remove(path.c_str()) != 0) ThrowSystemError("cannot delete " + path);
  return true;
}

void MDTable::reset() {
  // Pending lines are part of the count and must come off before discardPending sets their number
  // to 0: 8 records with 3 pending leave 5, which stands when no file is open.
  lines_.recordCount -= lines_.pendingCount;
  discardPending();
  if (file_ == nullptr) return;
  fileChanged();
  if (::ftruncate(fd(), 0) != 0) ThrowSystemError("cannot empty " + openedPath_);
  lines_.recordCount = 0;
}

void MDTable::addField(std::unique_ptr<MDField> field, std::string_view after) {
  if (field == nullptr) throw std::runtime_error("Table manager creation error");
  // writeQuickly uses the built writer without asking whether it is stale, so the quick path is
  // shut before the list changes. The record length is summed only in countRecords, so fields
  // belong in place before the file is opened.
  quickLineLimit_ = 0;  // the writer is built again
  fieldList_.insert(std::move(field), after);
}

void MDTable::removeField(std::string_view name) {
  quickLineLimit_ = 0;  // the writer is built again
  try {
    fieldList_.remove(name);
  } catch (const std::bad_alloc&) {
    throw std::runtime_error("Table manager out of memory");
  } catch (...) {
    throw std::runtime_error("Table manager creation error");
  }
}

void MDTable::writeRecordLayout(const std::string& folder) const {
  if (fieldList_.fields.empty()) return;
  const std::string path = platform::NativePath(folder) + "/" + name_ + ".records";
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (file == nullptr) return;  // the listing is documentation only
  std::fprintf(file, "Table version: %s\r\n-------------------\r\n", version_.versionString().c_str());
  // Positions in the listing count from 1 and include both ends: widths 8 and 10 are shown as 1-8
  // and 9-18.
  std::int64_t start = 1;
  for (const auto& field : fieldList_.fields) {
    std::fprintf(file, "%-40s%5lld-%-5lld%5d %-5s\r\n", field->name().c_str(), static_cast<long long>(start),
                 static_cast<long long>(start + field->width() - 1), field->width(), field->typeName());
    start += field->width();
  }
  std::fclose(file);
}

// ---------------------------------------------------------------- lookup tables

MDLookupTable::~MDLookupTable() = default;

// Keeps plain pointers to tables that the given map owns. They dangle once that map drops a table,
// so this must be called again with the new map.
void MDLookupTable::setTables(const TableMap& tables) {
  tables_.clear();
  for (const auto& [name, table] : tables) tables_.emplace(name, table.get());
}

MDHeaderTable::MDHeaderTable(std::string name, std::string extension, const EnumMapper* mapper)
    : MDLookupTable(std::move(name), std::move(extension)), mapper_(mapper) {}

MDHeaderTable::~MDHeaderTable() = default;

// Counts pending lines too, and answers 0 for a table the job does not have.
std::int32_t MDHeaderTable::recordCountOf(std::string_view name) const {
  const auto it = tables_.find(name);
  return it == tables_.end() ? 0 : it->second->recordCount();
}

// A missing table answers one blank, not the empty text.
std::string MDHeaderTable::statusOf(std::string_view name) const {
  const auto it = tables_.find(name);
  return it == tables_.end() ? std::string(" ") : it->second->status();
}

namespace {

void SetHeaderText(MDField& field, const std::string& text) {
  auto* alpha = dynamic_cast<MDAlphaField*>(&field);
  if (alpha == nullptr) throw std::runtime_error("header field " + field.name() + " is not a text field");
  alpha->setText(text);
}

// Works for either kind of field, since the count is turned into text when the field is not
// numeric.
void SetHeaderCount(MDField& field, std::int32_t count) {
  if (auto* numeric = dynamic_cast<MDNumericField*>(&field)) {
    numeric->setNumber(count);
  } else {
    SetHeaderText(field, std::to_string(count));
  }
}

}  // namespace

// The header record fills the version, the revision and every table's count
// and status itself; the other fields take the host's values. It reaches
// the file at once.
std::int32_t MDHeaderTable::formatRecord(const FieldValue* values) {
  std::string line;
  std::size_t i = 0;
  for (const auto& field : fieldList_.fields) {
    const std::int32_t slot = mapper_->headerSlot(field->name());
    if (slot == 1) {
      SetHeaderText(*field, version_.versionString());
    } else if (slot == 2) {
      SetHeaderText(*field, std::to_string(version_.revisionMajor) + "." + std::to_string(version_.revisionMinor));
    } else if (slot >= 3 && slot <= 84) {
      const std::string& table = mapper_->headerTableOf(slot);
      if (slot % 2 == 1) {
        SetHeaderCount(*field, recordCountOf(table));
      } else {
        SetHeaderText(*field, statusOf(table));
      }
    } else {
      if (values == nullptr) throw std::runtime_error("no values for a record of " + name_);
      // The index is the field's place in the whole list, so the host's array needs an entry for
      // the self-filled fields as well, although those are not read.
      field->setValue(values[i]);
    }
    field->format(line);
    ++i;
  }
  // Older lines are written first, so that the handler below, which drops everything pending, can
  // lose only this record.
  flush();
  bufferLine(line);
  try {
    flush();
  } catch (...) {
    discardPending();  // the record is not added; only it was pending
    throw;
  }
  // Zero tells writeRecord to count the record, which is why a failure must leave by exception.
  return 0;
}

MDTextTable::~MDTextTable() = default;

// Free text followed by one line per active table of the job. In the file
// every line ends in CR LF.
std::int32_t MDTextTable::formatRecord(const FieldValue* values) {
  // Only the first value is used, whatever fields the table has.
  if (values == nullptr || values[0].text == nullptr) throw std::runtime_error("no text for a record of " + name_);
  std::string text;
  for (const char* c = values[0].text; *c != '\0'; ++c) {
    // Carriage returns are dropped here because the last loop puts one before each line feed:
    // "a\r\nb" becomes "a\nb" and then "a\r\nb" again, not a doubled CR.
    if (*c != '\r') text.push_back(*c);
  }
  for (const auto& [name, table] : tables_) {
    // The job's map holds this table too, but its isActive is always false, so it does not list
    // itself.
    if (table->isActive()) text += kFilePrefix + table->fileName() + "\n";
  }
  std::string line;
  line.reserve(text.size() + 16);
  for (char c : text) {
    if (c == '\n') line.push_back('\r');
    line.push_back(c);
  }
  bufferLine(line);
  return 0;
}

}  // namespace ferrolin
