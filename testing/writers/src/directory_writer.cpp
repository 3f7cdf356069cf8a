// The directory writer: the files of its builders, the size list in out.bin's
// tail or in codir.csm, the early-warning text, and writing it all.
#include "testing/directory_writer.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <cstdio>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <utility>

#include "directory_parts.h"

namespace testkit {

namespace directory {

// Assembles the complete directory in memory and writes it to disk. Files() runs the builders,
// adds the size list computed from their results, and only then applies omissions and
// replacements, so the list still describes the generated files. Write() stores that map under a
// folder, leaving zero blocks as holes, and adds the early-warning folder. The text helpers at the
// top are shared with the other builders, whose fixed-width records depend on them.
std::string Digits(long long value, int width) {
  char text[32];
  std::snprintf(text, sizeof text, "%0*lld", width, value);
  return text;
}

// Cuts or fills with blanks to exactly width characters: at width 6, "AB" gains four blanks and
// "ABCDEFGH" becomes "ABCDEF".
std::string Field(const std::string& text, std::size_t width) {
  std::string field = text.substr(0, width);
  field.resize(width, ' ');
  return field;
}

void AppendText(ByteVector& bytes, const std::string& text) { bytes.insert(bytes.end(), text.begin(), text.end()); }

namespace {

constexpr std::size_t kTail = 50000;
constexpr std::string_view kTailMark = "------";
constexpr std::size_t kSparseBlock = 4096;

// Without a slash rfind gives npos, and adding 1 wraps to 0, so the whole name is returned.
std::string BareName(const std::string& relative) { return relative.substr(relative.rfind('/') + 1); }

// The size list's lines, one per file; out.bin is listed without its tail.
std::string SizeLines(const DirectoryDescription& d, const FileMap& files) {
  std::string text;
  for (const std::string& line : d.leadingSizeLines) text += line + d.sizeLineEnd;
  for (const auto& [relative, bytes] : files) {
    const std::string name = BareName(relative);
    if (d.unlisted.count(name) != 0) continue;
    // A listed size replaces the real one in the text only; the file's bytes stay as they are.
    const auto listed = d.listedSizes.find(name);
    const long long size = listed != d.listedSizes.end() ? listed->second : static_cast<long long>(bytes.size());
    text += name + " " + std::to_string(size) + d.sizeLineEnd;
  }
  return text;
}

void AddSizeList(const DirectoryDescription& d, FileMap& files) {
  // Computed before either branch touches the map, so out.bin is counted without its tail and a
  // newly added codir.csm does not list itself.
  const std::string lines = SizeLines(d, files);
  if (d.sizeList == SizeListSource::kCodirCsm) {
    files["codir.csm"] = ByteVector(lines.begin(), lines.end());
    return;
  }
  if (lines.size() + kTailMark.size() > kTail) throw std::invalid_argument("the size list exceeds its tail");
  ByteVector& bin = files["out/out.bin"];
  AppendText(bin, lines);
  // Blanks bring lines, filling and mark to exactly 50000 bytes: 1200 bytes of lines take 48794
  // blanks before the 6-byte mark.
  bin.resize(bin.size() + kTail - kTailMark.size() - lines.size(), ' ');
  AppendText(bin, std::string(kTailMark));
}

// write may accept fewer bytes than asked, so the loop continues from where it stopped until
// nothing is left.
void WriteWhole(int fd, const std::uint8_t* data, std::size_t size) {
  while (size > 0) {
    const ssize_t n = ::write(fd, data, size);
    if (n <= 0) throw std::runtime_error("cannot write a directory file");
    data += n;
    size -= static_cast<std::size_t>(n);
  }
}

}  // namespace

}  // namespace directory

EwsRecord EwsRecord::Header(int month, int day, int year) {
  EwsRecord r;
  r.header = true;
  r.month = month;
  r.day = day;
  r.year = year;
  return r;
}

EwsRecord EwsRecord::Street(std::int32_t zip, std::string pre, std::string name, std::string suffix,
                            std::string post) {
  EwsRecord r;
  r.zip = zip;
  r.pre = std::move(pre);
  r.name = std::move(name);
  r.suffix = std::move(suffix);
  r.post = std::move(post);
  return r;
}

DirectoryWriter::DirectoryWriter(DirectoryDescription description) : description_(std::move(description)) {
  // Reads the member, because the parameter has already been moved from. A block built from the
  // reverse entries replaces a given location block of the same number.
  for (auto& [number, block] : ReverseIndexBlocks(description_.reverseEntries, description_.format))
    description_.locationBlocks[number] = std::move(block);
}

std::map<std::string, ByteVector> DirectoryWriter::Files() const {
  directory::FileMap files;
  directory::AddOutFiles(description_, files);
  directory::AddZipFiles(description_, files);
  directory::AddSideFiles(description_, files);
  directory::AddStatePrefixFile(description_, files);
  directory::AddSizeList(description_, files);
  // These names are full relative paths, unlike the bare names in unlisted. Replacements come
  // last, so they can also bring back an omitted file or add a new one.
  for (const std::string& name : description_.omitted) files.erase(name);
  for (const auto& [name, bytes] : description_.replaced) files[name] = bytes;
  return files;
}

WrittenDirectory DirectoryWriter::Write(const std::string& folder) const {
  WrittenDirectory written;
  written.folder = folder;
  written.ewsFolder = folder + "/ews/";
  for (const auto& [relative, bytes] : Files()) {
    WriteSparseFile(folder + "/" + relative, bytes);
    // The size of the bytes actually written, which can differ from the size list after a
    // replacement.
    written.sizes[relative] = bytes.size();
  }
  // Created even when there is no early-warning text, so the returned ewsFolder exists.
  std::filesystem::create_directories(written.ewsFolder);
  if (description_.ews) {
    const ByteVector text = EwsText(*description_.ews);
    WriteSparseFile(written.ewsFolder + "ews.txt", text);
  }
  return written;
}

void WriteSparseFile(const std::string& path, const ByteVector& bytes) {
  std::filesystem::create_directories(std::filesystem::path(path).parent_path());
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) throw std::runtime_error("cannot create " + path);
  // Blocks of zeros are skipped; since the file was truncated on opening, the gaps read back as
  // zeros. 10000 bytes are examined as 4096, 4096 and 1808.
  for (std::size_t at = 0; at < bytes.size(); at += directory::kSparseBlock) {
    const std::size_t n = std::min(directory::kSparseBlock, bytes.size() - at);
    const bool zero = std::all_of(bytes.begin() + static_cast<std::ptrdiff_t>(at),
                                  bytes.begin() + static_cast<std::ptrdiff_t>(at + n), [](std::uint8_t b) { return b == 0; });
    if (zero) continue;
    // Skipped blocks do not move the file position, so each written block seeks to its own offset.
    if (::lseek(fd, static_cast<off_t>(at), SEEK_SET) < 0) throw std::runtime_error("cannot seek in " + path);
    directory::WriteWhole(fd, bytes.data() + at, n);
  }
  // Sets the full length, which would otherwise fall short when the last blocks were skipped.
  const bool sized = ::ftruncate(fd, static_cast<off_t>(bytes.size())) == 0;
  ::close(fd);
  if (!sized) throw std::runtime_error("cannot size " + path);
}

}  // namespace testkit
