/*
 * Writes the heads of data files and of their sections through a ByteWriter. A length unknown at
 * the start is filled in later: BeginSection writes a zero length and returns the section's start,
 * which EndSection needs once the body is written.
 */
#include "testing/datafile.h"

#include <stdexcept>

namespace testkit {

namespace {

// A four-character field; the text must fill it exactly.
ByteWriter& FourCharacters(ByteWriter& w, std::string_view text) {
  if (text.size() != 4) throw std::invalid_argument("a four-character field needs four characters");
  return w.Bytes(text);
}

}  // namespace

ByteWriter& WritePackedDate(ByteWriter& w, PackedDate date) { return w.U16LE(date.year).U8(date.month).U8(date.day); }

ByteWriter& WriteShortFileHead(ByteWriter& w, const FileHead& head) {
  w.I32LE(head.version);
  FourCharacters(w, head.kind);
  WritePackedDate(w, head.dataDate);
  return w.U32LE(head.length);
}

ByteWriter& WriteFileHead(ByteWriter& w, const FileHead& head) {
  WriteShortFileHead(w, head);
  return WritePackedDate(w, head.releaseDate);
}

ByteWriter& WriteFilePrefix(ByteWriter& w, const FilePrefix& prefix) {
  // Version 1 has no release date, so its three offsets begin at byte 16 of the prefix, not at
  // byte 20.
  if (prefix.head.version == 1) {
    WriteShortFileHead(w, prefix.head);
  } else {
    WriteFileHead(w, prefix.head);
  }
  return w.I32LE(prefix.stringTableOffset).I32LE(prefix.zip4Offset).I32LE(prefix.stringTableEnd);
}

void PatchFileLength(ByteWriter& w, std::size_t headOffset) {
  // The length follows version, kind and data date, four bytes each, hence 12.
  w.PatchU32LE(headOffset + 12, static_cast<std::uint32_t>(w.size()));
}

std::size_t BeginSection(ByteWriter& w, std::int32_t version, std::string_view name) {
  const std::size_t start = w.size();
  w.Bytes("QV42").I32LE(version);
  FourCharacters(w, name);
  w.U32LE(0);
  return start;
}

std::size_t BeginCountedSection(ByteWriter& w, std::int32_t version, std::string_view name, std::uint32_t count) {
  const std::size_t start = BeginSection(w, version, name);
  w.U32LE(count);
  return start;
}

void EndSection(ByteWriter& w, std::size_t sectionStart) {
  // The length counts the section's own 16-byte head as well as its body.
  w.PatchU32LE(sectionStart + 12, static_cast<std::uint32_t>(w.size() - sectionStart));
}

}  // namespace testkit
