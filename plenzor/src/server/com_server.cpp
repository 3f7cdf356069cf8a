/*
 * Serves class factories to COM and writes their registry entries. GetClassObject finds a factory
 * in the one TComServer by class id, and the host can then call CreateInstance on it.
 * RegisterServer and UnregisterServer run UpdateRegistry over the same list, so the factories must
 * be added, and the server's file name set, before registration. Exceptions are caught in
 * UpdateAllFactories and CreateInstance and turned into result codes.
 */
#include "server/com_server.h"

#include <exception>

#include "settings/registry_helpers.h"

namespace plenzor {

namespace reg = platform::registry;

namespace {

const char* ThreadingModelName(TThreadingModel model) {
  switch (model) {
    case TThreadingModel::Single:
      return "";
    case TThreadingModel::Apartment:
      return "Apartment";
    case TThreadingModel::Free:
      return "Free";
    case TThreadingModel::Both:
      return "Both";
  }
  return "";
}

// Runs a registration step on every factory; E_FAIL when any step throws.
HRESULT UpdateAllFactories(bool doRegister) {
  // UpdateRegistry is virtual, so a derived factory's extra entries are covered as well. The first
  // throw ends the loop; what was done before it stays.
  try {
    for (const auto& factory : ComServer().Factories()) factory->UpdateRegistry(doRegister);
    return platform::S_OK;
  } catch (...) {
    return platform::E_FAIL;
  }
}

}  // namespace

TComObjectFactory::TComObjectFactory(TComClass comClass, const CLSID& classId, std::string className,
                                     std::string description, TClassInstancing instancing,
                                     TThreadingModel threadingModel)
    : comClass_(comClass),
      classId_(classId),
      className_(std::move(className)),
      description_(std::move(description)),
      instancing_(instancing),
      threadingModel_(threadingModel) {}

HRESULT TComObjectFactory::QueryInterface(REFIID riid, void** object) {
  if (object == nullptr) return platform::E_POINTER;
  if (riid == platform::IID_IUnknown || riid == platform::IID_IClassFactory) {
    *object = static_cast<platform::IClassFactory*>(this);
    AddRef();
    return platform::S_OK;
  }
  *object = nullptr;
  return platform::E_NOINTERFACE;
}

ULONG TComObjectFactory::AddRef() { return ++refCount_; }

// Stops at 0, as the unsigned count would otherwise wrap round.
ULONG TComObjectFactory::Release() { return refCount_ > 0 ? --refCount_ : 0; }

HRESULT TComObjectFactory::CreateInstance(IUnknown* outer, REFIID riid, void** object) {
  if (object == nullptr) return platform::E_POINTER;
  *object = nullptr;
  if (outer != nullptr) return platform::CLASS_E_NOAGGREGATION;
  IUnknown* instance = nullptr;
  try {
    instance = comClass_();
  } catch (...) {
    return platform::E_OUTOFMEMORY;
  }
  if (instance == nullptr) return platform::E_OUTOFMEMORY;
  // The creator's reference is still held here. A successful query adds one for the caller, and
  // the Release below drops the first, so one is left on success and none on failure.
  const HRESULT hr = instance->QueryInterface(riid, object);
  instance->Release();
  return hr;
}

// No lock is counted, because CanUnloadNow always answers that the module must stay.
HRESULT TComObjectFactory::LockServer(platform::BOOL) { return platform::S_OK; }

void TComObjectFactory::UpdateRegistry(bool doRegister) {
  const std::string classKey = "CLSID\\" + platform::GuidToString(classId_);
  const std::string serverKey = classKey + "\\InprocServer32";
  if (!doRegister) {
    // The subkey goes first, since a key is deleted only when nothing is left below it.
    DeleteRegKey(reg::ClassesRoot(), serverKey);
    DeleteRegKey(reg::ClassesRoot(), classKey);
    return;
  }
  CreateRegKey(reg::ClassesRoot(), classKey, "", description_);
  CreateRegKey(reg::ClassesRoot(), serverKey, "", ComServer().ServerFileName());
  // A class without a ThreadingModel value counts as single-threaded in COM, so none is written
  // for Single.
  if (threadingModel_ != TThreadingModel::Single) {
    CreateRegKey(reg::ClassesRoot(), serverKey, "ThreadingModel", ThreadingModelName(threadingModel_));
  }
}

void TComServer::AddFactory(std::unique_ptr<TComObjectFactory> factory) { factories_.push_back(std::move(factory)); }

void TComServer::ClearFactories() { factories_.clear(); }

// The pointer is borrowed and ends with ClearFactories.
TComObjectFactory* TComServer::FindFactory(REFCLSID classId) const {
  for (const auto& factory : factories_) {
    if (factory->ClassID() == classId) return factory.get();
  }
  return nullptr;
}

TComServer& ComServer() {
  static TComServer server;
  return server;
}

HRESULT GetClassObject(REFCLSID classId, REFIID riid, void** object) {
  if (object == nullptr) return platform::E_POINTER;
  *object = nullptr;
  TComObjectFactory* factory = ComServer().FindFactory(classId);
  if (factory == nullptr) return platform::CLASS_E_CLASSNOTAVAILABLE;
  const HRESULT hr = factory->QueryInterface(riid, object);
  return hr == platform::S_OK ? platform::S_OK : platform::E_NOINTERFACE;
}

HRESULT CanUnloadNow() { return platform::S_FALSE; }

HRESULT RegisterServer() { return UpdateAllFactories(true); }

HRESULT UnregisterServer() { return UpdateAllFactories(false); }

}  // namespace plenzor
