#pragma once
// Constant tables of the mailing modules, each in its stored order.

#include <span>

namespace plenzor::shared {

struct ServiceType {
  const char* code;
  const char* longName;
  const char* shortName;
};

struct MailingTables {
  std::span<const ServiceType> imbServiceTypes;  // 30 rows
  std::span<const char* const> postagePaymentKinds, dataProductDirectories, addressRecordKinds, outputKinds,
      outputKinds2, outputKinds3, matchingKinds, processingPurposes, acsFileTypes, namePrefixes,
      referenceTableCodes, referenceTableNames, referenceTablePublish, referenceTableEffective,
      referenceTableExpire;
};

const MailingTables& ConstantMailingTables();

}  // namespace plenzor::shared
