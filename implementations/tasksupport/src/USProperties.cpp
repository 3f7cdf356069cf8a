/*
 * Reads and writes task properties by numeric id, hiding whether a value lives in memory, is
 * worked out from other properties, or sits in a settings file. GetProperty and SetProperty are
 * the central entry points: they try the instance values first, then the computed cases, then the
 * stored text, and the typed variants convert around them. Computed cases often call back into
 * these entry points with another id or with an explicit key. Stored reads go through a
 * per-section cache that belongs to the current file name, so changing the file must clear it. The
 * current template also takes part in choosing a section.
 */
#include "tasksupport/USProperties.h"

#include <ctime>
#include <iterator>
#include <optional>
#include <set>
#include <string>
#include <utility>

#include "errorhandling/ResultCodes.h"
#include "filehandling/PathHelpers.h"
#include "generalcode/ConfigAccess.h"
#include "generalcode/ConfigurationBuilder.h"
#include "generalcode/FieldRoutines.h"
#include "generalcode/LoadTimeConstants.h"
#include "generalcode/Logger.h"
#include "generalcode/StringUtilities.h"
#include "platform/clock.h"
#include "platform/printers.h"
#include "tasksupport/AdaptiveHuffmanCoder.h"
#include "tasksupport/TaskPropertyIds.h"
#include "tasksupport/TaskPropertyTable.h"

#define STORE_LOG(level, message) OSTREL_LOG(propertyAccessLogDomain, level, message)

