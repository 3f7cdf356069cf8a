/*
 * Looks up SOAP services, their operations and their types by linear search over constant tables.
 * Services() holds the single list of interfaces that FindService and FindType walk; a found
 * Interface then resolves an operation by name and builds its SOAPAction. Lookups return pointers
 * into those tables, or null when nothing matches.
 */
#include "plenzor/webservices/services.h"

#include "plenzor/webservices/declarations.h"

namespace plenzor::ws {

const Operation* Interface::Find(std::string_view operation) const {
  for (const Operation& candidate : operations)
    if (candidate.Name() == operation) return &candidate;
  return nullptr;
}

std::string Interface::SoapAction(const Operation& operation) const {
  std::string action(ns);
  action.append(actionMiddle).append(operation.Name());
  return action;
}

// Leaves the literal text %operationName% where SoapAction puts the operation's name.
std::string Interface::DefaultSoapAction() const {
  std::string action(ns);
  action.append(actionMiddle).append("%operationName%");
  return action;
}

std::span<const Interface* const> Services() {
  static const Interface* const modules[] = {
      &IPafSvc,  &IRellquistSvc,    &JEVRA_x0020_Rellquist_x0020_Job_x0020_FilesSoap,
      &ICRMSvc,  &IFileTransferSvc, &JEVRA_x0020_Web_x0020_Services_x0020_for_x0020_Carrowline_x0020_2010Soap};
  return modules;
}

const Interface* FindService(std::string_view name) {
  for (const Interface* service : Services())
    if (service->name == name) return service;
  return nullptr;
}

// Member entries are passed over even when both names match, so the search goes on and may end in
// null.
const TypeEntry* FindType(std::string_view ns, std::string_view xmlName) {
  for (const Interface* service : Services())
    for (const TypeEntry& type : service->types)
      if (type.ns == ns && type.xmlName == xmlName && type.role != TypeRole::Member) return &type;
  return nullptr;
}

}  // namespace plenzor::ws
