#pragma once
// Version records of module files. A module carries its record as text in
// its section ".ostrel_version" (OSTREL_VERSION_RECORD below); the reader
// finds that section in any ELF file and hands the record out as a block that
// VerQueryValue looks into, as the system's version resources are read.
//
// The record's text, one item a line:
//   FileVersion 1.2.3.4           the fixed file version (four numbers)
//   ProductVersion 1.2.3.4        the fixed product version
//   FileFlags 1                   the file flags (VS_FF_DEBUG = 1)
//   Translation 0409 04E4         a language and code page (hexadecimal)
//   040904E4 FileDescription=...  a named text of a language and code page
// Blank lines are skipped; any other line makes the record unreadable.

#include <cstdint>
#include <string>

#include "platform/window.h"

// Places a version record in the module being built.
#define OSTREL_VERSION_RECORD(text) \
  extern "C" __attribute__((section(".ostrel_version"), used)) const char ostrel_version_record[] = text

namespace platform {

constexpr std::uint32_t VS_FFI_SIGNATURE = 0xFEEF04BD;
constexpr std::uint32_t VS_FF_DEBUG = 0x1;
constexpr std::uint32_t ERROR_RESOURCE_DATA_NOT_FOUND = 1812;
constexpr std::uint32_t ERROR_RESOURCE_TYPE_NOT_FOUND = 1813;

struct VS_FIXEDFILEINFO {
  std::uint32_t dwSignature;
  std::uint32_t dwStrucVersion;
  std::uint32_t dwFileVersionMS;
  std::uint32_t dwFileVersionLS;
  std::uint32_t dwProductVersionMS;
  std::uint32_t dwProductVersionLS;
  std::uint32_t dwFileFlagsMask;
  std::uint32_t dwFileFlags;
  std::uint32_t dwFileOS;
  std::uint32_t dwFileType;
  std::uint32_t dwFileSubtype;
  std::uint32_t dwFileDateMS;
  std::uint32_t dwFileDateLS;
};

// The size of the file's version block; 0 when the file has no readable
// record (ERROR_RESOURCE_TYPE_NOT_FOUND, or ERROR_FILE_NOT_FOUND when the file
// cannot be read). An empty name means the process's executable. handle, when
// given, is set to 0.
std::uint32_t GetFileVersionInfoSize(const std::string& file, std::uint32_t* handle);
// Fills the block (of the size above; a smaller buffer gets
// ERROR_INSUFFICIENT_BUFFER).
BOOL GetFileVersionInfo(const std::string& file, std::uint32_t handle, std::uint32_t size, void* block);
// Looks into a block: "\" gives the VS_FIXEDFILEINFO, "\VarFileInfo\Translation"
// the pairs of 16-bit language and code page, "\StringFileInfo\<llllcccc>\<name>"
// a text (its length counting the NUL). Names ignore ASCII case. False when
// the block holds nothing of the kind.
BOOL VerQueryValue(const void* block, const std::string& subBlock, void** buffer, UINT* length);

}  // namespace platform
