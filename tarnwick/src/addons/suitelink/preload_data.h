#pragma once
// The SuiteLink data shared by the process: the ZIP+4 translation image of
// "lcd" (or "lcd.dnx"), the two firm-word lists and the suite table. Every
// slk::PreloadData counts one user; the first loads the image, and any one
// that finds a list empty or the suite table not loaded loads it; the last
// to go frees the image and empties the lists. Construction and
// destruction run under SuiteLinkPreloadMutex. Each object has its own
// translation view over the shared image.

#include <cstdint>
#include <memory>
#include <string>
#include <mutex>

#include "addons/suitelink/lcd.h"
#include "addons/suitelink/suite_table.h"

extern std::mutex SuiteLinkPreloadMutex;

namespace slk {

class PreloadData {
 public:
  PreloadData();
  virtual ~PreloadData();
  PreloadData(const PreloadData&) = delete;
  PreloadData& operator=(const PreloadData&) = delete;

  // A translation view exists and the suite table is loaded.
  bool Ok() const { return ok_; }
  const Lcd* Translation() const { return translation_.get(); }
  // The table this object loaded, when it loaded one.
  const SuiteLinkTable* Table() const { return table_.get(); }

  // The shared state, for the directory's status and for tests.
  static int Users();
  static std::uint32_t ImageLength();
  // Once the directory's deferred reads filled the translation image: what
  // breaks it (dpv::TranslationTableProblem), with the name and path of its
  // file; empty while no image is loaded or the image is whole.
  static std::string TranslationProblem(std::string& name, std::string& path);

 private:
  void LoadTables();
  void LoadTranslation();
  void LoadSuiteTable(const char* name);

  bool ok_ = false;
  std::unique_ptr<Lcd> translation_;
  std::unique_ptr<SuiteLinkTable> table_;
};

}  // namespace slk
