/*
 * ProbeSession registers the template and icon, runs ProbeDialog's modal loop on a second thread
 * and hands the loop's result back through a future. Messages sent to the window are mapped to
 * handlers on the dialog thread, which change controls or append a line to the log. ProbeList
 * appends to the same log through borrowed pointers, so list notifications and dialog events form
 * one sequence. The mutex guards only that log; other dialog state should be reached through
 * messages while the loop runs.
 */
#pragma once
// A small dialog for the window layer's tests: two edits, two buttons, a
// report list and a text, whose handlers write what reaches them into a log
// that the test thread reads. It runs on a thread of its own; the test works
// it through the driver.

#include <chrono>
#include <future>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "platform/cwnd.h"
#include "platform/libexception.h"
#include "testing/window_driver.h"

namespace probe {

using namespace platform;

constexpr int kFirstEdit = 10;
constexpr int kSecondEdit = 11;
constexpr int kFindButton = 20;
constexpr int kList = 30;
constexpr int kText = 40;
constexpr int kTemplateId = 901;
constexpr int kIconId = 77;
constexpr UINT kAppMessage = WM_APP + 1;      // logs "app <wParam>"
constexpr UINT kEndMessage = WM_APP + 3;      // ends the dialog with wParam
constexpr UINT kDisableFind = WM_APP + 4;     // disables the Find button
constexpr UINT kShowFirst = WM_APP + 5;       // writes m_first (lParam text) into the edit
constexpr UINT kThreadMessage = WM_APP + 6;   // answers whether it runs on the dialog thread
constexpr UINT kThrowMessage = WM_APP + 7;    // throws from the handler: a standard exception (wParam 0),
                                              // a library exception (1) or an int (2)
constexpr UINT kResetList = WM_APP + 8;       // empties the list, then gives it wParam rows
constexpr UINT kEnsureVisible = WM_APP + 9;   // EnsureVisible(wParam, lParam)
constexpr UINT kReadEdits = WM_APP + 10;      // UpdateData(TRUE), logs "read <m_first>"
constexpr UINT kSendBack = WM_APP + 11;       // sends WM_SETTEXT "sent back" to the window in lParam
constexpr UINT kShowBoth = WM_APP + 12;       // writes m_first and m_text (lParam: two texts) into their controls
constexpr UINT kReadOnChange = WM_APP + 13;   // from now on a change of the first edit reads the controls back
constexpr int kRows = 50;
// Ending the dialog with this same value through kEndMessage could not be told apart from an
// exception.
constexpr int kThrown = -2;                   // DoModal ended by an exception
constexpr const char* kCaption = "Probe";

// Tab order follows this order and skips the list, which has no WS_TABSTOP. The second edit keeps
// its "xyz" because DoDataExchange leaves it out.
inline const DialogItemTemplate kItems[] = {
    {kFirstEdit, WindowKind::Edit, "", 10, 10, 60, 12, WS_BORDER | WS_TABSTOP},
    {kSecondEdit, WindowKind::Edit, "xyz", 10, 30, 60, 12, WS_BORDER | WS_TABSTOP},
    {kFindButton, WindowKind::Button, "Find", 80, 10, 40, 14, WS_TABSTOP},
    {IDCANCEL, WindowKind::Button, "Cancel", 80, 30, 40, 14, WS_TABSTOP},
    {kList, WindowKind::ListView, "", 0, 60, 200, 100, WS_BORDER},
    {kText, WindowKind::Static, "", 130, 10, 60, 30, 0},
};
// The last number is the length of kItems and must change with it.
inline const DialogTemplate kTemplate{kTemplateId, kCaption, "Open Sans", 9, 200, 160, kItems, 6};

class ProbeList : public CListCtrl {
 public:
  // Both pointers are borrowed from the owning dialog and must be set before the first
  // notification, since Add uses them unchecked.
  std::vector<std::string>* log = nullptr;
  std::mutex* lock = nullptr;
  const MessageMap* GetMessageMap() const override;

