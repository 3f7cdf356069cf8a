#pragma once
// The batch road of an address inquiry without the bridge: a batch task of
// libTolvane.so created, configured and set up the way an address inquiry
// of a fresh block sets its task up, fed one record per Update. It keeps
// its own table of the set-up and asks for the fields the bridge's answer
// is compared on, which it returns by name.
//
// The record is the one a fresh block (product flag unset, every output
// field empty) of the inquiry makes: record id "1", the firm line, the
// delivery line, an empty second line, the last line "CITY ST " (the
// output ZIP Code field, still empty, stands where the ZIP Code would) and
// the urbanization.

#include <cstddef>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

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

  // The fields it reads, in this order.
  static const std::vector<std::string>& FieldNames() {
    static const std::vector<std::string> names = {"FLD_RECORD_ID",     "FLD_ZIPCODE",       "FLD_CARRIER_ROUTE",
                                                   "FLD_DPC",           "FLD_RECORD_TYPE",   "FLD_DPV_INDICATOR",
                                                   "FLD_ERRORCODE"};
    return names;
  }

  BatchRoad(const std::string& library, const std::string& folder) : library_(library) {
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
    SetUp();
  }

  static std::string RecordOf(const RoadInquiry& q) {
    std::string record = "1";
    for (const std::string* field : {&q.line2, &q.line1}) (record += kField) += *field;
    record += kField;
    (record += kField) += q.city + " " + q.state + " ";
    (record += kField) += q.urbanization;
    return record += kRecord;
  }

  // The Update result and, on 0, the output fields by name.
  int Run(const std::string& record, std::map<std::string, std::string>& fields) {
    IKvString* answer = nullptr;
    const int result = batch_->Update(record.c_str(), &answer);
    std::unique_ptr<IKvString> owned(answer);
    if (result != 0 || owned == nullptr || owned->GetString() == nullptr) return result;
    const std::string text = owned->GetString();
    std::size_t at = 0;
    for (const std::string& name : FieldNames()) {
      std::size_t end = text.find_first_of(std::string{kField, kRecord}, at);
      if (end == std::string::npos) end = text.size();
      fields[name] = text.substr(at, end - at);
      at = end + 1;
    }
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

  void SetUp() {
    std::string outputs;
    for (const std::string& name : FieldNames()) (outputs += name) += kField;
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

}  // namespace quorbittest
