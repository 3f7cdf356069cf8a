/*
 * Brings a LACSLink output record back to the state its constructor leaves, since the constructor
 * runs the same Reset, so no text of an earlier conversion survives reuse.
 */
#include "result/addons/lacs_lookup_output.h"

namespace lacs {

void LookupOutput::Reset() {
  deliveryLine.fill(' ');
  primaryNumber.fill(' ');
  preDirectional.fill(' ');
  streetName.fill(' ');
  suffix.fill(' ');
  postDirectional.fill(' ');
  unitDesignator.fill(' ');
  secondaryNumber.fill(' ');
  lastLine.fill(' ');
  city.fill(' ');
  state.fill(' ');
  carrierRoute.fill(' ');
  recordTypeLetter = ' ';
  zipCodes.fill(' ');
  urbanization.fill(' ');
  returnCode = "Invalid";
  zipBlock.fill(' ');
}

}  // namespace lacs
