#include "platform/printers.h"

#include <mutex>
#include <utility>

namespace platform {

namespace {

struct PrinterStore {
  std::mutex lock;
  std::vector<std::string> printers;
  std::optional<std::string> defaultPrinter;
};

PrinterStore& Store() {
  static PrinterStore store;
  return store;
}

}  // namespace

std::vector<std::string> InstalledPrinters() {
  PrinterStore& s = Store();
  std::lock_guard<std::mutex> guard(s.lock);
  return s.printers;
}

void SetInstalledPrinters(std::vector<std::string> names) {
  PrinterStore& s = Store();
  std::lock_guard<std::mutex> guard(s.lock);
  s.printers = std::move(names);
}

std::optional<std::string> DefaultPrinter() {
  PrinterStore& s = Store();
  std::lock_guard<std::mutex> guard(s.lock);
  return s.defaultPrinter;
}

void SetDefaultPrinter(std::optional<std::string> name) {
  PrinterStore& s = Store();
  std::lock_guard<std::mutex> guard(s.lock);
  s.defaultPrinter = std::move(name);
}

}  // namespace platform