namespace USImplementation {

using GeneralCode::FormatZeroPadded;
using GeneralCode::JoinWithSeparator;
using GeneralCode::SplitByDelimiter;
using ErrorHandling::CGenericError;
using platform::CString;
namespace ErrorType = ErrorHandling::ErrorType;
namespace ResultCode = ErrorHandling::ResultCode;

// Section and key under which the settings file may hold the start tree for protected values.
// Stored values depend on that tree, because decoding has to begin from the tree that encoding
// began from.
const char* const kProtectedValueSection = "ProtectedValues";
const char* const kProtectedValueTreeKey = "CoderStartTree";

namespace {

// The ids kept in memory only, in the order they are created.
constexpr std::int32_t kInstanceLevelIds[] = {TaskPropertyId::PresortCookie,
                                              TaskPropertyId::CertifyFirst,
                                              TaskPropertyId::ListName300,
                                              TaskPropertyId::ShowSortProgress,
                                              TaskPropertyId::HideSortProgress,
                                              TaskPropertyId::EnableDesigner,
                                              TaskPropertyId::INTERNAL_PT_JOB_GUID,
                                              TaskPropertyId::CurrentMailerTemplate,
                                              TaskPropertyId::InstanceValue6859,
                                              TaskPropertyId::DPBarcodeGeneration,
                                              TaskPropertyId::EffectiveIMServiceOption,
                                              TaskPropertyId::InstanceValue7222};

// The two passwords, stored as "#" followed by their protected-value text.
bool IsProtectedProperty(std::int32_t id) {
  return id == TaskPropertyId::RellquistPassword || id == TaskPropertyId::RellquistClientTrackingPassword;
}

// ZIP Code lists kept under the keys prefix0, prefix1, ...
const char* ZipListPrefix(std::int32_t id) {
  // A null result means that the id is not a ZIP Code list; the computed read and write use it as
  // that test.
  switch (id) {
    case TaskPropertyId::DDUZip:
      return "Zip";
    case TaskPropertyId::SCFZip:
      return "SCFZip";
    case TaskPropertyId::BMCZip:
      return "BMCZip";
    case TaskPropertyId::ExceptionalDispatchList:
      return "ExceptZip";
    case TaskPropertyId::ExtendInCountyRateList:
      return "ICZip";
    case TaskPropertyId::ADCZip:
      return "ADCZip";
    default:
      return nullptr;
  }
}

// Report printers: a name must be installed unless the reports do not go to
// a printer (ReportsDestination 2).
bool IsReportPrinterProperty(std::int32_t id) {
  switch (id) {
    case TaskPropertyId::PrinterCASSForm275:
    case TaskPropertyId::DefaultPrinter:
    case TaskPropertyId::PrinterQualification:
    case TaskPropertyId::PrinterPresort:
    case TaskPropertyId::PrinterPSForm:
    case TaskPropertyId::PrinterZone:
    case TaskPropertyId::PrinterCASSForm333:
    case TaskPropertyId::RT_REPORT_PRINTER_SETTINGREPORT:
    case TaskPropertyId::PrinterZipCodeListing:
    case TaskPropertyId::PrinterContainerList:
    case TaskPropertyId::PrinterDropShip:
    case TaskPropertyId::PrinterManifest:
    case TaskPropertyId::PostageSummaryPrinter:
      return true;
    default:
      return false;
  }
}

// The properties that follow the default printer, in writing order.
constexpr std::int32_t kPrinterFanOut[] = {
    TaskPropertyId::PrinterQualification, TaskPropertyId::PrinterPresort,      TaskPropertyId::PrinterTrayLabels,
    TaskPropertyId::PrinterPSForm,        TaskPropertyId::PrinterCASSForm333,  TaskPropertyId::PrinterDropShip,
    TaskPropertyId::PrinterContainerList, TaskPropertyId::PrinterZone,         TaskPropertyId::PrinterManifest,
    TaskPropertyId::PrinterFacingSlips,   TaskPropertyId::PrinterPalletLabels, TaskPropertyId::PostageSummaryPrinter,
    TaskPropertyId::PrinterZipCodeListing};
// The printers that the default printer is read back from, in reading order.
constexpr std::int32_t kPrinterReadBack[] = {TaskPropertyId::PrinterQualification, TaskPropertyId::PrinterPresort,
                                             TaskPropertyId::PrinterPSForm,        TaskPropertyId::PrinterCASSForm333,
                                             TaskPropertyId::PrinterDropShip,      TaskPropertyId::PrinterContainerList,
                                             TaskPropertyId::PrinterZone};
// The report switches that AllReports reads and (with PrintFacingSlips) writes.
constexpr std::int32_t kReportSwitches[] = {TaskPropertyId::RPTCASSForm,       TaskPropertyId::RPTQualification,
                                            TaskPropertyId::RPTPresort,        TaskPropertyId::RPTPSForm,
                                            TaskPropertyId::RPTZone,           TaskPropertyId::RPTTrayLabels,
                                            TaskPropertyId::RPTZIPCodeListing, TaskPropertyId::RPTContainerListing,
                                            TaskPropertyId::RPTMultipleEntry};

// Gives the errors raised here the same type and code, so callers can tell them apart by message
// alone.
CGenericError StoreError(const std::string& message) {
  return CGenericError::CGenericErrorWithStringAndCode(ErrorType::InvalidArgument, message,
                                                       ResultCode::InvalidArgument);
}

// Entries of a named list are keyed by a zero-based index. IndexName, GetNameList and SetNameList
// share this helper so that they agree on the keys.
CString ListKey(std::int32_t index) { return "N" + GeneralCode::FormatZeroPadded(index, 0); }

// Builds the key of one ZIP Code entry: prefix "SCFZip" and index 2 give "SCFZip2".
CString ZipListKey(const char* prefix, std::size_t index) {
  CString key;
  key.Format("%s%zu", prefix, index);
  return key;
}

// The start tree of the protected-value coder: the one in the settings, or
// the coder's own when the settings hold none.
CGenericError LoadCoderStartTree(const CString& fileName, HuffmanStartTree& tree) {
  // A failed read and an empty text both select the built-in tree. Text that is present but cannot
  // be parsed is reported as an error instead of falling back, since another tree would decode to
  // something else.
  CString text;
  if (!Configuration::ReadConfigString(kProtectedValueSection, kProtectedValueTreeKey, "", text, fileName) ||
      text.IsEmpty()) {
    tree = BuiltInHuffmanStartTree();
    return CGenericError::NoError();
  }
  return ParseHuffmanStartTree(text.str(), tree);
}

}  // namespace

// An unknown id gives an empty string, which cannot be told from a row whose default is empty.
CString GetPropertyDefault(std::int32_t id) {
  const TaskPropertyRow* row = FindTaskPropertyRow(id);
  return row != nullptr ? CString(row->defaultText) : CString();
}

CUSProperties::CUSProperties() {
  // Creating the entries here is what makes these ids instance-level: the getter and setter look
  // an id up and do not add it when it is missing.
  for (std::int32_t id : kInstanceLevelIds) instanceValues_[id] = GetPropertyDefault(id);
  // An empty path selects the default settings file name.
  ResetIniPath("");
}

CUSProperties::~CUSProperties() = default;

// ---------------------------------------------------------------------------
// Location, section cache and the plain read and write

bool CUSProperties::GetPropertyLocation(std::int32_t id, CString& section, CString& key, CString& defaultText,
                                        std::int32_t& ownerList) {
  // section, key and defaultText are both input and output: a non-empty one is kept and an empty
  // one is filled from the table. ownerList is overwritten in any case. For an unknown id nothing
  // is changed.
  const TaskPropertyRow* row = FindTaskPropertyRow(id);
  if (row == nullptr) return false;
  // The section can depend on the current template and the current mailer template, so one id may
  // lead to different sections over time. Callers should resolve it anew instead of holding on to
  // an earlier result.
  if (section.IsEmpty())
    section = TaskPropertySection(id, currentTemplate_, instanceValues_[TaskPropertyId::CurrentMailerTemplate]);
  if (key.IsEmpty()) key = row->key;
  if (defaultText.IsEmpty()) defaultText = row->defaultText;
  ownerList = row->ownerList;
  return true;
}

void CUSProperties::EnsureSectionLoaded(const CString& section) {
  // Presence in the cache means that the whole section has been read, even if it turned out empty.
  if (sectionCache_.count(section) != 0) return;
  // Indexing adds the entry before the read fills it, which is why the handler below has to take
  // it out again.
  Configuration::SectionMap& entry = sectionCache_[section];
  try {
    // A missing section stays cached as an empty one.
    Configuration::ReadConfigSection(section, entry, fileName_, false);
  } catch (...) {
    // A section that could not be read is read again next time rather than
    // served as empty.
    sectionCache_.erase(section);
    throw;
  }
}

// A key with an empty value counts as stored. On return the section is in the cache, so callers
// may index the cache directly.
bool CUSProperties::HasStoredKey(const CString& section, const CString& key) {
  EnsureSectionLoaded(section);
  return sectionCache_[section].count(key) != 0;
}

void CUSProperties::WriteKey(const CString& section, const CString& key, const CString& value) {
  auto cached = sectionCache_.find(section);
  // Just an already loaded section is updated. Adding an entry here for an unloaded one would make
  // EnsureSectionLoaded take this single key for the full section and hide the keys in the file.
  if (cached != sectionCache_.end()) cached->second[key] = value;
  // This adds a log entry and nothing more; the value is written either way.
  if (section == "PermitNames" && value.Find("WorkingTemplate") >= 0) {
    STORE_LOG(Logging::LogInfo, "USProperties.cpp 912: Pushing WT into PN\n");
  }
  Configuration::WriteConfigString(section, key, value, fileName_);
}

// Swaps the whole section in the cache and hands the whole map to the file writer. The cache entry
// counts as loaded afterwards, so the section is not read back.
void CUSProperties::ReplaceSection(const CString& section, const Configuration::SectionMap& map) {
  sectionCache_[section] = map;
  Configuration::WriteConfigSection(section, map, fileName_);
}

CGenericError CUSProperties::ReadStoredProperty(std::int32_t id, const CString& section, const CString& key,
                                                CString& out) {
  CString where = section;
  CString name = key;
  CString defaultText;
  std::int32_t ownerList = -1;
  if (!GetPropertyLocation(id, where, name, defaultText, ownerList)) return StoreError("Unknown Property ID");
  // The default applies when the key is missing. A key stored with an empty value gives the empty
  // value.
  out = HasStoredKey(where, name) ? sectionCache_[where][name] : defaultText;
  // Reading this id has a side effect: it sets the template that GetPropertyLocation uses to
  // choose sections from then on.
  if (id == TaskPropertyId::CurrentTemplate) currentTemplate_ = out;
  return CGenericError::NoError();
}

// The empty section asks GetPropertyLocation to fill in the one from the table.
CGenericError CUSProperties::ReadStoredPropertyByKey(std::int32_t id, const CString& key, CString& out) {
  return ReadStoredProperty(id, CString(), key, out);
}

CGenericError CUSProperties::WriteStoredProperty(std::int32_t id, const CString& section, const CString& key,
                                                 const CString& value) {
  CString text = value;
  if (id == TaskPropertyId::CurrentTemplate) {
    if (text.IsEmpty()) text = "Generic Template";
    // The template is switched before the location is resolved below, so the lookup already sees
    // the new one.
    currentTemplate_ = text;
    // With no name count stored yet, the list of templates starts with this one as its sole entry.
    if (!IsPropertyStored(TaskPropertyId::NumNames)) SetNameList(TaskPropertyId::NumNames, {text});
  }
  CString where = section;
  CString name = key;
  CString defaultText;
  std::int32_t ownerList = -1;
  if (!GetPropertyLocation(id, where, name, defaultText, ownerList)) {
    STORE_LOG(Logging::LogWarn, "Failed to write the entry (property " << id << ") \"" << section.str() << "\":\""
                                                                       << key.str() << "\" to \"" << fileName_.str()
                                                                       << "\" (value \"" << text.str() << "\").");
    return StoreError("Unknown Property ID");
  }
  WriteKey(where, name, text);
  // What goes into the owner list is the section's name, not the value: writing a property of a
  // named item also makes that item appear in its list.
  if (ownerList != -1) IndexName(where, ownerList);
  return CGenericError::NoError();
}

CGenericError CUSProperties::WriteStoredPropertyByKey(std::int32_t id, const CString& key, const CString& value) {
  return WriteStoredProperty(id, CString(), key, value);
}

// Tells whether the settings file has the key at the property's usual location. Table defaults,
// instance values and computed values do not count.
bool CUSProperties::IsPropertyStored(std::int32_t id) {
  CString section;
  CString key;
  CString defaultText;
  std::int32_t ownerList = -1;
  if (!GetPropertyLocation(id, section, key, defaultText, ownerList)) return false;
  return HasStoredKey(section, key);
}

// ---------------------------------------------------------------------------
// Named lists

CString CUSProperties::NameListSection(std::int32_t countId) {
  // The entries of a list live in the same section as its count, so locating the count property is
  // enough.
  CString section;
  CString countKey;
  CString defaultText;
  std::int32_t ownerList = -1;
  GetPropertyLocation(countId, section, countKey, defaultText, ownerList);
  return section;
}

// Appends a name unless it is already listed, so repeated writes to one section do not add it
// again. With a count of 2 holding N0 and N1, a new name goes to N2 and the count becomes 3.
void CUSProperties::IndexName(const CString& name, std::int32_t countId) {
  // The zero stands if the count cannot be read, and the list is then treated as empty.
  int count = 0;
  ReadIntProperty(countId, count);
  const CString listSection = NameListSection(countId);
  for (int i = 0; i < count; ++i) {
    CString listed;
    GetProperty(countId, listSection, ListKey(i), listed);
    if (listed == name) return;
  }
  STORE_LOG(Logging::LogInfo, "Indexing " << name.str() << " into " << listSection.str() << "\n");
  // The entry is written before the count. If this write throws, the count still covers just the
  // earlier entries.
  SetProperty(countId, listSection, ListKey(count), name);
  SetIntProperty(countId, count + 1);
}

void CUSProperties::GetNameList(std::int32_t countId, std::vector<CString>& names) {
  names.clear();
  int count = 0;
  ReadIntProperty(countId, count);
  const CString listSection = NameListSection(countId);
  for (int i = 0; i < count; ++i) {
    CString name;
    GetProperty(countId, listSection, ListKey(i), name);
    // Empty entries are skipped, so the result can be shorter than the stored count and positions
    // in it need not match the N keys.
    if (!name.IsEmpty()) names.push_back(name);
  }
}

// Empty names are dropped, and of repeated names the first is kept. For B, A, B and an empty name,
// the count is 2 with N0 = B and N1 = A. Entries from a longer earlier list are not erased; they
// fall outside the new count and are no longer read.
void CUSProperties::SetNameList(std::int32_t countId, const std::vector<CString>& names) {
  // This set supplies the count alone. It is sorted, so the loop below goes over the input again
  // to keep the caller's order.
  std::set<CString> distinct;
  for (const CString& name : names) {
    if (!name.IsEmpty()) distinct.insert(name);
  }
  SetIntProperty(countId, static_cast<int>(distinct.size()));
  const CString listSection = NameListSection(countId);
  std::set<CString> written;
  int index = 0;
  for (const CString& name : names) {
    if (name.IsEmpty() || !written.insert(name).second) continue;
    SetProperty(countId, listSection, ListKey(index++), name);
  }
}

// ---------------------------------------------------------------------------
// Instance-level values

bool CUSProperties::GetInstanceLevelProperty(std::int32_t id, CString& out) {
  // False means that the id is not instance-level and that the caller should go on to the next
  // kind of property; it does not signal a failure.
  auto value = instanceValues_.find(id);
  if (value == instanceValues_.end()) return false;
  out = value->second;
  STORE_LOG(Logging::LogInfo, "GetInstanceLevelProperty(" << id << ") => \"" << out.str() << "\"");
  return true;
}

bool CUSProperties::SetInstanceLevelProperty(std::int32_t id, const CString& value) {
  // As in the getter, false passes the id on. A value set here stays in memory and is not written
  // to the file.
  auto stored = instanceValues_.find(id);
  if (stored == instanceValues_.end()) return false;
  stored->second = value;
  STORE_LOG(Logging::LogInfo, "SetInstanceLevelProperty(" << id << ", \"" << value.str() << "\")");
  return true;
}

// ---------------------------------------------------------------------------
// Reads

CGenericError CUSProperties::GetProperty(std::int32_t id, const CString& section, const CString& key, CString& out) {
  // Section and key play no part for an instance-level id.
  if (GetInstanceLevelProperty(id, out)) return CGenericError::NoError();
  bool handled = false;
  CGenericError e = ReadComputedProperty(id, section, key, out, handled);
  if (handled) return e;
  CString text;
  e = ReadStoredProperty(id, section, key, text);
  if (e.IsError()) return e;
  // Without the leading # the text is returned as it stands, so a password held in plain form can
  // still be read. With it, the text after the first character is decoded.
  if (IsProtectedProperty(id) && text.GetLength() > 0 && text[0] == '#') {
    std::string plain = text.Mid(1).str();
    HuffmanStartTree tree;
    e = LoadCoderStartTree(fileName_, tree);
    if (!e.IsError()) {
      // An adaptive coder changes its tree as it works, so a value needs a new coder that begins
      // at the start tree.
      CAdaptiveHuffmanCoder coder(std::move(tree));
      e = DecodeProtectedValue(coder, plain);
    }
    if (e.IsError()) {
      // On a decoding failure the caller gets the error together with the undecoded text, marker
      // included.
      out = text;
      return e;
    }
    out = plain;
    return CGenericError::NoError();
  }
  out = text;
  return CGenericError::NoError();
}

CGenericError CUSProperties::ReadComputedProperty(std::int32_t id, const CString& section, const CString& key,
                                                  CString& out, bool& handled) {
  // Handled is assumed and cleared again in the cases that leave the id to the stored path. When
  // it is cleared, the returned error is ignored by the caller.
  handled = true;
  if (const char* prefix = ZipListPrefix(id)) {
    // A key names a single entry, which is read as stored text. ReadZipList fetches its entries
    // through GetProperty with such keys, so this branch also ends the recursion.
    if (!key.IsEmpty()) {
      handled = false;
      return CGenericError::NoError();
    }
    out = ReadZipList(prefix, id);
    return CGenericError::NoError();
  }
  switch (id) {
    case TaskPropertyId::INIFilename:
      out = fileName_;
      return CGenericError::NoError();
    case TaskPropertyId::TCFFilename: {
      // A stored file name wins, and the stored path also supplies the default when no ConfigPath
      // is stored. Otherwise the name is built from the ConfigPath folder and the default file
      // name.
      if (IsPropertyStored(TaskPropertyId::TCFFilename) || !IsPropertyStored(TaskPropertyId::ConfigPath))
        return ReadStoredProperty(TaskPropertyId::TCFFilename, section, key, out);
      CString folder;
      GetPropertyByKey(TaskPropertyId::ConfigPath, CString(), folder);
      // The placeholder lets the configured folder be given relative to the module's directory.
      folder.Replace("%MODULE_PATH%", FileHandling::GetModuleDirectory().c_str());
      out = FileHandling::JoinPath(folder.str(), GetPropertyDefault(TaskPropertyId::TCFFilename).str());
      return CGenericError::NoError();
    }
    case TaskPropertyId::FieldDelimiter:
      out = CString(pathDelimiter_);
      return CGenericError::NoError();
    case TaskPropertyId::ListName278:
      // The two list name ids share one value, which is held as an instance value under
      // ListName300.
      return GetPropertyByKey(TaskPropertyId::ListName300, key, out);
    case TaskPropertyId::DefaultPrinter: {
      // A name is returned when the seven read-back printers agree, otherwise an empty string. The
      // other printers that a write sets, such as the one for facing slips, may differ without
      // affecting this.
      CString first;
      bool same = true;
      for (std::int32_t printer : kPrinterReadBack) {
        CString name;
        GetStringProperty(printer, name);
        if (printer == kPrinterReadBack[0]) {
          first = name;
        } else if (!(name == first)) {
          same = false;
        }
      }
      out = same ? first : CString();
      return CGenericError::NoError();
    }
    case TaskPropertyId::AllReports: {
      bool all = true;
      for (std::int32_t report : kReportSwitches) {
        // Declared inside the loop so that a switch that cannot be read counts as off and does not
        // inherit the previous one's state.
        bool on = false;
        GetBoolProperty(report, on);
        all = all && on;
      }
      out = all ? "1" : "0";
      return CGenericError::NoError();
    }
    case TaskPropertyId::TemplateNameList:
    case TaskPropertyId::TemplateNameListWithDates: {
      std::vector<CString> names;
      // The names are read from the stored list and filtered afterwards, so internal names may be
      // in the file without showing up here. Dates are added just for the second id.
      GetNameList(TaskPropertyId::NumNames, names);
      RemoveInternalTemplateNames(names);
      if (id == TaskPropertyId::TemplateNameListWithDates) DecorateTemplateNames(names.begin(), names.end(), *this);
      GeneralCode::JoinWithSeparator(out, ";", names);
      return CGenericError::NoError();
    }
    case TaskPropertyId::PrinterList: {
      std::vector<CString> printers;
      GeneralCode::ListPrinters(printers);
      GeneralCode::JoinWithSeparator(out, ";", printers);
      return CGenericError::NoError();
    }
    case TaskPropertyId::Reserved620:
    case TaskPropertyId::Reserved621:
    case TaskPropertyId::Reserved622:
      // These ids succeed without touching out, so the caller keeps whatever it passed in.
      return CGenericError::NoError();
    case TaskPropertyId::SequenceID:
      // The id is settled on first use and then kept for the life of the object. One generated
      // here is not written to the file.
      if (!sequenceIdKnown_) {
        CString stored;
        ReadStoredProperty(TaskPropertyId::SequenceID, section, key, stored);
        if (!stored.IsEmpty()) {
          sequenceId_ = stored;
        } else {
          GenerateSequenceId();
        }
        sequenceIdKnown_ = true;
      }
      out = sequenceId_;
      return CGenericError::NoError();
    case TaskPropertyId::ReportSelection:
      out = reportSelection_ ? "-1" : "0";
      return CGenericError::NoError();
    case TaskPropertyId::DataFilePaths: {
      Configuration::SectionMap paths;
      // Read straight from the file and not through the section cache, because the matching write
      // also bypasses the cache.
      if (!Configuration::ReadConfigSection("AddressDataFiles", paths, fileName_, false)) {
        out.Empty();
        return StoreError("Error retrieving data file paths");
      }
      // The first path seeds the join and the range starts at the second, so delimiters fall
      // between paths. The empty check must come first, since an empty map has no first element to
      // read.
      out = paths.empty() ? CString()
                          : JoinMapValues(std::next(paths.cbegin()), paths.cend(), paths.cbegin()->second,
                                          pathDelimiter_);
      return CGenericError::NoError();
    }
    case TaskPropertyId::ProductName:
      if (!Configuration::ReadConfigString("ProductConfig", "ProductName", "", out, fileName_)) {
        out.Empty();
        return StoreError("Error retrieving Tolvane config");
      }
      return CGenericError::NoError();
    case TaskPropertyId::LogLevel:
      if (!Configuration::ReadConfigString("Logging", "LogLevel", "", out, fileName_)) {
        out.Empty();
        return StoreError("Error retrieving log level");
      }
      return CGenericError::NoError();
    default:
      handled = false;
      return CGenericError::NoError();
  }
}

CGenericError CUSProperties::GetPropertyByKey(std::int32_t id, const CString& key, CString& out) {
  return GetProperty(id, CString(), key, out);
}

CGenericError CUSProperties::GetStringProperty(std::int32_t id, CString& out) {
  return GetProperty(id, CString(), CString(), out);
}

CGenericError CUSProperties::GetBoolProperty(std::int32_t id, bool& out) {
  int value = 0;
  CGenericError e = ReadIntProperty(id, value);
  // Any non-zero number is true, so the "-1" written by SetBoolProperty and the "1" returned for
  // AllReports both read as on. On error out is unchanged.
  if (!e.IsError()) out = value != 0;
  return e;
}

CGenericError CUSProperties::ReadIntProperty(std::int32_t id, int& out) {
  CString text;
  CGenericError e = GetProperty(id, CString(), CString(), text);
  if (!e.IsError()) out = GeneralCode::CStringToInt(text);
  return e;
}

// Returns 0 on success and the error's code otherwise. out may be null when just the code is
// wanted, and it is not written on failure.
int CUSProperties::GetIntProperty(std::int32_t id, int* out) {
  int value = 0;
  const CGenericError e = ReadIntProperty(id, value);
  if (e.IsError()) return e.code;
  if (out != nullptr) *out = value;
  return 0;
}

CGenericError CUSProperties::GetPropertyAsVariant(std::int32_t id, const CString& section, VokraVariant& out) {
  CString text;
  CGenericError e = GetProperty(id, section, CString(), text);
  if (!e.IsError()) out.AssignStdString(text.str());
  return e;
}

// Joins the entries with commas up to the first empty one: 10001, 10002 and an empty third give
// "10001,10002". At most 1001 entries are read, indexes 0 to 1000.
CString CUSProperties::ReadZipList(const char* prefix, std::int32_t id) {
  CString list;
  for (std::size_t i = 0; i <= 1000; ++i) {
    CString value;
    GetPropertyByKey(id, ZipListKey(prefix, i), value);
    if (value.IsEmpty()) break;
    if (i > 0) list += ",";
    list += value;
  }
  return list;
}

// ---------------------------------------------------------------------------
// Writes

CGenericError CUSProperties::CheckPrinterName(std::int32_t id, const CString& value) {
  // An empty name is accepted for any id, which allows a printer setting to be cleared.
  if (value.IsEmpty()) return CGenericError::NoError();
  // Zero remains if the destination cannot be read, and the name is then checked against the
  // installed printers.
  int destination = 0;
  if (id == TaskPropertyId::PrinterTrayLabels) {
    ReadIntProperty(TaskPropertyId::LabelsDestination, destination);
    // Tray labels follow their own destination setting, where both 2 and 3 lift the check. The
    // destination therefore has to be set before a name that is not installed can be stored.
    if (destination == 2 || destination == 3) return CGenericError::NoError();
  } else if (IsReportPrinterProperty(id)) {
    ReadIntProperty(TaskPropertyId::ReportsDestination, destination);
    if (destination == 2) return CGenericError::NoError();
  } else {
    // Other ids pass unchecked, including the printers for pallet labels and facing slips.
    return CGenericError::NoError();
  }
  if (GeneralCode::IsInstalledPrinter(value)) return CGenericError::NoError();
  return StoreError(value.str() + " is not a valid printer name.");
}

CGenericError CUSProperties::SetProperty(std::int32_t id, const CString& section, const CString& key,
                                         const CString& value) {
  // The check runs before anything is changed, so a rejected printer name leaves the old value in
  // place.
  CGenericError e = CheckPrinterName(id, value);
  if (e.IsError()) return e;
  // The kinds of property are tried in the same order as in GetProperty, so that a value is read
  // back from where it was written.
  if (SetInstanceLevelProperty(id, value)) return CGenericError::NoError();
  bool handled = false;
  e = WriteComputedProperty(id, section, key, value, handled);
  if (handled) return e;
  if (IsProtectedProperty(id)) return WriteProtectedProperty(id, section, key, value);
  return WriteStoredProperty(id, section, key, value);
}

CGenericError CUSProperties::WriteComputedProperty(std::int32_t id, const CString& section, const CString& key,
                                                   const CString& value, bool& handled) {
  handled = true;
  if (const char* prefix = ZipListPrefix(id)) {
    if (id == TaskPropertyId::DDUZip) {
      // This list is kept in two forms: split into numbered entries, and as the whole text under
      // the property's own key. With an explicit key just that one entry is written.
      if (key.IsEmpty()) WriteZipList(prefix, id, value);
      return WriteStoredProperty(id, section, key, value);
    }
    // A single entry goes to the stored path. WriteZipList writes its entries with keys, so this
    // is also where its recursion ends.
    if (!key.IsEmpty()) {
      handled = false;
      return CGenericError::NoError();
    }
    WriteZipList(prefix, id, value);
    return CGenericError::NoError();
  }
  switch (id) {
    case TaskPropertyId::INIFilename:
      // This points the store at another file; nothing is copied from the old one, unlike
      // NewIniFromOld below.
      ResetIniPath(value);
      return CGenericError::NoError();
    case TaskPropertyId::NewIniFromOld:
      CreateIniFromOld(value);
      return CGenericError::NoError();
    case TaskPropertyId::FieldDelimiter:
      // Just the first character is used, and an empty value keeps the current delimiter. It
      // separates the data file paths both when reading and when writing them.
      if (!value.IsEmpty()) pathDelimiter_ = value[0];
      return CGenericError::NoError();
    case TaskPropertyId::ListName278:
      return SetPropertyByKey(TaskPropertyId::ListName300, key, value);
    case TaskPropertyId::DefaultPrinter: {
      CString printer = value;
      // An empty name stands for the system's default printer, and for an empty string if there is
      // none.
      if (printer.IsEmpty()) printer = platform::DefaultPrinter().value_or(std::string());
      // Setting the targets through SetStringProperty applies the printer name check to them one
      // by one.
      for (std::int32_t target : kPrinterFanOut) SetStringProperty(target, printer);
      return CGenericError::NoError();
    }
    case TaskPropertyId::AllReports: {
      const bool on = GeneralCode::CStringToInt(value) != 0;
      // Facing slips are written separately below because reading AllReports back does not look at
      // them.
      for (std::int32_t report : kReportSwitches) SetBoolProperty(report, on);
      SetBoolProperty(TaskPropertyId::PrintFacingSlips, on);
      return CGenericError::NoError();
    }
    case TaskPropertyId::TemplateNameList: {
      std::vector<CString> names;
      // Internal names are removed before storing, and SetNameList then drops empty and repeated
      // ones.
      SplitAtByte(value.GetString(), value.GetString() + value.GetLength(), ';', names);
      RemoveInternalTemplateNames(names);
      SetNameList(TaskPropertyId::NumNames, names);
      return CGenericError::NoError();
    }
    case TaskPropertyId::SequenceID:
      if (!value.IsEmpty()) {
        // Writing the id already in use leaves the flags alone, so a generated id still counts as
        // generated.
        if (!(value == sequenceId_)) {
          sequenceId_ = value;
          sequenceIdKnown_ = true;
          sequenceIdGenerated_ = false;
        }
      } else if (!sequenceIdGenerated_) {
        // An empty value asks for a new id, unless the current one was generated already.
        GenerateSequenceId();
      }
      // The value is stored as given, so a request for a generated id stores an empty text. An
      // object that later reads it finds no id and makes its own.
      return WriteStoredProperty(TaskPropertyId::SequenceID, section, key, value);
    case TaskPropertyId::ReportSelection:
      reportSelection_ = GeneralCode::CStringToInt(value) != 0;
      return CGenericError::NoError();
    case TaskPropertyId::DataFilePaths:
      if (value.IsEmpty()) return StoreError("Empty data path");
      // The paths go to the store's own file, where reading them back finds them.
      if (!Configuration::SetDataFilePaths(value.str(), pathDelimiter_, fileName_.str())) {
        return StoreError("Invalid data path");
      }
      return CGenericError::NoError();
    case TaskPropertyId::ProductName:
      if (value.IsEmpty()) return StoreError("Empty Tolvane product config");
      if (!Configuration::WriteConfigString("ProductConfig", "ProductName", value, fileName_)) {
        return StoreError("Invalid Tolvane product config");
      }
      return CGenericError::NoError();
    case TaskPropertyId::LogLevel:
      if (value.IsEmpty()) return StoreError("Empty log level");
      // The word is checked first, and an unknown one stops the condition before anything is
      // written.
      if (!Logging::IsLogLevelWord(value.str()) ||
          !Configuration::WriteConfigString("Logging", "LogLevel", value, fileName_)) {
        return StoreError("Invalid log level");
      }
      return CGenericError::NoError();
    default:
      handled = false;
      return CGenericError::NoError();
  }
}

CGenericError CUSProperties::WriteProtectedProperty(std::int32_t id, const CString& section, const CString& key,
                                                    const CString& value) {
  // An empty password is stored without the # marker, so reading it back involves no decoding.
  if (value.IsEmpty()) return WriteStoredProperty(id, section, key, value);
  std::string text = value.str();
  HuffmanStartTree tree;
  CGenericError e = LoadCoderStartTree(fileName_, tree);
  if (e.IsError()) return e;
  CAdaptiveHuffmanCoder coder(std::move(tree));
  e = EncodeProtectedValue(coder, text);
  if (e.IsError()) return e;
  // The marker tells GetProperty that the rest has to be decoded.
  const CString stored = "#" + CString(text);
  try {
    return WriteStoredProperty(id, section, key, stored);
  } catch (CGenericError& failure) {
    // The failure of the settings file names the value it could not write;
    // a protected value is reversible, so it does not go into the message.
    std::string& message = failure.message;
    // Replaces each occurrence in the message. The loop ends because the stored text begins with #
    // and the replacement contains none, so a search resumed at the same position cannot match it
    // again.
    for (std::size_t at = message.find(stored.str()); at != std::string::npos;
         at = message.find(stored.str(), at)) {
      message.replace(at, stored.GetLength(), "(protected value)");
    }
    // The error was caught by reference, so the rethrown object carries the edited message.
    throw;
  }
}

void CUSProperties::WriteZipList(const char* prefix, std::int32_t id, const CString& value) {
  std::vector<CString> items;
  GeneralCode::SplitByDelimiter(value, ",", items);
  for (std::size_t i = 0; i < items.size(); ++i) SetPropertyByKey(id, ZipListKey(prefix, i), items[i]);
  // The empty entry after the last item ends the list for ReadZipList. When two items replace
  // four, index 2 becomes empty and the old entry at index 3 is no longer reached.
  SetPropertyByKey(id, ZipListKey(prefix, items.size()), CString());
}

void CUSProperties::GenerateSequenceId() {
  std::tm local{};
  const bool converted = platform::ToLocalTime(platform::UnixTimeNow(), &local);
  // Hour, minute and second make the id: 14:05:09 gives "140509". If the time cannot be converted,
  // the three -1 values give "-1-1-1".
  sequenceId_.Format("%02d%02d%02d", converted ? local.tm_hour : -1, converted ? local.tm_min : -1,
                     converted ? local.tm_sec : -1);
  sequenceIdKnown_ = true;
  sequenceIdGenerated_ = true;
}

CGenericError CUSProperties::SetPropertyByKey(std::int32_t id, const CString& key, const CString& value) {
  return SetProperty(id, CString(), key, value);
}

CGenericError CUSProperties::SetStringProperty(std::int32_t id, const CString& value) {
  return SetProperty(id, CString(), CString(), value);
}

CGenericError CUSProperties::SetBoolProperty(std::int32_t id, bool value) {
  // True is written as "-1"; the readers here test for non-zero and not for a particular number.
  return SetProperty(id, CString(), CString(), value ? "-1" : "0");
}

CGenericError CUSProperties::SetIntProperty(std::int32_t id, int value) {
  return SetProperty(id, CString(), CString(), GeneralCode::FormatZeroPadded(value, 0));
}

CGenericError CUSProperties::SetPropertyFromVariant(std::int32_t id, const CString& section,
                                                    const VokraVariant& value) {
  return SetProperty(id, section, CString(), FormatVariantAsCString(value));
}

// Returns a plain code for callers that do not use the error object: 0 on success, as in
// GetIntProperty.
int CUSProperties::SetPropertyFromVariantCode(std::int32_t id, const VokraVariant& value) {
  const CGenericError e = SetProperty(id, CString(), CString(), FormatVariantAsCString(value));
  return e.IsError() ? e.code : 0;
}

// ---------------------------------------------------------------------------
// The file

void CUSProperties::ResetIniPath(const CString& path) {
  // Logged first, while fileName_ still holds the old path.
  STORE_LOG(Logging::LogInfo, "USProperties: Resetting the INI path from \"" << fileName_.str() << "\" to \""
                                                                            << path.str() << "\".");
  fileName_ = path.IsEmpty() ? GetPropertyDefault(TaskPropertyId::INIFilename) : path;
  // Cached sections belong to the previous file and would otherwise be served for the new one.
  // Instance values, the current template and the sequence id are kept.
  sectionCache_.clear();
}

void CUSProperties::CreateIniFromOld(const CString& path) {
  STORE_LOG(Logging::LogInfo, "USProperties: Creating new INI \"" << path.str() << "\" from the old \""
                                                                  << fileName_.str() << "\".");
  EnsureSectionLoaded("AddressDataFiles");
  // Copied by value because ResetIniPath clears the cache. Both sections must be loaded before the
  // switch, while fileName_ still names the old file.
  const Configuration::SectionMap dataFiles = sectionCache_["AddressDataFiles"];
  EnsureSectionLoaded("IM_Configuration");
  const Configuration::SectionMap intelligentMail = sectionCache_["IM_Configuration"];
  ResetIniPath(path);
  // From here on writes go to the new file. Just these two sections are carried over; other
  // properties are looked up in the new file and fall back to their defaults if absent.
  ReplaceSection("AddressDataFiles", dataFiles);
  ReplaceSection("IM_Configuration", intelligentMail);
}

CGenericError CUSProperties::Reset() {
  // Resets memory alone. The template name in the settings file is unchanged, and the next stored
  // read of CurrentTemplate puts it back into currentTemplate_.
  currentTemplate_ = "Generic Template";
  reportSelection_ = false;
  return CGenericError::NoError();
}

}  // namespace USImplementation
