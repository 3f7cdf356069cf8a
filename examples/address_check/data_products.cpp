/*
 * Keeps one table of the engine's data products and answers questions about them by walking it in
 * order. Missing files are found by looking in the folder, and ProductRefusal puts them ahead of
 * the error code when it words a refusal. FindRefusedProduct opens the products on a
 * single-address object of its own and stops at the first failure, while SwitchOnProducts works on
 * the caller's prepared object and collects the failures. PrintProductDates reads the dates
 * through a batch object the caller supplies.
 */
#include "data_products.h"

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <system_error>

#include "engine_objects.h"
#include "errorhandling/ResultCodes.h"
#include "field_names.h"

namespace {

namespace Kind = ErrorHandling::DataProductKind;
namespace Code = ErrorHandling::ResultCode;

// Marks a product without a kind, so that GeneralFailure does not ask for a specific error code
// for it.
constexpr int kNoKind = -1;

std::string InFolder(const std::string& folder, const std::string& name) {
  return (std::filesystem::path(folder) / name).string();
}

// Compares whole trimmed names, so a field whose name merely begins like another does not match.
bool ListHasField(const std::string& list, const char* field) {
  const std::vector<std::string> names = FieldNamesOf(list);
  return std::find(names.begin(), names.end(), field) != names.end();
}

std::string Joined(const std::vector<std::string>& texts, const char* separator) {
  std::string joined;
  // The separator goes in only once some text is there: RTS.hs9 and RTS.hs11 with " and " give
  // "RTS.hs9 and RTS.hs11", and an empty list gives "".
  for (const std::string& text : texts) joined += (joined.empty() ? "" : separator) + text;
  return joined;
}

std::vector<std::string> MissingFiles(const DataProduct& product, const std::string& folder) {
  std::vector<std::string> missing;
  for (const std::string& name : product.files) {
    if (!FolderHoldsFile(folder, name)) missing.push_back(name);
  }
  return missing;
}

// Whether a batch with these output fields opens the product.
bool BatchUses(const DataProduct& product, const std::string& outputFields) {
  // Without a switch there is nothing to call through the member pointer, so callers may use
  // switchOn once this function has returned true.
  if (product.switchOn == nullptr) return false;
  if (product.fields.empty()) return true;
  for (const char* field : product.fields) {
    if (ListHasField(outputFields, field)) return true;
  }
  return false;
}

std::string Hex(int code) {
  char text[16];
  // The cast keeps the bits of a negative code, so it prints as eight digits such as 0x800404CB;
  // with the prefix and the end mark that takes 11 of the 16 characters.
  std::snprintf(text, sizeof text, "0x%08X", static_cast<unsigned>(code));
  return text;
}

// The code's general data-file failure (not found, damaged, older, newer)
// for the product, or 0.
std::int32_t GeneralFailure(int code, int kind) {
  for (const std::int32_t general :
       {Code::DatafileNotFound, Code::DatafileCorrupt, Code::DatafileOlder, Code::DatafileNewer}) {
    // A code matches either in its general form or in the form specific to this product's kind. A
    // specific code of another product matches neither and ends as 0.
    if (code == general || (kind != kNoKind && code == ErrorHandling::GetSpecificErrorCode(general, kind))) {
      return general;
    }
  }
  return 0;
}

// The date a batch property gives, or what keeps it unread.
std::string DateText(ITolvaneBatch& batch, int id) {
  IKvString* text = nullptr;
  const int code = batch.GetStringProperty(id, &text);
  // Taken before the code is looked at, so that a string handed out along with a failure is
  // released too.
  const std::string date = TakeText(text);
  if (code != 0) return "unreadable (" + Hex(code) + ")";
  return date.empty() ? "none" : date;
}

}  // namespace

bool FolderHoldsFile(const std::string& folder, const std::string& name) {
  std::error_code error;
  // The overload with an error code does not raise on a path that cannot be examined; such a file
  // counts as missing.
  return std::filesystem::is_regular_file(InFolder(folder, name), error);
}

const std::vector<DataProduct>& DataProducts() {
  // The order matters: FindRefusedProduct takes the first row as the ZIP+4 data, and the walks
  // open and report products in this order. In each row the data date property comes before the
  // release date property, whichever number is larger (233, 232 but 7314, 7315).
  static const std::vector<DataProduct> kProducts = {
      {"ZIP+4", {"Address.cas"}, Kind::Address, 233, 232, nullptr, {}},
      {"eLOT", {"ELot.cas"}, Kind::ELot, 235, 234, &ITolvaneSingle::SetAssignLOT, {"FLD_LOT_NUMBER"}},
      {"RDI", {"RTS.hs9", "RTS.hs11"}, Kind::Rdi, 7314, 7315, &ITolvaneSingle::SetAssignRDI, {"FLD_IS_RESIDENCE"}},
      {"DPV", {"DPV.cas"}, Kind::Dpv, 237, 236, &ITolvaneSingle::SetUseDPV, {}},
      {"LACSLink", {"LACSLink.cas"}, Kind::LacsLink, 7304, 7303, &ITolvaneSingle::SetUseLACSLink, {}},
      {"geocoding",
       {"Geocode.cas"},
       Kind::Geocoding,
       7308,
       7307,
       &ITolvaneSingle::SetUseGeocode,
       {"FLD_GEOCODE_LATITUDE", "FLD_GEOCODE_LONGITUDE", "FLD_GEOCODE_FOOTNOTE", "FLD_GEOCODE_MSA_CODE",
        "FLD_GEOCODE_CENSUS_TRACT", "FLD_GEOCODE_CENSUS_BLOCK"}},
      {"SuiteLink", {"SuiteLink.cas"}, Kind::SuiteLink, 7306, 7305, &ITolvaneSingle::SetUseSuiteLink, {}},
      {"EWS", {"EWS.cas"}, kNoKind, 7316, 7317, nullptr, {}},
  };
  return kProducts;
}

