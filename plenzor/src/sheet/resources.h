#pragma once
// The module's compiled-in resources: the page's and the about box's dialog
// templates, the main icon, and the ids of their controls.

#include "platform/window.h"

namespace plenzor {

// The configuration page.
constexpr int kDriverModeButton = 1000;
constexpr int kBypassModeButton = 1001;
constexpr int kManufacturerLabel = 1002;
constexpr int kModelLabel = 1003;
constexpr int kAboutButton = 1004;
constexpr int kManufacturerList = 10000;
constexpr int kModelList = 10001;
constexpr int kTypeText = 10002;
constexpr int kEmulationText = 10003;
constexpr int kCpiText = 10004;
constexpr int kLpiText = 10005;
constexpr int kConfigList = 11000;
constexpr int kValueList = 11001;

// The about box.
constexpr int kAboutIcon = 1000;
constexpr int kAboutDescription = 1001;
constexpr int kAboutVersion = 1002;

constexpr const char* kPageTemplateName = "PLENZORPROPSHEET";
constexpr const char* kAboutTemplateName = "PLENZORABOUT";
constexpr const char* kPageTitle = "Dunmere";
constexpr int kMainIconId = 1;

const platform::DialogTemplate& AboutTemplate();
// Makes the templates and the icon findable in this module's resources.
void RegisterPlenzorResources();

}  // namespace plenzor