 private:
  void Add(const std::string& s) {
    std::lock_guard g(*lock);
    log->push_back(s);
  }
  // Supplies cell text on request: row 3, column 2 gives "r3c2", while row 7, column 1 gives a
  // longer text that can exceed a narrow column or a short buffer.
  void OnDispInfo(NMHDR* header, LRESULT*) {
    auto* info = reinterpret_cast<NMLVDISPINFOA*>(header);
    const std::string text = info->item.iItem == 7 && info->item.iSubItem == 1
                                 ? std::string("a long cell text")
                                 : "r" + std::to_string(info->item.iItem) + "c" + std::to_string(info->item.iSubItem);
    // One place is kept for the terminator: with cchTextMax 8, the 16-character long text is cut
    // to its first 7 characters.
    const std::size_t n = std::min<std::size_t>(text.size(), static_cast<std::size_t>(info->item.cchTextMax - 1));
    text.copy(info->item.pszText, n);
    info->item.pszText[n] = '\0';
  }
  void OnItemChanged(NMHDR* header, LRESULT*) {
    auto* nm = reinterpret_cast<NMLISTVIEW*>(header);
    // Selecting and focusing row 3 from a clear state logs "changed 3 0->3", the focused bit (1)
    // and the selected bit (2) together.
    Add("changed " + std::to_string(nm->iItem) + " " + std::to_string(nm->uOldState) + "->" + std::to_string(nm->uNewState));
  }
  void OnHeaderClick(NMHDR* header, LRESULT*) {
    Add("header " + std::to_string(reinterpret_cast<NMHEADERA*>(header)->iItem));
  }
};

inline const MessageMap* ProbeList::GetMessageMap() const {
  static const MessageMapEntry entries[] = {
      OnNotifyReflect<&ProbeList::OnDispInfo>(LVN_GETDISPINFOA),
      OnNotifyReflect<&ProbeList::OnItemChanged>(LVN_ITEMCHANGED),
      OnNotify<&ProbeList::OnHeaderClick>(HDN_ITEMCLICKA, 0),
  };
  static const MessageMap map{CListCtrl::GetThisMessageMap(), entries, std::size(entries)};
  return &map;
}

class ProbeDialog : public CDialog {
 public:
  // The list gets the addresses of the dialog's own members, which are declared before list_ and
  // so outlive it.
  ProbeDialog() : CDialog(kTemplateId) {
    list_.log = &log_;
    list_.lock = &lock_;
  }
  std::vector<std::string> Log() const {
    // Returns a copy made under the lock, so the caller can examine it while handlers go on
    // logging.
    std::lock_guard g(lock_);
    return log_;
  }
  void ClearLog() {
    std::lock_guard g(lock_);
    log_.clear();
  }
  std::thread::id thread;
  CString m_first;
  CString m_text;

  BOOL OnInitDialog() override {
    // Must come first: the list calls below need list_ attached to its control, which happens
    // through DDX_Control in the data exchange.
    CDialog::OnInitDialog();
    list_.InsertColumn(0, "One", LVCFMT_LEFT, 60);
    list_.InsertColumn(1, "Two", LVCFMT_LEFT, 80);
    list_.InsertColumn(2, "Three", LVCFMT_LEFT, 40);
    // Only the number of rows is set here; the cell texts come from ProbeList::OnDispInfo when
    // asked for.
    list_.SetItemCountEx(kRows);
    list_.SetExtendedStyle(LVS_EX_FULLROWSELECT);
    SetIcon(LoadIcon(kIconId), FALSE);
    return TRUE;
  }
  // Each UpdateData moves both texts, so showing m_first also rewrites the text control from
  // m_text, and reading the edit also refreshes m_text.
  void DoDataExchange(CDataExchange* dx) override {
    DDX_Control(dx, kList, list_);
    DDX_Text(dx, kFirstEdit, m_first);
    DDX_Text(dx, kText, m_text);
  }
  BOOL PreTranslateMessage(MSG* msg) override {
    // F2 anywhere is taken here and never reaches a control.
    if (msg->message == WM_KEYDOWN && msg->wParam == 0x71) {
      Add("pre F2");
      return TRUE;
    }
    return CDialog::PreTranslateMessage(msg);
  }
  const MessageMap* GetMessageMap() const override;

