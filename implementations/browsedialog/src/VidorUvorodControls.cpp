/*
 * Gives the dialog and list control classes empty message maps that chain to their platform base's
 * map, built on first call.
 */
#include "browsedialog/VidorUvorodControls.h"

namespace VokraWizard {

using platform::MessageMap;

const MessageMap* CVidorUvorodDialog::GetThisMessageMap() {
  static const MessageMap map{platform::CDialog::GetThisMessageMap(), nullptr, 0};
  return &map;
}

const MessageMap* CVidorUvorodListCtrl::GetThisMessageMap() {
  static const MessageMap map{platform::CListCtrl::GetThisMessageMap(), nullptr, 0};
  return &map;
}

}  // namespace VokraWizard
