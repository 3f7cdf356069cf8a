#pragma once
// The in-process component server: the factories of the module's classes,
// the module's file path, and what the four entry points do. Entry points
// return result codes and let no exception out.

#include <memory>
#include <string>
#include <vector>

#include "platform/com.h"

namespace plenzor {

using platform::CLSID;
using platform::HRESULT;
using platform::IID;
using platform::IUnknown;
using platform::REFCLSID;
using platform::REFIID;
using platform::ULONG;

// Makes a new object of a class holding one reference (the caller's).
using TComClass = IUnknown* (*)();

enum class TClassInstancing { SingleInstance, MultiInstance };
enum class TThreadingModel { Single, Apartment, Free, Both };

// A class factory that makes objects of one class and writes the class's
// standard registry entries. Factories live as long as the module: their
// reference count is kept but never frees them.
class TComObjectFactory : public platform::IClassFactory {
 public:
  TComObjectFactory(TComClass comClass, const CLSID& classId, std::string className, std::string description,
                    TClassInstancing instancing, TThreadingModel threadingModel);
  virtual ~TComObjectFactory() = default;
  TComObjectFactory(const TComObjectFactory&) = delete;
  TComObjectFactory& operator=(const TComObjectFactory&) = delete;

  HRESULT QueryInterface(REFIID riid, void** object) override;
  ULONG AddRef() override;
  ULONG Release() override;
  HRESULT CreateInstance(IUnknown* outer, REFIID riid, void** object) override;
  HRESULT LockServer(platform::BOOL lock) override;

  // Writes (or removes) the class's registry entries; throws
  // EOleRegistrationError when an entry cannot be written.
  virtual void UpdateRegistry(bool doRegister);

  const CLSID& ClassID() const { return classId_; }
  const std::string& ClassName() const { return className_; }
  const std::string& Description() const { return description_; }
  TClassInstancing Instancing() const { return instancing_; }
  TThreadingModel ThreadingModel() const { return threadingModel_; }

 private:
  TComClass comClass_;
  CLSID classId_;
  std::string className_;
  std::string description_;
  TClassInstancing instancing_;
  TThreadingModel threadingModel_;
  ULONG refCount_ = 0;
};

// The module: its file path and its factories.
class TComServer {
 public:
  const std::string& ServerFileName() const { return serverFileName_; }
  void SetServerFileName(std::string path) { serverFileName_ = std::move(path); }
  // Takes a factory for the life of the module.
  void AddFactory(std::unique_ptr<TComObjectFactory> factory);
  // Removes every factory (a test's fresh start).
  void ClearFactories();
  TComObjectFactory* FindFactory(REFCLSID classId) const;
  const std::vector<std::unique_ptr<TComObjectFactory>>& Factories() const { return factories_; }

 private:
  std::string serverFileName_;
  std::vector<std::unique_ptr<TComObjectFactory>> factories_;
};

TComServer& ComServer();

// What the entry points do.
HRESULT GetClassObject(REFCLSID classId, REFIID riid, void** object);
HRESULT CanUnloadNow();
HRESULT RegisterServer();
HRESULT UnregisterServer();

}  // namespace plenzor
