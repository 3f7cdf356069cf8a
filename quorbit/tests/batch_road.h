#pragma once
// The batch road of an address inquiry without the bridge: a batch task of
// libTolvane.so created, configured and set up the way an address inquiry
// of a fresh block sets its task up, fed one record per Update. It keeps
// its own table of the set-up; by default it asks for the fields the
// bridge's answer is compared on, or for the output list it is given.
//
// The record is the one the inquiry's block makes: record id "1", the firm
// line, the delivery line, an empty second line, the last line
// "CITY ST ZIP" and the urbanization. A block gives that last line both
// ways the bridge builds it: with the product flag '1' from the city (with
// its trailing blank), state and inquiry ZIP Code run together, with any
// other product flag from city, state and the ZIP Code field.

#include <cstddef>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "inquiry_block.h"
#include "testing/environment.h"
#include "tolvane/ITolvaneBatch.h"
#include "tolvane/ITolvaneSettings.h"

namespace quorbittest {

// One inquiry line of the sample inquiry file.
struct RoadInquiry {
  std::string line1, line2, city, state, zip, urbanization;
};

// Splits "line1|line2|city|state|ZIP|urbanization" lines.
inline std::vector<RoadInquiry> ParseRoadInquiries(const std::string& text) {
  std::vector<RoadInquiry> inquiries;
  std::size_t at = 0;
  while (at < text.size()) {
    std::size_t end = text.find('\n', at);
    if (end == std::string::npos) end = text.size();
    std::vector<std::string> fields(1);
    for (std::size_t i = at; i < end; ++i) {
      if (text[i] == '|') {
        fields.emplace_back();
      } else {
        fields.back() += text[i];
      }
    }
    fields.resize(6);
    if (end > at) inquiries.push_back({fields[0], fields[1], fields[2], fields[3], fields[4], fields[5]});
    at = end + 1;
  }
  return inquiries;
}

class BatchRoad {
 public:
  static constexpr char kField = '\x1D';
  static constexpr char kRecord = '\x1E';

  // The fields it reads by default, in this order.
  enum FieldIndex { kRecordId, kZipCode, kCarrierRoute, kDpc, kRecordType, kDpvIndicator, kErrorCode };
  static const std::vector<std::string>& FieldNames() {
    static const std::vector<std::string> names = {"FLD_RECORD_ID",     "FLD_ZIPCODE",       "FLD_CARRIER_ROUTE",
                                                   "FLD_DPC",           "FLD_RECORD_TYPE",   "FLD_DPV_INDICATOR",
                                                   "FLD_ERRORCODE"};
    return names;
  }

  // outputList: the output field names, each followed by the field
  // delimiter; empty for the default fields.
  BatchRoad(const std::string& library, const std::string& folder, const std::string& outputList = std::string())
      : library_(library) {
    auto createSettings = library_.Function<ITolvaneSettings*()>("CreateTolvaneSettings");
    auto createBatch = library_.Function<ITolvaneBatch*(ITolvaneSettings*)>("CreateTolvaneBatch");
    std::unique_ptr<ITolvaneSettings> settings(createSettings());
    if (settings == nullptr || !settings->SetStringProperty(7294, folder.c_str()) ||
        !settings->SetStringProperty(7300, "Carrowline") || !settings->SetBoolProperty(7322, true) ||
        !settings->SetStringProperty(7301, "DISABLE")) {
      throw std::runtime_error("the batch road's settings were refused");
    }
    batch_.reset(createBatch(settings.get()));
    if (batch_ == nullptr) throw std::runtime_error("no batch task");
    if (batch_->PrepareTask() != 0) throw std::runtime_error("the batch road's task did not prepare");
    SetUp(outputList);
  }

  static std::string RecordOf(const RoadInquiry& q) {
    std::string record = "1";
    for (const std::string* field : {&q.line2, &q.line1}) (record += kField) += *field;
    record += kField;
    (record += kField) += q.city + " " + q.state + " " + q.zip;
    (record += kField) += q.urbanization;
    return record += kRecord;
  }

  // Runs a record and frees the answer: the work a caller of the batch
  // task does per record. The Update result.
  int Process(const std::string& record) {
    IKvString* answer = nullptr;
    const int result = batch_->Update(record.c_str(), &answer);
    delete answer;
    return result;
  }

