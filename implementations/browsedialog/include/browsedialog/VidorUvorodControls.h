#pragma once
// The base classes the address browser's dialog and controls are built
// from. They add nothing to the class library's classes: colours, fonts,
// caption, frame, rows and headers keep the system's standard look.

#include "platform/cwnd.h"

namespace VokraWizard {

class CVidorUvorodDialog : public platform::CDialog {
 public:
  CVidorUvorodDialog(platform::UINT templateId, platform::CWnd* parent) : platform::CDialog(templateId, parent) {}

  const platform::MessageMap* GetMessageMap() const override { return GetThisMessageMap(); }
  static const platform::MessageMap* GetThisMessageMap();
};

// A standard (not owner-drawn) push button.
class CVidorUvorodButton : public platform::CButton {};

// Never attached to a window: the list's own header stays the standard one.
class CVidorUvorodHeaderCtrl : public platform::CHeaderCtrl {};

class CVidorUvorodListCtrl : public platform::CListCtrl {
 public:
  const platform::MessageMap* GetMessageMap() const override { return GetThisMessageMap(); }
  static const platform::MessageMap* GetThisMessageMap();

 protected:
  CVidorUvorodHeaderCtrl m_headerCtrl;
};

}  // namespace VokraWizard
