#pragma once
// A written reverse-nine data set and an NCOALink object created on it in
// this process (JSON configuration, data folder given), each case starting
// from the configuration a new process has.

#include <memory>
#include <string>
#include <vector>

#include "Reverse9Describe.h"
#include "generalcode/TolvaneSettings.h"
#include "moravex/IMoravex.h"
#include "testing/environment.h"
#include "testing/fresh_configuration.h"
#include "testing/ncoalink_files.h"
#include "testing/tempdir.h"

namespace moravextest {

class MoravexFixture {
 public:
  MoravexFixture() = default;

  // Writes the set into the data folder.
  void Write(testkit::NcoaDataSet set) { testkit::WriteNcoaDataSet(data.path(), set); }

  std::unique_ptr<IMoravex> Create(bool useJson = true) { return CreateOn(data, useJson); }

  // An object on another data folder.
  std::unique_ptr<IMoravex> CreateOn(const testkit::TempDir& folder, bool useJson = true) {
    std::unique_ptr<ITolvaneSettings> settings(CreateTolvaneSettings());
    settings->SetStringProperty(7294, folder.path().c_str());
    settings->SetStringProperty(7323, logs.path().c_str());
    settings->SetStringProperty(7301, "INFO");
    settings->SetBoolProperty(7322, useJson);
    return std::unique_ptr<IMoravex>(CreateMoravex(settings.get()));
  }

  // Each object's start-up builds the process-wide configuration and points
  // the logger at it, as the first start-up of a process does.
  testkit::FreshConfiguration fresh;
  testkit::IsolatedSystem system;
  testkit::TempDir data;
  testkit::TempDir logs;
  testkit::ScopedEnv noLogSource{"OSTRELLOGINI", std::nullopt};
};

}  // namespace moravextest