  // The Update result and, on 0, the output record's fields in list order:
  // each field ends at its delimiter, the record at the record end.
  int Run(const std::string& record, std::vector<std::string>& fields) {
    fields.clear();
    IKvString* answer = nullptr;
    const int result = batch_->Update(record.c_str(), &answer);
    std::unique_ptr<IKvString> owned(answer);
    if (result != 0 || owned == nullptr || owned->GetString() == nullptr) return result;
    std::string field;
    for (const char* c = owned->GetString(); *c != '\0' && *c != kRecord; ++c) {
      if (*c == kField) {
        fields.push_back(field);
        field.clear();
      } else {
        field += *c;
      }
    }
    if (!field.empty()) fields.push_back(field);
    return result;
  }

 private:
  enum class Kind { kInt, kBool, kText };
  struct Property {
    int id;
    Kind kind;
    int value;
    const char* text;
  };

  void SetUp(const std::string& outputList) {
    std::string outputs = outputList;
    if (outputs.empty()) {
      for (const std::string& name : FieldNames()) (outputs += name) += kField;
    }
    const std::string inputs = std::string("FLD_RECORD_ID") + kField + "FLD_BUSINESS" + kField + "FLD_ADDRESSLINE1" +
                               kField + "FLD_ADDRESSLINE2" + kField + "FLD_LASTLINE" + kField + "FLD_URBANIZATION";
    const std::string field(1, kField), record(1, kRecord);
    // Certify, review errors, casing, the five output forms, the format of
    // directionals, suffix, designator, routes and boxes, extra primary
    // data, matching level, records per Update, delimiters and lists,
    // SuiteLink's extraneous secondary, line one as primary, city format,
    // RDI, uncorrected city-state-ZIP, abbreviated lines.
    const Property properties[] = {
        {251, Kind::kInt, 1, nullptr},  {259, Kind::kBool, 0, nullptr},  {295, Kind::kInt, 0, nullptr},
        {285, Kind::kInt, 0, nullptr},  {286, Kind::kInt, 0, nullptr},   {287, Kind::kInt, 0, nullptr},
        {288, Kind::kInt, 0, nullptr},  {290, Kind::kInt, 0, nullptr},   {291, Kind::kInt, 0, nullptr},
        {292, Kind::kInt, 0, nullptr},  {293, Kind::kInt, 0, nullptr},   {274, Kind::kInt, 0, nullptr},
        {289, Kind::kInt, 0, nullptr},  {299, Kind::kInt, 0, nullptr},   {297, Kind::kInt, 0, nullptr},
        {7297, Kind::kInt, 1, nullptr}, {202, Kind::kInt, 1, nullptr},   {175, Kind::kText, 0, field.c_str()},
        {176, Kind::kText, 0, record.c_str()}, {200, Kind::kText, 0, inputs.c_str()},
        {201, Kind::kText, 0, outputs.c_str()}, {7290, Kind::kInt, 1, nullptr}, {7321, Kind::kBool, 1, nullptr},
        {294, Kind::kInt, 0, nullptr},  {265, Kind::kInt, 1, nullptr},   {298, Kind::kBool, 1, nullptr},
        {413, Kind::kInt, 0, nullptr}};
    for (const Property& p : properties) {
      const int result = p.kind == Kind::kInt    ? batch_->SetIntProperty(p.id, p.value)
                         : p.kind == Kind::kBool ? batch_->SetBoolProperty(p.id, p.value != 0)
                                                 : batch_->SetStringProperty(p.id, p.text);
      if (result != 0) throw std::runtime_error("the batch road refused property " + std::to_string(p.id));
    }
    if (batch_->ValidateProperties() != 0) throw std::runtime_error("the batch road's properties did not validate");
  }

  testkit::LoadedLibrary library_;
  std::unique_ptr<ITolvaneBatch> batch_;
};

// Fills a zeroed block's input fields from an inquiry so that the bridge
// builds the last line "CITY ST ZIP": with the product flag '1' from the
// city with its trailing blank, the state and the inquiry ZIP Code; with any
// other flag from the city, the state and the ZIP Code field, which then
// holds the inquiry ZIP Code too.
inline void FillInquiryBlock(ZIP4_PARM& parm, const RoadInquiry& q, bool productFlagOne) {
  SetText(parm.iadl1, q.line1);
  SetText(parm.iadl2, q.line2);
  SetText(parm.ictyi, productFlagOne ? q.city + " " : q.city);
  SetText(parm.istai, q.state);
  SetText(parm.izipc, q.zip);
  if (!productFlagOne) SetText(parm.zipc, q.zip);
  SetText(parm.iprurb, q.urbanization);
}

}  // namespace quorbittest