std::string MissingProductNote(const std::string& folder, const std::string& outputFields) {
  // The search follows the table, not the list: with both "FLD_IS_RESIDENCE,FLD_LOT_NUMBER" asked
  // for and neither product's files there, FLD_LOT_NUMBER is the one named.
  for (const DataProduct& product : DataProducts()) {
    for (const char* field : product.fields) {
      if (!ListHasField(outputFields, field)) continue;
      const std::vector<std::string> missing = MissingFiles(product, folder);
      // The product's other fields need the same files, so one field settles the whole product.
      if (missing.empty()) break;
      return std::string(field) + " needs " + Joined(product.files, " and ") + ", which " + folder + " lacks (" +
             Joined(missing, ", ") + ")";
    }
  }
  return std::string();
}

std::string ProductRefusal(const DataProduct& product, const std::string& folder, int code) {
  const std::vector<std::string> missing = MissingFiles(product, folder);
  // One of the files, as the code does not tell which.
  const std::string file = Joined(product.files, " or ") + " in " + folder;
  std::string why;
  // A missing file decides the wording whatever the code says; the code itself still ends the
  // message. With all files there, a code GeneralFailure does not know gives 0 and falls to the
  // default.
  switch (missing.empty() ? GeneralFailure(code, product.kind) : Code::DatafileNotFound) {
    case Code::DatafileNotFound:
      why = missing.empty() ? file + " can not be found" : folder + " lacks " + Joined(missing, ", ");
      break;
    case Code::DatafileCorrupt:
      why = file + " is damaged or no " + product.name + " data";
      break;
    case Code::DatafileOlder:
      why = file + " is older than the ZIP+4 data (Address.cas)";
      break;
    case Code::DatafileNewer:
      why = file + " is newer than the ZIP+4 data (Address.cas)";
      break;
    default:
      why = file + " can not be opened";
      break;
  }
  return "the " + std::string(product.name) + " data can not be used: " + why + " (" + Hex(code) + ")";
}

std::vector<std::string> SwitchOnProducts(ITolvaneSingle& single, const std::string& folder) {
  std::vector<std::string> refusals;
  for (const DataProduct& product : DataProducts()) {
    // With no output fields asked for, only products that have a switch and no fields of their own
    // pass: DPV, LACSLink and SuiteLink.
    if (!BatchUses(product, std::string())) continue;
    const int code = (single.*product.switchOn)(true);
    if (code == 0) continue;
    // A product whose opening failed stays off, whatever its switch keeps.
    (single.*product.switchOn)(false);
    refusals.push_back(ProductRefusal(product, folder, code));
  }
  return refusals;
}

std::string FindRefusedProduct(void* library, const std::string& folder, const std::string& outputFields) {
  const std::unique_ptr<ITolvaneSingle> single = CreateSingle(library, folder, "AddressCheckProducts");
  // An empty text thus means that no product was found to blame, which includes the case where no
  // object could be made to try them on.
  if (!single) return std::string();
  const DataProduct& zip4 = DataProducts().front();
  const int prepared = single->PrepareTask();
  // Preparation comes before the switches and stands for the ZIP+4 data, which has no switch, so
  // its failure is worded with that product.
  if (prepared != 0) return ProductRefusal(zip4, folder, prepared);
  for (const DataProduct& product : DataProducts()) {
    if (!BatchUses(product, outputFields)) continue;
    const int code = (*single.*product.switchOn)(true);
    if (code != 0) return ProductRefusal(product, folder, code);
  }
  return std::string();
}

void PrintProductDates(ITolvaneBatch& batch, const std::string& folder, std::FILE* out) {
  for (const DataProduct& product : DataProducts()) {
    std::fprintf(out, "  %s (%s): ", product.name, Joined(product.files, ", ").c_str());
    const std::vector<std::string> missing = MissingFiles(product, folder);
    // The properties are read only when the files are all there; otherwise the line begun above
    // ends with what is missing.
    if (!missing.empty()) {
      std::fprintf(out, "%s lacks %s\n", folder.c_str(), Joined(missing, ", ").c_str());
      continue;
    }
    const std::string date = DateText(batch, product.dateProperty);
    const std::string release = DateText(batch, product.releaseDateProperty);
    std::fprintf(out, "data date %s, release date %s\n", date.c_str(), release.c_str());
  }
}