 private:
  void Add(const std::string& s) {
    std::lock_guard g(lock_);
    log_.push_back(s);
  }
  void OnFind() { Add("find"); }
  void OnFirstChange() {
    Add("change 10");
    if (!readOnChange_) return;
    // The exchange handles the first edit before the text control, so a read taken between those
    // two writes would replace a new m_text with the control's old text.
    UpdateData(TRUE);
    Add("read " + m_first.str() + " " + m_text.str());
  }
  void OnSecondChange() { Add("change 11"); }
  // One handler serves both edits and gets no control id, so it asks which window has the focus;
  // -1 stands for none.
  void OnEditFocus() {
    HWND focus = platform::GetFocus();
    Add("setfocus " + std::to_string(focus != nullptr ? focus->Id() : -1));
  }
  void OnListReturn(NMHDR*, LRESULT*) { Add("return"); }
  void OnListDoubleClick(NMHDR*, LRESULT*) { Add("dblclk"); }
  void OnSizeChange(UINT, int cx, int cy) { Add("size " + std::to_string(cx) + "x" + std::to_string(cy)); }
  // The doubled answer shows that the reply reached the sender: 21 logs "app 21" and returns 42.
  LRESULT OnApp(WPARAM wParam, LPARAM) {
    Add("app " + std::to_string(wParam));
    return static_cast<LRESULT>(wParam) * 2;
  }
  LRESULT OnEnd(WPARAM wParam, LPARAM) {
    EndDialog(static_cast<int>(wParam));
    return 0;
  }
  LRESULT OnDisableFind(WPARAM, LPARAM) {
    GetDlgItem(kFindButton)->EnableWindow(FALSE);
    return 0;
  }
  LRESULT OnShowFirst(WPARAM, LPARAM lParam) {
    // The sender's text must stay valid until this handler has run.
    m_first = reinterpret_cast<const char*>(lParam);
    UpdateData(FALSE);
    return 0;
  }
  LRESULT OnThreadQuestion(WPARAM, LPARAM) { return std::this_thread::get_id() == thread ? 1 : 0; }
  // An int is not derived from std::exception, so it tests a different catch path from the
  // standard exception, which is thrown for values other than 1 and 2.
  LRESULT OnThrow(WPARAM wParam, LPARAM) {
    if (wParam == 1) ThrowMemoryException();
    if (wParam == 2) throw 7;
    throw std::runtime_error("handler failed");
  }
  LRESULT OnResetList(WPARAM wParam, LPARAM) {
    list_.DeleteAllItems();
    list_.SetItemCountEx(static_cast<int>(wParam));
    return 0;
  }
  LRESULT OnEnsureVisible(WPARAM wParam, LPARAM lParam) {
    return list_.EnsureVisible(static_cast<int>(wParam), static_cast<BOOL>(lParam));
  }
  LRESULT OnShowBoth(WPARAM, LPARAM lParam) {
    const auto* texts = reinterpret_cast<const char* const*>(lParam);
    // Both members are set before the single UpdateData, so one exchange writes the pair.
    m_first = texts[0];
    m_text = texts[1];
    UpdateData(FALSE);
    return 0;
  }
  LRESULT OnReadOnChange(WPARAM, LPARAM) {
    readOnChange_ = true;
    return 0;
  }
  LRESULT OnReadEdits(WPARAM, LPARAM) {
    UpdateData(TRUE);
    Add("read " + m_first.str());
    return 0;
  }

  // The sender of kSendBack may still be waiting for this reply; if lParam is a window of its
  // thread, that thread has to serve the nested send meanwhile.
  LRESULT OnSendBack(WPARAM, LPARAM lParam) {
    return reinterpret_cast<HWND>(lParam)->Send(WM_SETTEXT, 0, reinterpret_cast<LPARAM>("sent back"));
  }

