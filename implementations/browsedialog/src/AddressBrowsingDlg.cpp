// The dialog's window: template 129, message map, data exchange, and the
// hand-shake with the host thread that opens, re-addresses and closes it.

#include "browsedialog/AddressBrowsingDlg.h"

#include <iterator>
#include <mutex>
#include <string_view>
#include <utility>

namespace AddressBrowsing::BrowsingDialog {

using namespace platform;

namespace {

constexpr UINT kEditStyle = WS_BORDER | WS_TABSTOP;
// Unlike the edits, the lists carry no WS_TABSTOP.
constexpr UINT kListStyle = WS_BORDER | WS_GROUP;

// Labels and lines have no id; texts 1048 and 1049 are filled by the dialog.
const DialogItemTemplate kBrowseDialogItems[] = {
    {kIdCityStZip, WindowKind::Edit, "", 55, 73, 92, 12, kEditStyle | WS_GROUP},
    {kIdStreet, WindowKind::Edit, "", 55, 89, 92, 12, kEditStyle},
    {kIdPrimary, WindowKind::Edit, "", 55, 105, 43, 12, kEditStyle},
    {kIdSecondary, WindowKind::Edit, "", 55, 121, 43, 12, kEditStyle},
    {kIdFind, WindowKind::Button, "Find", 151, 72, 42, 14, WS_TABSTOP | WS_GROUP},
    {kIdClear, WindowKind::Button, "Clear", 151, 88, 42, 14, WS_TABSTOP},
    {kIdUpdate, WindowKind::Button, "Update", 151, 153, 42, 14, WS_TABSTOP},
    {kIdCancel, WindowKind::Button, "Cancel", 151, 169, 42, 14, WS_TABSTOP},
    {kIdLocationList, WindowKind::ListView, "", 206, 0, 208, 187, kListStyle},
    {kIdRangeList, WindowKind::ListView, "", 0, 193, 414, 118, kListStyle},
    {-1, WindowKind::Static, "City/St/ZIP", 15, 73, 36, 12, 0},
    {-1, WindowKind::Static, "Street", 30, 89, 21, 12, 0},
    {-1, WindowKind::Static, "Primary", 26, 105, 25, 12, 0},
    {-1, WindowKind::Static, "Secondary", 16, 121, 35, 12, 0},
    {kIdOriginalText, WindowKind::Static, "", 15, 19, 164, 30, 0},
    {kIdResultText, WindowKind::Static, "", 15, 153, 123, 34, 0},
    {-1, WindowKind::Static, "", 62, 9, 129, 1, 0},
    {-1, WindowKind::Static, "Original Address", 6, 4, 53, 8, 0},
    {-1, WindowKind::Static, "", 60, 67, 131, 1, 0},
    {-1, WindowKind::Static, "Search Address", 6, 62, 54, 8, 0},
    {-1, WindowKind::Static, "", 58, 144, 133, 1, 0},
    {-1, WindowKind::Static, "Result Address", 6, 139, 49, 8, 0},
};

// The size just encloses the lists: the location list ends at 206 + 208 = 414 and the range list
// at 193 + 118 = 311. The item count comes from the array, so a new item needs no second change.
const DialogTemplate kBrowseDialogTemplate{kBrowseDialogTemplateId,
                                           "Address Browser",
                                           "Open Sans",
                                           9,
                                           415,
                                           312,
                                           kBrowseDialogItems,
                                           static_cast<int>(std::size(kBrowseDialogItems))};

// Dialogs may be built on different threads, so call_once keeps the registration single. The
// window layer is given the template's address, which is why the template and its items have
// static storage.
void RegisterBrowseDialogResources() {
  static std::once_flag once;
  std::call_once(once, [] {
    RegisterDialogTemplate(&kBrowseDialogTemplate);
    RegisterIconResource(kIconBrowser);
    RegisterIconResource(kIconHost);
  });
}

// The separator goes in only once something has been joined, so empty texts leave no stray
// separators: "", "A", "", "B" with "-" gives "A-B".
std::string JoinTexts(const std::vector<std::string>& texts, std::string_view separator) {
  std::string joined;
  for (const std::string& text : texts) {
    if (text.empty()) continue;
    if (!joined.empty()) joined += separator;
    joined += text;
  }
  return joined;
}

}  // namespace

// Registers first, so a caller gets a usable template even when no dialog has been constructed
// yet.
const DialogTemplate& BrowseDialogTemplate() {
  RegisterBrowseDialogResources();
  return kBrowseDialogTemplate;
}

// Steps made from an opened entry have six empty texts, so any two of them compare equal, and
// equal to an empty step. Compare the entry as well where that matters.
bool BrowseStep::operator==(const BrowseStep& other) const {
  return line1 == other.line1 && line2 == other.line2 && lastLine == other.lastLine && street == other.street &&
         primary == other.primary && secondary == other.secondary;
}

std::string JoinNonEmptyTexts(const std::vector<std::string>& texts, char separator) {
  // A single char has no terminator, so the view is given its length; it points at the parameter
  // and is valid only during this call.
  return JoinTexts(texts, std::string_view(&separator, 1));
}

CString JoinNonEmptyTexts(const std::vector<CString>& texts, const char* separator) {
  std::vector<std::string> plain;
  plain.reserve(texts.size());
  for (const CString& text : texts) plain.push_back(text.str());
  // A null separator joins the texts directly; building a string_view from a null pointer would be
  // undefined.
  return CString(JoinTexts(plain, separator != nullptr ? separator : ""));
}

// No window exists yet. The template must be registered before the modal loop looks for it, and
// each list learns its dialog and role before it can receive a message.
CAddressBrowsingDlg::CAddressBrowsingDlg(CWnd* parent)
    : VokraWizard::CVidorUvorodDialog(kBrowseDialogTemplateId, parent) {
  RegisterBrowseDialogResources();
  m_locationList.Attach(this, kRoleLocationList);
  m_rangeList.Attach(this, kRoleRangeList);
  m_historyPos = m_history.size();
}

// Replacing the promise abandons the old one, so a host still waiting on it gets a broken promise
// instead of waiting forever.
CAddressBrowsingDlg::~CAddressBrowsingDlg() {
  if (m_hIcon != nullptr) DestroyIcon(m_hIcon);
  std::lock_guard<std::mutex> lock(m_readyLock);
  m_ready = std::promise<int>();
  m_readyPending = false;
}

void CAddressBrowsingDlg::ApplyOptions(const USImplementation::BrowseDialogOptions& options) {
  m_showUpdate = options.showUpdate;
  m_showCancel = options.showCancel;
  m_closeOnUpdate = options.closeOnUpdate;
  m_openedByHost = options.openedByHost;
}

// Only stores the texts and touches no control, so it can run before the window exists.
void CAddressBrowsingDlg::SetHostLines(const std::string& line1, const std::string& line2, const std::string& lastLine) {
  m_hostLine1 = line1;
  m_hostLine2 = line2;
  m_hostLastLine = lastLine;
}

// Promise and flag change under one lock, so no thread sees a new promise with the flag of the old
// one.
void CAddressBrowsingDlg::TakeReady(std::promise<int> ready, bool pending) {
  std::lock_guard<std::mutex> lock(m_readyLock);
  // A promise held before goes now: unfulfilled, it breaks.
  m_ready = std::move(ready);
  m_readyPending = pending;
}

// The flag is cleared before the value is set, so of several calls for one promise only the first
// reports success and the others return false.
bool CAddressBrowsingDlg::FulfilReady() {
  std::lock_guard<std::mutex> lock(m_readyLock);
  if (!m_readyPending) return false;
  m_readyPending = false;
  // set_value throws when the promise has no shared state or already holds a value; the caller
  // then sees the same false as when nothing was pending.
  try {
    m_ready.set_value(1);
  } catch (const std::future_error&) {
    return false;
  }
  return true;
}

// Uses the same lock as PostRequest. A request is thus either posted before the target is
// withdrawn, and its unanswered promise broken here, or it finds no target and fails at once.
void CAddressBrowsingDlg::EndRun() {
  std::lock_guard<std::mutex> lock(m_readyLock);
  m_postTarget = nullptr;
  // A window that never initialised leaves the promise unfulfilled: it
  // breaks now rather than when the dialog goes.
  if (m_readyPending) {
    m_ready = std::promise<int>();
    m_readyPending = false;
  }
}

int CAddressBrowsingDlg::RunModal(std::promise<int> ready) {
  // However the loop ends, a return or an exception, no host waits on a
  // promise nobody keeps and no request is posted to a window that went.
  class RunEnd {
   public:
    explicit RunEnd(CAddressBrowsingDlg& dialog) : dialog_(dialog) {}
    ~RunEnd() { dialog_.EndRun(); }
    // A copy would call EndRun when it went away and withdraw the post target while the loop was
    // still running.
    RunEnd(const RunEnd&) = delete;
    RunEnd& operator=(const RunEnd&) = delete;

   private:
    CAddressBrowsingDlg& dialog_;
  };
  // The promise must be held before DoModal, since code inside the loop can only fulfil one that
  // is already there.
  TakeReady(std::move(ready), true);
  RunEnd end(*this);
  return static_cast<int>(DoModal());
}

// The lock is held across the post, so the window cannot be withdrawn between the test and the
// call. Post must not wait for the handler: FulfilReady takes the same mutex, and the two threads
// would block each other. The request travels as a bare pointer, so the host must keep it alive
// until the dialog thread has read it.
void CAddressBrowsingDlg::PostRequest(const USImplementation::BrowseRequest* request, std::promise<int> ready) {
  std::lock_guard<std::mutex> lock(m_readyLock);
  // An earlier promise still unfulfilled breaks here, so only the latest request can be answered.
  m_ready = std::move(ready);
  m_readyPending = true;
  if (m_postTarget == nullptr ||
      !m_postTarget->Post(kHostRequestMessage, 0, reinterpret_cast<LPARAM>(request))) {
    // No loop will take the request: the waiting host learns it at once.
    m_ready = std::promise<int>();
    m_readyPending = false;
  }
}

// Only posts the message; the closing itself happens on the dialog thread. Before the window is
// published, or after the run has ended, the call does nothing.
void CAddressBrowsingDlg::RequestClose() {
  std::lock_guard<std::mutex> lock(m_readyLock);
  if (m_postTarget != nullptr) m_postTarget->Post(WM_CLOSE, 0, 0);
}

// Host threads use this copy under the lock rather than m_hWnd. Until it is set, PostRequest
// breaks its promise at once and RequestClose has no effect.
void CAddressBrowsingDlg::PublishPostTarget() {
  std::lock_guard<std::mutex> lock(m_readyLock);
  m_postTarget = m_hWnd;
}

// The ranges rely on the consecutive ids 1037 to 1040. A change in 1038 to 1040 goes to
// OnStreetFieldChanged, while 1037 has its own handler; the focus range takes in all four. A new
// field numbered outside them needs its own entry. Messages not listed here pass to the base
// dialog's map.
const MessageMap* CAddressBrowsingDlg::GetMessageMap() const {
  static const MessageMapEntry entries[] = {
      platform::OnCommand<&CAddressBrowsingDlg::OnFind>(BN_CLICKED, kIdFind),
      platform::OnSize<&CAddressBrowsingDlg::OnSize>(),
      platform::OnCommand<&CAddressBrowsingDlg::OnCityStZipChanged>(EN_CHANGE, kIdCityStZip),
      platform::OnCommandRange<&CAddressBrowsingDlg::OnStreetFieldChanged>(EN_CHANGE, kIdStreet, kIdSecondary),
      platform::OnCommand<&CAddressBrowsingDlg::OnClear>(BN_CLICKED, kIdClear),
      platform::OnNotify<&CAddressBrowsingDlg::OnLocationListNotify>(NM_RETURN, kIdLocationList),
      platform::OnCommand<&CAddressBrowsingDlg::OnUpdate>(BN_CLICKED, kIdUpdate),
      platform::OnCommandRange<&CAddressBrowsingDlg::OnSearchFieldFocus>(EN_SETFOCUS, kIdCityStZip, kIdSecondary),
      platform::OnMessage<&CAddressBrowsingDlg::OnHostRequest>(kHostRequestMessage),
  };
  static const MessageMap map{VokraWizard::CVidorUvorodDialog::GetThisMessageMap(), entries, std::size(entries)};
  return &map;
}

// Runs in both directions, with dx deciding whether the members fill the controls or are read from
// them. An edit must therefore be read back before a member is changed and shown, or what the user
// typed is overwritten.
void CAddressBrowsingDlg::DoDataExchange(CDataExchange* dx) {
  VokraWizard::CVidorUvorodDialog::DoDataExchange(dx);
  DDX_Control(dx, kIdLocationList, m_locationList);
  DDX_Control(dx, kIdRangeList, m_rangeList);
  DDX_Text(dx, kIdCityStZip, m_cityStZip);
  DDX_Text(dx, kIdStreet, m_street);
  DDX_Text(dx, kIdPrimary, m_primary);
  DDX_Text(dx, kIdSecondary, m_secondary);
  DDX_Text(dx, kIdOriginalText, m_originalText);
  DDX_Text(dx, kIdResultText, m_resultText);
}

// Settings and address go in before the dialog is handed over, so the caller can start RunModal
// directly. The caller owns the dialog and must keep it until RunModal has returned.
std::unique_ptr<USImplementation::IBrowseDialog> MakeAddressBrowsingDialog(
    const USImplementation::BrowseDialogOptions& options, const USImplementation::BrowseRequest& first) {
  auto dialog = std::make_unique<CAddressBrowsingDlg>(nullptr);
  dialog->ApplyOptions(options);
  dialog->SetHostLines(first.addressLine1, first.addressLine2, first.lastLine);
  return dialog;
}

}  // namespace AddressBrowsing::BrowsingDialog
