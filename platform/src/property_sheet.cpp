/*
 * Builds property sheets, which gather dialog pages from caller-supplied descriptions under one
 * frame window. CreatePropertySheetPage turns a description into a page object, AddPage hands it
 * to a sheet, Show creates the frame and the first page windows, and SetActivePage creates further
 * ones on demand. Pages report edits by sending PSM_CHANGED or PSM_UNCHANGED to the frame, and
 * Apply asks them in turn to accept through PSN_APPLY. A sheet owns the pages it has accepted and
 * destroys them in Close, which its destructor also calls.
 */
#include "platform/property_sheet.h"

#include "platform/system_version.h"

#include <algorithm>
#include <utility>

namespace platform {

namespace {

constexpr std::uint32_t kVersionWithAddRef = 0x00050050;

class PageImpl final : public PropertySheetPage {
 public:
  // The description is copied shallowly, so the title text, the parent counter and the template it
  // points to must outlive the page.
  PageImpl(const PROPSHEETPAGE& description, const DialogTemplate* t) : description_(description), template_(t) {
    if (UsesRefParent()) ++*description_.pcRefParent;
    // Older control versions get no PSPCB_ADDREF, though Destroy sends PSPCB_RELEASE to them too.
    if (ComctlVersion() >= kVersionWithAddRef) Call(PSPCB_ADDREF);
  }

  UINT Flags() const override { return description_.dwFlags; }
  std::string Title() const override {
    if ((Flags() & PSP_USETITLE) != 0 && description_.pszTitle != nullptr) return description_.pszTitle;
    return template_->caption != nullptr ? template_->caption : "";
  }
  HWND CreatePageWindow(HWND sheet) override {
    if (window_ != nullptr) return window_;
    // A callback that answers 0 to PSPCB_CREATE vetoes the window. Nothing is remembered, so the
    // next call asks again.
    if ((Flags() & PSP_USECALLBACK) != 0 && description_.pfnCallback != nullptr && Call(PSPCB_CREATE) == 0) return nullptr;
    // The dialog procedure receives the page's own copy of the description, which stays valid
    // until Destroy.
    window_ = CreateDialogParam(template_, sheet, description_.pfnDlgProc, reinterpret_cast<LPARAM>(&description_));
    return window_;
  }
  HWND PageWindow() const override { return window_; }
  // The window goes first, while description_ is still there for its procedure; then the callback
  // and the parent counter are told. The page deletes itself, so it must come from new and no
  // pointer to it may be used afterwards.
  void Destroy() override {
    if (window_ != nullptr) DestroyWindow(window_);
    window_ = nullptr;
    Call(PSPCB_RELEASE);
    if (UsesRefParent()) --*description_.pcRefParent;
    delete this;
  }

 private:
  bool UsesRefParent() const { return (Flags() & PSP_USEREFPARENT) != 0 && description_.pcRefParent != nullptr; }
  UINT Call(UINT message) {
    if ((Flags() & PSP_USECALLBACK) == 0 || description_.pfnCallback == nullptr) return 1;
    return description_.pfnCallback(nullptr, message, &description_);
  }

  PROPSHEETPAGE description_;
  const DialogTemplate* template_;
  HWND window_ = nullptr;
};

// C++ has no zero-length arrays, so the empty item list is one zeroed element.
const DialogItemTemplate kNoItems[1] = {};

class SheetImpl final : public PropertySheet, public WindowHandler {
 public:
  explicit SheetImpl(std::string caption) : caption_(std::move(caption)) {}
  ~SheetImpl() override { Close(); }

  // True passes ownership to the sheet; on false the caller still owns the page.
  bool AddPage(HPROPSHEETPAGE page) override {
    if (refuse_ || page == nullptr) return false;
    pages_.push_back(Entry{page, 0, false});
    return true;
  }
  void RefusePages(bool refuse) override { refuse_ = refuse; }
  int PageCount() const override { return static_cast<int>(pages_.size()); }
  HPROPSHEETPAGE Page(int index) const override { return Valid(index) ? pages_[static_cast<std::size_t>(index)].page : nullptr; }

