#pragma once
// The property store of an engine task. Every value is text, kept under the
// property's key in a section of the store's settings file (or of the JSON
// configuration while one exists); whole sections are cached in memory and
// writes go straight through. A set of ids is answered specially: values kept
// only in memory, values computed from other properties, ZIP Code lists
// spread over numbered keys, the sequence id, the switch to another file,
// the product configuration (data-file paths, product name, log level) and
// the two passwords, which are stored in protected form.
//
// The task classes reach the operations under these names: the property
// getter is GetStringProperty, the setter SetPropertyFromVariantCode, the
// section property accessor reads with GetPropertyAsVariant and writes with
// SetPropertyFromVariant, integers are read with GetIntProperty, and task
// initialisation calls Reset.
//
// A store belongs to one task and takes no lock: callers that use one task
// from several threads serialise their calls.

#include <cstdint>
#include <map>
#include <string>
#include <type_traits>
#include <vector>

#include "errorhandling/GenericError.h"
#include "generalcode/ConfigJSON.h"
#include "generalcode/VokraVariant.h"
#include "platform/cstring.h"

namespace USImplementation {

class CUSProperties {
 public:
  // Instance-level ids at their defaults, the default file name "Vokra.INI",
  // nothing cached, no current template, no sequence id, a tab as the
  // separator of the data-file path list.
  CUSProperties();
  ~CUSProperties();
  CUSProperties(const CUSProperties&) = delete;
  CUSProperties& operator=(const CUSProperties&) = delete;

  // Reads. An empty section or key means the table's. The output is set only
  // on success unless said otherwise.
  ErrorHandling::CGenericError GetProperty(std::int32_t id, const platform::CString& section,
                                           const platform::CString& key, platform::CString& out);
  ErrorHandling::CGenericError GetPropertyByKey(std::int32_t id, const platform::CString& key,
                                                platform::CString& out);
  ErrorHandling::CGenericError GetStringProperty(std::int32_t id, platform::CString& out);
  // The text's leading decimal integer; non-zero is true.
  ErrorHandling::CGenericError GetBoolProperty(std::int32_t id, bool& out);
  ErrorHandling::CGenericError ReadIntProperty(std::int32_t id, int& out);
  // 0, or the error's detail code.
  int GetIntProperty(std::int32_t id, int* out);
  // Reads with an empty key into the variant as a narrow text.
  ErrorHandling::CGenericError GetPropertyAsVariant(std::int32_t id, const platform::CString& section,
                                                    VokraVariant& out);
  // The plain read: the stored value or the table's default, no special ids.
  ErrorHandling::CGenericError ReadStoredProperty(std::int32_t id, const platform::CString& section,
                                                  const platform::CString& key, platform::CString& out);
  ErrorHandling::CGenericError ReadStoredPropertyByKey(std::int32_t id, const platform::CString& key,
                                                       platform::CString& out);
  // Whether the id's key is present in its section.
  bool IsPropertyStored(std::int32_t id);
  // Fills an empty section, key or default from the table; false when the id
  // has no row.
  bool GetPropertyLocation(std::int32_t id, platform::CString& section, platform::CString& key,
                           platform::CString& defaultText, std::int32_t& ownerList);
  // False for an id that is not kept in memory.
  bool GetInstanceLevelProperty(std::int32_t id, platform::CString& out);
  // The non-empty names of the named list whose count property is countId.
  void GetNameList(std::int32_t countId, std::vector<platform::CString>& names);

  // Writes.
  ErrorHandling::CGenericError SetProperty(std::int32_t id, const platform::CString& section,
                                           const platform::CString& key, const platform::CString& value);
  ErrorHandling::CGenericError SetPropertyByKey(std::int32_t id, const platform::CString& key,
                                                const platform::CString& value);
  ErrorHandling::CGenericError SetStringProperty(std::int32_t id, const platform::CString& value);
  // True is stored as "-1", false as "0".
  ErrorHandling::CGenericError SetBoolProperty(std::int32_t id, bool value);
  ErrorHandling::CGenericError SetIntProperty(std::int32_t id, int value);
  ErrorHandling::CGenericError SetPropertyFromVariant(std::int32_t id, const platform::CString& section,
                                                      const VokraVariant& value);
  // 0, or the error's detail code.
  int SetPropertyFromVariantCode(std::int32_t id, const VokraVariant& value);
  // The plain write: the value under the key, and the section added to the
  // named list that owns the property.
  ErrorHandling::CGenericError WriteStoredProperty(std::int32_t id, const platform::CString& section,
                                                   const platform::CString& key, const platform::CString& value);
  ErrorHandling::CGenericError WriteStoredPropertyByKey(std::int32_t id, const platform::CString& key,
                                                        const platform::CString& value);
  // False for an id that is not kept in memory.
  bool SetInstanceLevelProperty(std::int32_t id, const platform::CString& value);
  // Writes the distinct non-empty names, in their first order, as the list.
  void SetNameList(std::int32_t countId, const std::vector<platform::CString>& names);
  // The current template becomes "Generic Template", the report selection
  // off. Always succeeds.
  ErrorHandling::CGenericError Reset();