  mutable std::mutex lock_;
  std::vector<std::string> log_;
  ProbeList list_;
  // Set once and never cleared; only handlers on the dialog thread use it, so it needs no lock.
  bool readOnChange_ = false;
};

// Return and double click on the list are handled here because ProbeList's own map has no entry
// for them. Messages without an entry go on to CDialog's map.
inline const MessageMap* ProbeDialog::GetMessageMap() const {
  static const MessageMapEntry entries[] = {
      OnCommand<&ProbeDialog::OnFind>(BN_CLICKED, kFindButton),
      OnCommand<&ProbeDialog::OnFirstChange>(EN_CHANGE, kFirstEdit),
      OnCommand<&ProbeDialog::OnSecondChange>(EN_CHANGE, kSecondEdit),
      OnCommandRange<&ProbeDialog::OnEditFocus>(EN_SETFOCUS, kFirstEdit, kSecondEdit),
      OnNotify<&ProbeDialog::OnListReturn>(NM_RETURN, kList),
      OnNotify<&ProbeDialog::OnListDoubleClick>(NM_DBLCLK, kList),
      OnSize<&ProbeDialog::OnSizeChange>(),
      OnMessage<&ProbeDialog::OnApp>(kAppMessage),
      OnMessage<&ProbeDialog::OnEnd>(kEndMessage),
      OnMessage<&ProbeDialog::OnDisableFind>(kDisableFind),
      OnMessage<&ProbeDialog::OnShowFirst>(kShowFirst),
      OnMessage<&ProbeDialog::OnThreadQuestion>(kThreadMessage),
      OnMessage<&ProbeDialog::OnThrow>(kThrowMessage),
      OnMessage<&ProbeDialog::OnResetList>(kResetList),
      OnMessage<&ProbeDialog::OnEnsureVisible>(kEnsureVisible),
      OnMessage<&ProbeDialog::OnReadEdits>(kReadEdits),
      OnMessage<&ProbeDialog::OnSendBack>(kSendBack),
      OnMessage<&ProbeDialog::OnShowBoth>(kShowBoth),
      OnMessage<&ProbeDialog::OnReadOnChange>(kReadOnChange),
  };
  static const MessageMap map{CDialog::GetThisMessageMap(), entries, std::size(entries)};
  return &map;
}

// The dialog on its own thread, found by the driver; closed and joined at the end.
class ProbeSession {
 public:
  ProbeSession() {
    RegisterDialogTemplate(&kTemplate);
    RegisterIconResource(kIconId);
    std::promise<void> started;
    auto ready = started.get_future();
    thread_ = std::thread([this, &started] {
      dialog.thread = std::this_thread::get_id();
      started.set_value();
      // Stays in place when DoModal throws a standard exception, so the promise is still fulfilled
      // and Result does not wait forever.
      int result = kThrown;
      try {
        result = static_cast<int>(dialog.DoModal());
      } catch (const std::exception&) {
      }
      result_.set_value(result);
    });
    // After this wait dialog.thread is set, but the window may not exist yet; Find looks it up by
    // its caption.
    ready.wait();
    driver = testkit::WindowDriver::Find(kCaption);
  }
  ~ProbeSession() {
    // ended_ only tells whether Result has taken the value, so a dialog that closed by itself may
    // still be asked to close here. The join is needed because destroying a joinable thread
    // terminates the process.
    if (!ended_) {
      driver.Close();
      Result();
    }
    thread_.join();
  }
  // The modal loop's result when the loop ends within the time limit.
  std::optional<int> ResultWithin(int timeoutMs) {
    // ended_ is tested first because get leaves the future without a state to wait on. A timeout
    // of 0 just polls.
    if (!ended_ && resultFuture_.wait_for(std::chrono::milliseconds(timeoutMs)) != std::future_status::ready)
      return std::nullopt;
    return Result();
  }
  // The modal loop's result; waits for the loop to end.
  int Result() {
    // The future can be read only once, so the value is kept for later calls.
    if (!ended_) {
      resultValue_ = resultFuture_.get();
      ended_ = true;
    }
    return resultValue_;
  }

  ProbeDialog dialog;
  testkit::WindowDriver driver{nullptr};

 private:
  std::promise<int> result_;
  // Made from result_, which must therefore stay declared before it.
  std::future<int> resultFuture_ = result_.get_future();
  std::thread thread_;
  bool ended_ = false;
  int resultValue_ = 0;
};

}  // namespace probe
