/*
 * Turns system error codes and OLE results into readable messages and raises them as exceptions.
 * The Win32 and the OLE path both look up the system's text and join it to the caller's message in
 * ComposeErrorText; they differ in how the code is printed. The lookup puts the thread's last
 * error back afterwards, so composing a message does not disturb the code being reported.
 */
#include "plenzor/modules/error_text.h"

#include <cstdio>

#include "platform/system_answers.h"

namespace plenzor::shared {

namespace {

std::string ReplaceInserts(const std::string& text, const std::vector<std::string>& arguments) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char next = i + 1 < text.size() ? text[i + 1] : '\0';
    // One digit is read, so "%12" is argument 1 followed by "2", and a marker without an argument
    // stays as text: "%1 %2" with only "a" gives "a %2".
    if (text[i] == '%' && next >= '1' && next <= '9' && static_cast<std::size_t>(next - '1') < arguments.size()) {
      out += arguments[static_cast<std::size_t>(next - '1')];
      ++i;
    } else {
      out += text[i];
    }
  }
  return out;
}

std::string FormatCode(std::uint32_t code, CodeFormat format) {
  char text[16];
  if (format == CodeFormat::Decimal) {
    std::snprintf(text, sizeof text, "%d", static_cast<int>(code));
  } else {
    std::snprintf(text, sizeof text, "%.8x", code);
  }
  return text;
}

// The facility of a result code; 4 holds the codes an interface defines.
constexpr std::uint32_t Facility(platform::HRESULT result) {
  return (static_cast<std::uint32_t>(result) >> 16) & 0x1FFFu;
}

}  // namespace

std::string FormatMessageText(std::uint32_t code, const std::vector<std::string>* arguments) {
  std::string text = platform::SystemMessageText(code);
  if (arguments != nullptr) text = ReplaceInserts(text, *arguments);
  while (!text.empty() && (static_cast<unsigned char>(text.back()) < 0x21 || text.back() == '.')) text.pop_back();
  return text;
}

std::string SystemErrorText(std::uint32_t code, const std::vector<std::string>* arguments) {
  const std::uint32_t saved = platform::GetLastError();
  std::string text = FormatMessageText(code, arguments);
  platform::SetLastError(saved);
  return text;
}

std::string ComposeErrorText(const std::string& message, std::string systemText, std::uint32_t code,
                             CodeFormat format) {
  // Win32ErrorText("Cannot open", 5) with the system text "Access is denied" gives "Cannot open.",
  // CR LF, "Access is denied (5)"; an empty system text is replaced by the one for E_FAIL.
  std::string text = message;
  if (!text.empty() && text.back() != '.') text += '.';
  if (!text.empty()) text += "\r\n";
  if (systemText.empty()) systemText = SystemErrorText(static_cast<std::uint32_t>(platform::E_FAIL));
  if (!systemText.empty() && systemText.back() == '.') systemText.pop_back();
  text += systemText;
  if (format != CodeFormat::None) text += " (" + FormatCode(code, format) + ")";
  return text;
}

std::string Win32ErrorText(const std::string& message, std::uint32_t code) {
  if (code == 0) return ComposeErrorText(message, {}, code, CodeFormat::None);
  return ComposeErrorText(message, SystemErrorText(code), code, CodeFormat::Decimal);
}

std::string OleErrorText(const std::string& message, platform::HRESULT result) {
  const auto code = static_cast<std::uint32_t>(result);
  // Facility 4 codes have no common system text, as each interface defines its own, so the E_FAIL
  // text is used: 0x80040154 shifted and masked gives 4, and the message still ends in (80040154).
  std::string systemText = Facility(result) == 4 ? std::string() : SystemErrorText(code);
  return ComposeErrorText(message, std::move(systemText), code, CodeFormat::Hex8);
}

void RaiseWin32Error(const std::string& message) { RaiseLastWin32Error(message); }

void RaiseLastWin32Error(const std::string& message) {
  const std::uint32_t code = platform::GetLastError();
  throw EWin32Error(Win32ErrorText(message, code), code);
}

void OleCheck(platform::HRESULT result) { OleCheck(result, {}); }

void OleCheck(platform::HRESULT result, const std::string& message) {
  if (platform::Failed(result)) throw EOleSysError(OleErrorText(message, result), result, 0);
}

}  // namespace plenzor::shared
