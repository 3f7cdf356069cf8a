#pragma once
// RapidJSON as the library uses it. The build makes a broken precondition
// raise an error that the loader reports, instead of stopping the process.

#include <rapidjson/document.h>