  bool Show() override {
    if (pages_.empty() || window_) return false;
    const DialogTemplate frame{0, caption_.c_str(), "", 0, 0, 0, kNoItems, 0, nullptr};
    window_ = CreateDialogWindow(frame, nullptr);
    window_->SetHandler(this);
    window_->Show(true);
    // Only the first page and those flagged PSP_PREMATURE get a window now; the rest wait for
    // SetActivePage.
    for (std::size_t i = 0; i < pages_.size(); ++i)
      if (i == 0 || (pages_[i].page->Flags() & PSP_PREMATURE) != 0)
        if (pages_[i].page->CreatePageWindow(window_.get()) == nullptr) return false;
    return true;
  }
  HWND SheetWindow() const override { return window_.get(); }
  bool SetActivePage(int index) override {
    return window_ && Valid(index) && pages_[static_cast<std::size_t>(index)].page->CreatePageWindow(window_.get()) != nullptr;
  }
  int ChangedCount(int index) const override { return Valid(index) ? pages_[static_cast<std::size_t>(index)].changedCount : 0; }
  bool IsChanged() const override {
    return std::any_of(pages_.begin(), pages_.end(), [](const Entry& e) { return e.changed; });
  }
  // Pages without a window are skipped. The first answer other than PSNRET_NOERROR ends the round:
  // if the second of three pages refuses, the first has already applied, the third is not asked,
  // and all changed marks stay.
  LONG_PTR Apply() override {
    for (const Entry& e : pages_) {
      HWND page = e.page->PageWindow();
      if (page == nullptr) continue;
      PSHNOTIFY notify;
      notify.hdr.hwndFrom = window_.get();
      notify.hdr.code = PSN_APPLY;
      const LRESULT answer = page->Send(WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&notify));
      if (answer != PSNRET_NOERROR) return answer;
    }
    for (Entry& e : pages_) e.changed = false;
    return PSNRET_NOERROR;
  }
  void Close() override {
    for (Entry& e : pages_) e.page->Destroy();
    pages_.clear();
    if (window_) {
      // Detaching first keeps messages sent during destruction from reaching this object.
      window_->SetHandler(nullptr);
      window_->Destroy();
      window_.reset();
    }
  }

  // The sheet window's messages: what pages tell the sheet.
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message == PSM_CHANGED || message == PSM_UNCHANGED) {
      for (Entry& e : pages_)
        if (e.page->PageWindow() == reinterpret_cast<HWND>(wParam)) {
          // The count records reports and never goes down: two PSM_CHANGED and one PSM_UNCHANGED
          // leave changedCount at 2 and changed false.
          if (message == PSM_CHANGED) ++e.changedCount;
          e.changed = message == PSM_CHANGED;
        }
      return 0;
    }
    return window_ ? window_->DefaultProc(message, wParam, lParam) : 0;
  }
  BOOL PreTranslateMessage(MSG*) override { return FALSE; }
  bool ReflectNotify(UINT, WPARAM, LPARAM, LRESULT*) override { return false; }

 private:
  struct Entry {
    HPROPSHEETPAGE page;
    int changedCount;
    bool changed;
  };
  bool Valid(int index) const { return index >= 0 && index < PageCount(); }

  std::string caption_;
  std::vector<Entry> pages_;
  std::shared_ptr<Window> window_;
  bool refuse_ = false;
};

// The LPARAM must be made from a PropertySheet pointer, because the cast back adjusts nothing
// between the two bases of SheetImpl.
BOOL AddPageToSheet(HPROPSHEETPAGE page, LPARAM sheet) {
  return sheet != 0 && reinterpret_cast<PropertySheet*>(sheet)->AddPage(page) ? TRUE : FALSE;
}

}  // namespace

HPROPSHEETPAGE CreatePropertySheetPage(const PROPSHEETPAGE* description) {
  if (description == nullptr || description->pszTemplate == nullptr || description->pfnDlgProc == nullptr) return nullptr;
  const DialogTemplate* t = FindDialogTemplate(description->hInstance, std::string(description->pszTemplate));
  if (t == nullptr) return nullptr;
  return new PageImpl(*description, t);
}

BOOL DestroyPropertySheetPage(HPROPSHEETPAGE page) {
  if (page == nullptr) return FALSE;
  page->Destroy();
  return TRUE;
}

LPFNADDPROPSHEETPAGE PropertySheet::AddPageCallback() { return &AddPageToSheet; }

std::unique_ptr<PropertySheet> MakePropertySheet(const std::string& caption) {
  return std::make_unique<SheetImpl>(caption);
}

}  // namespace platform
