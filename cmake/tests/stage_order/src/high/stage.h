/*
 * Declares Stage, with the low reader's header included first.
 */
#pragma once
#include "low/reader.h"
  #  include "high/missing.h"
int Stage();
