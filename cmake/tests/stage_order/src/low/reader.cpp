/*
 * Defines ReadLow as a plain forward that returns Stage's result.
 */
#include "low/reader.h"

#include <string>

#include "high/stage.h"

int ReadLow() { return Stage(); }
