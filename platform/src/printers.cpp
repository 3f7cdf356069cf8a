/*
 * Answers which printers exist, which is the default and what model each one is, from CUPS or from
 * values set in its place. The printer list and the models are overridden separately, so setting
 * one leaves the other with CUPS. The mutex covers only access to the overrides and is free again
 * before CUPS is asked.
 */
#include "platform/printers.h"

#include <cups/cups.h>

#include <mutex>
#include <utility>

namespace platform {

namespace {

struct Override {
  std::mutex lock;
  // No value means CUPS is asked; an empty set means there are no printers.
  std::optional<PrinterSet> printers;
  std::optional<std::map<std::string, std::string>> models;
};

Override& TheOverride() {
  static Override o;
  return o;
}

std::optional<PrinterSet> CurrentOverride() {
  Override& o = TheOverride();
  std::lock_guard<std::mutex> guard(o.lock);
  return o.printers;
}

PrinterSet Printers() {
  if (std::optional<PrinterSet> set = CurrentOverride()) return std::move(*set);
  return SystemPrinters();
}

}  // namespace

PrinterSet SystemPrinters() {
  cups_dest_t* dests = nullptr;
  const int count = cupsGetDests2(CUPS_HTTP_DEFAULT, &dests);
  PrinterSet set;
  for (int i = 0; i < count; ++i) {
    const cups_dest_t& dest = dests[i];
    if (dest.name == nullptr) continue;
    // Instances are option presets of a printer, not printers of their own.
    if (dest.instance == nullptr) set.printers.emplace_back(dest.name);
    // Checked for instances too, as the default may be one; the printer's plain name is reported
    // then.
    if (dest.is_default) set.defaultPrinter = dest.name;
  }
  // The names have been copied into the set by now; the pointers in dests end here.
  cupsFreeDests(count, dests);
  return set;
}

std::vector<std::string> InstalledPrinters() { return Printers().printers; }

std::optional<std::string> DefaultPrinter() { return Printers().defaultPrinter; }

std::optional<std::string> PrinterMakeAndModel(const std::string& printer) {
  {
    Override& o = TheOverride();
    std::lock_guard<std::mutex> guard(o.lock);
    if (o.models) {
      const auto found = o.models->find(printer);
      // An override answers for all printers: one missing from the map has no model, and CUPS is
      // not asked.
      if (found == o.models->end()) return std::nullopt;
      return found->second;
    }
  }
  cups_dest_t* dests = nullptr;
  const int count = cupsGetDests2(CUPS_HTTP_DEFAULT, &dests);
  std::optional<std::string> model;
  if (cups_dest_t* dest = cupsGetDest(printer.c_str(), nullptr, count, dests)) {
    // Copies the text, which belongs to dests and is gone after cupsFreeDests.
    if (const char* value = cupsGetOption("printer-make-and-model", dest->num_options, dest->options)) model = value;
  }
  cupsFreeDests(count, dests);
  return model;
}

void SetPrinterModelOverride(std::optional<std::map<std::string, std::string>> models) {
  Override& o = TheOverride();
  std::lock_guard<std::mutex> guard(o.lock);
  o.models = std::move(models);
}

void SetPrinterOverride(std::optional<PrinterSet> printers) {
  Override& o = TheOverride();
  std::lock_guard<std::mutex> guard(o.lock);
  o.printers = std::move(printers);
}

}  // namespace platform
