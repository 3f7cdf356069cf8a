/*
 * Defines the layout of the text records exchanged with the batch task: the field lists announced
 * at set-up and the input record written for each inquiry. The lists and the records are matched
 * by position alone, so the order of names here must agree with WriteInputRecord on the input side
 * and with the output parser on the other.
 */
#include "inquiry_record.h"

#include <string_view>

#include "block_text.h"

namespace quorbit {
namespace {

// Same order as the fields in WriteInputRecord, where iadl2 fills the business field and iadl1 and
// iadl3 the two address lines.
constexpr const char* kInputFieldNames[] = {"FLD_RECORD_ID",    "FLD_BUSINESS", "FLD_ADDRESSLINE1",
                                            "FLD_ADDRESSLINE2", "FLD_LASTLINE", "FLD_URBANIZATION"};

// Output field names in record order; the geocode names follow entry
// kGeocodeAfter.
constexpr const char* kOutputFieldNames[] = {
    "FLD_RECORD_ID",           "FLD_BUSINESS",
    "FLD_DELIVERY_ADDRESS_LINE", "FLD_ADDRESSLINE2",
    "FLD_DUAL_ADDRESS_LINE",   "FLD_LASTLINE",
    "FLD_CITY",                "FLD_CITY_ABBREVIATED",
    "FLD_COUNTY_CODE",         "FLD_COUNTY_NAME",
    "FLD_PO_BOX_DELIVERY_ONLY_ZIP", "FLD_LOT_NUMBER",
    "FLD_PRE_DIRECTIONAL",     "FLD_POST_DIRECTIONAL",
    "FLD_PRIMARY_NUMBER",      "FLD_RECORD_TYPE",
    "FLD_STATE",               "FLD_STREET_NAME",
    "FLD_SUFFIX",              "FLD_UNIT_NUMBER",
    "FLD_UNIT_DESIGNATOR",     "FLD_URBANIZATION",
    "FLD_ZIPCODE",             "FLD_CARRIER_ROUTE",
    "FLD_DPC",                 "FLD_DPV_CODED",
    "FLD_DPV_IS_CMRA",         "FLD_DPV_IS_NOSTAT",
    "FLD_DPV_IS_VACANT",       "FLD_DPV_INDICATOR",
    "FLD_DPV_FOOTNOTE",        "FLD_MATCHED_TO_DEFAULT",
    "FLD_CONGRESSIONAL_DISTRICT", "FLD_PMB_NUMBER",
    "FLD_ERRORCODE",           "FLD_EXTRA_INFO",
    "FLD_SUITELINK_FOOTNOTE",  "FLD_LACS_FOOTNOTE",
    "FLD_LACS_INDICATOR",      "FLD_IS_RESIDENCE",
    "FLD_IS_FIVE_DIGIT_CODED", "FLD_PO_BOX_DELIVERY_ONLY_ZIP",
    "FLD_DPV_IS_PBSA",         "FLD_DPV_NO_SECURE_LOCATION",
    "FLD_DPV_DOOR_NOT_ACCESSIBLE", "FLD_DPV_IS_THROWBACK",
    "FLD_DPV_IS_NON_DELIVERY_DAY", "FLD_DPV_NON_DELIVERY_DAYS",
    "FLD_DPV_NOSTAT_REASON",   "FLD_DPV_ENHANCED_INDICATOR",
    "FLD_DPV_IS_DROP",         "FLD_CASS_ORIG_DP",
    "FLD_ZIP4_RAW_DATA"};
// A zero-based position: with geocodes they take positions 40 to 42, and FLD_IS_FIVE_DIGIT_CODED
// moves from 40 to 43. An entry added before this one requires raising the number.
constexpr std::size_t kGeocodeAfter = 39;  // FLD_IS_RESIDENCE
constexpr const char* kGeocodeNames[] = {"FLD_GEOCODE_LATITUDE", "FLD_GEOCODE_LONGITUDE", "FLD_GEOCODE_FOOTNOTE"};

// Ties the name tables to the counts declared in the header, so adding a name without adjusting
// its count fails to compile.
static_assert(std::size(kOutputFieldNames) == kOutputFieldCount);
static_assert(std::size(kGeocodeNames) == kGeocodeFieldCount);

// Room for a whole input record in one allocation: the five text fields
// at their widest, the record id and the delimiters.
constexpr std::size_t kInputRecordRoom = 1 + 3 * sizeof(ZIP4_PARM::iadl1) + sizeof(ZIP4_PARM::ictyi) +
                                         sizeof(ZIP4_PARM::istai) + sizeof(ZIP4_PARM::zipc) +
                                         sizeof(ZIP4_PARM::izipc) + sizeof(ZIP4_PARM::iprurb) + 8;

void AppendField(std::string& record, std::string_view field) {
  record += field;
  record += kFieldDelimiter;
}

}  // namespace

const std::string& InputFieldList() {
  static const std::string list = [] {
    std::string text;
    for (const char* name : kInputFieldNames) {
      // The delimiter goes between names only, unlike the output list, which also ends with one.
      if (!text.empty()) text += kFieldDelimiter;
      text += name;
    }
    return text;
  }();
  return list;
}

std::string BuildOutputFieldList(bool withGeocode) {
  std::string list;
  for (std::size_t i = 0; i < std::size(kOutputFieldNames); ++i) {
    AppendField(list, kOutputFieldNames[i]);
    if (i == kGeocodeAfter && withGeocode) {
      for (const char* name : kGeocodeNames) AppendField(list, name);
    }
  }
  return list;
}

void AppendInputLastLine(std::string& record, const ZIP4_PARM& parm, char productFlag) {
  std::string_view city = FieldText(parm.ictyi);
  std::string_view state = FieldText(parm.istai);
  record += city;
  // Without flag '1' both spaces are written even when a part is empty: "AUSTIN", "TX" and "78701"
  // give "AUSTIN TX 78701", and three empty parts give two spaces.
  if (productFlag != '1') {
    ((record += ' ') += state) += ' ';
    record += FieldText(parm.zipc);
    return;
  }
  std::string_view zip = FieldText(parm.izipc);
  // With flag '1' the ZIP Code comes from izipc, and with neither state nor ZIP Code the line is
  // the city text alone, with no space after it.
  if (state.empty() && zip.empty()) return;
  ((record += state) += ' ') += zip;
}

std::string BuildInputLastLine(const ZIP4_PARM& parm, char productFlag) {
  std::string line;
  AppendInputLastLine(line, parm, productFlag);
  return line;
}

void WriteInputRecord(const ZIP4_PARM& parm, char productFlag, std::string& record) {
  // Drops any earlier content, so a caller may reuse one string for several records.
  record.clear();
  record.reserve(kInputRecordRoom);
  // The record id is constant, as each update carries a single record.
  AppendField(record, "1");
  AppendField(record, FieldText(parm.iadl2));
  AppendField(record, FieldText(parm.iadl1));
  AppendField(record, FieldText(parm.iadl3));
  // The last line is put together from several parts directly in the record, so its delimiter is
  // added separately.
  AppendInputLastLine(record, parm, productFlag);
  record += kFieldDelimiter;
  record += FieldText(parm.iprurb);
  // The last field is closed by the record delimiter in place of a field delimiter.
  record += kRecordDelimiter;
}

std::string BuildInputRecord(const ZIP4_PARM& parm, char productFlag) {
  std::string record;
  WriteInputRecord(parm, productFlag, record);
  return record;
}

}  // namespace quorbit
