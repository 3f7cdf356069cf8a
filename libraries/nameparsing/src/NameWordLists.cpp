/*
 * Gathers the built-in name and business lists for CNameWordInfoMap::Build to load.
 */
#include "nameparsing/NameWordLists.h"

namespace NameParsingModule {

NameWordLists BuiltInNameWordLists() {
  return {MaleFirstNameList, FemaleFirstNameList, NeutralFirstNameList, BusinessWordList};
}

}  // namespace NameParsingModule