  // The settings file the store reads and writes.
  const platform::CString& GetFileName() const { return fileName_; }

 private:
  void EnsureSectionLoaded(const platform::CString& section);
  bool HasStoredKey(const platform::CString& section, const platform::CString& key);
  void WriteKey(const platform::CString& section, const platform::CString& key, const platform::CString& value);
  void ReplaceSection(const platform::CString& section, const Configuration::SectionMap& map);
  // The section that holds the entries of the named list counted by countId.
  platform::CString NameListSection(std::int32_t countId);
  void IndexName(const platform::CString& name, std::int32_t countId);
  platform::CString ReadZipList(const char* prefix, std::int32_t id);
  void WriteZipList(const char* prefix, std::int32_t id, const platform::CString& value);
  void GenerateSequenceId();
  void ResetIniPath(const platform::CString& path);
  void CreateIniFromOld(const platform::CString& path);
  ErrorHandling::CGenericError CheckPrinterName(std::int32_t id, const platform::CString& value);
  ErrorHandling::CGenericError ReadComputedProperty(std::int32_t id, const platform::CString& section,
                                                    const platform::CString& key, platform::CString& out,
                                                    bool& handled);
  ErrorHandling::CGenericError WriteComputedProperty(std::int32_t id, const platform::CString& section,
                                                     const platform::CString& key, const platform::CString& value,
                                                     bool& handled);
  ErrorHandling::CGenericError WriteProtectedProperty(std::int32_t id, const platform::CString& section,
                                                      const platform::CString& key, const platform::CString& value);

  std::map<std::int32_t, platform::CString> instanceValues_;
  platform::CString fileName_;
  std::map<platform::CString, Configuration::SectionMap> sectionCache_;
  platform::CString currentTemplate_;
  bool reportSelection_ = false;
  bool sequenceIdKnown_ = false;
  bool sequenceIdGenerated_ = false;
  platform::CString sequenceId_;
  char pathDelimiter_ = '\t';
};

// The default text of a property: the table's default for an id with a row,
// otherwise empty.
platform::CString GetPropertyDefault(std::int32_t id);

// The settings section and key of the start tree that protected values are
// coded with; without a value there the coder's built-in tree is used.
extern const char* const kProtectedValueSection;
extern const char* const kProtectedValueTreeKey;

// List utilities of the store.
using NameIterator = std::vector<platform::CString>::iterator;
// Moves the names that are not internal to the front, in their order, and
// returns the end of them. Internal: "Generic Template", names beginning with
// "WorkingTemplate", "VOKRA_UTIL_PRIVATE" (letter case counts).
NameIterator RemoveInternalTemplateNames(NameIterator first, NameIterator last);
void RemoveInternalTemplateNames(std::vector<platform::CString>& names);
// Each name becomes name + ":" + the template's LastModified text (property
// 601 read from the section of that name).
void DecorateTemplateNames(NameIterator first, NameIterator last, CUSProperties& store);
// The initial text, then for each value in map order the separator and the
// value.
platform::CString JoinMapValues(Configuration::SectionMap::const_iterator first,
                                Configuration::SectionMap::const_iterator last, const platform::CString& initial,
                                char separator);
// Appends the pieces between separators, empty ones included, and the piece
// after the last separator; an empty range appends nothing.
void SplitAtByte(const char* first, const char* last, char separator, std::vector<platform::CString>& out);
// The value as text; a variant without a value raises std::bad_variant_access.
platform::CString FormatVariantAsCString(const VokraVariant& value);

// The two-byte field of a record's serialisation: hands the member (its bytes
// as they lie in memory) and the width 2 to the stream's Write and returns
// whatever that answers.
template <typename Stream, typename Member>
  requires(sizeof(Member) == 2 && std::is_trivially_copyable_v<Member>)
decltype(auto) WriteTwoByteField(Stream& stream, const Member& member) {
  return stream.Write(&member, 2);
}

}  // namespace USImplementation
