/*
 * Turns the exception being handled into text and logs it with the name of the reading that
 * stopped, letting no error of its own out.
 */
#include "BrowseErrors.h"

#include <exception>
#include <sstream>

#include "generalcode/LoadTimeConstants.h"
#include "generalcode/Logger.h"
#include "platform/libexception.h"

namespace AddressBrowsing {

namespace {

// The text of the exception being handled.
std::string HandledErrorText() {
  try {
    // Rethrown only to sort it by type; with no exception in flight this would end the program.
    throw;
  } catch (const std::exception& e) {
    return e.what();
  } catch (platform::CLibException* e) {
    std::string text = "a library exception";
    if (e != nullptr) {
      char buffer[512] = {};
      if (e->GetErrorMessage(buffer, sizeof buffer)) text = buffer;
      // Caught by pointer, so it is released here, after its text is copied.
      e->Delete();
    }
    return text;
  } catch (...) {
    return "an unknown exception";
  }
}

}  // namespace

void LogDroppedReadError(const char* what) noexcept {
  try {
    const std::string text = HandledErrorText();
    OSTREL_LOG(browserLogDomain, Logging::LogFatal, "Reading " << what << " stopped; the browse shows what was read before: " << text);
  } catch (...) {
    // Logging never ends the browse.
  }
}

}  // namespace AddressBrowsing
