#pragma once
// The last line of an address (city, state, ZIP Code) as the parser splits
// it: the city words, the state words with the state's id, the words left
// after the state, and the ZIP Code and add-on tokens with their values. The
// last-line information of the data-file layer copies it and resolves it
// against the City-State data through ILastLineParts.

#include <cstdint>
#include <memory>
#include <string>

#include "datafiles/LastLineInfo.h"
#include "parsing/AvailableTokenList.h"
#include "parsing/ParseToken.h"
#include "parsing/PhoneticTokenGroup.h"

namespace AddressMatching::Parsing {

class CLastLineParts final : public DataFiles::ILastLineParts {
 public:
  CLastLineParts() = default;
  CLastLineParts(const CLastLineParts&) = default;
  CLastLineParts& operator=(const CLastLineParts&) = default;
  ~CLastLineParts() override = default;

  void Clear();
  // Ranges of an available token list; a bad range raises the list's
  // out-of-range error.
  void SetCity(const CAvailableTokenList& tokens, int first, int last);
  void SetState(const CAvailableTokenList& tokens, std::int32_t stateId, int first, int last);
  void SetStateFromGroup(const CPhoneticTokenGroup& group, std::int32_t stateId);
  void SetRemainder(const CAvailableTokenList& tokens, int first, int last);
  // The value is the number the input text writes when it is 1 to 5 (the
  // add-on: 1 to 4) digits, else 0.
  void SetZip(const CParseToken& token);
  void SetAddOn(const CParseToken& token);

  std::string GetCityText() const { return city_.GetText(' '); }
  std::string GetStateText() const { return state_.GetText(' '); }
  std::string GetRemainderText() const { return remainder_.GetText(' '); }
  const std::string& GetTokenText() const { return zip_.GetInputText(); }
  std::string GetAddOnText() const override { return addOn_.GetInputText(); }

  const CPhoneticTokenGroup& GetCity() const { return city_; }
  const CPhoneticTokenGroup& GetState() const { return state_; }
  const CPhoneticTokenGroup& GetRemainder() const { return remainder_; }
  const CParseToken& GetZipToken() const { return zip_; }
  const CParseToken& GetAddOnToken() const { return addOn_; }

  // What the last-line information reads.
  std::unique_ptr<DataFiles::ILastLineParts> Clone(std::int32_t stateId) const override;
  bool CopyTo(DataFiles::ILastLineParts& target, std::int32_t stateId) const override;
  std::string GetGroupText(Group group) const override { return GroupOf(group).GetText(' '); }
  bool IsGroupEmpty(Group group) const override { return GroupOf(group).IsEmpty(); }
  DataFiles::CNormStringKeyList GetGroupKeys(Group group) const override { return GroupOf(group).GetAllKeys(); }
  void GetGroupKeysInto(Group group, DataFiles::CNormStringKeyList& keys) const override {
    GroupOf(group).GetKeyListSkipping(keys, nullptr);
  }
  void GetGroupTextKeysInto(Group group, DataFiles::CNormStringKeyList& keys) const override;
  DataTypes::CPhoneticKey GetGroupPhoneticKey(Group group) const override { return GroupOf(group).GetPhoneticKey(); }
  std::int32_t GetStateId() const override { return stateId_; }
  std::string GetZipText() const override { return zip_.GetInputText(); }
  DataFiles::CNormStringKey GetZipKey() const override { return zip_.GetKey(); }
  std::int32_t GetZipValue() const override { return zipValue_; }
  DataFiles::CNormStringKey GetAddOnKey() const override { return addOn_.GetKey(); }
  std::int32_t GetAddOnValue() const override { return addOnValue_; }

 private:
  const CPhoneticTokenGroup& GroupOf(Group group) const;

  CPhoneticTokenGroup city_;
  CPhoneticTokenGroup state_;
  std::int32_t stateId_ = -1;
  CPhoneticTokenGroup remainder_;
  CParseToken zip_;
  std::int32_t zipValue_ = 0;
  CParseToken addOn_;
  std::int32_t addOnValue_ = 0;
};

}  // namespace AddressMatching::Parsing
