// CAccountAdapter: the saved account names of the trade login dialog, the
// drop-down of its account box "cbx_account" (a comboview). A row shows the
// name (txt_account) and a delete button (btn_delaccount) whose click goes
// to the dialog; picking a row puts its name into the box.
//
// Each delete button carries, as its user data, a copy of its row's name
// that the adapter owns: replaced when the row window is filled again,
// freed with the adapter. The dialog reads it with AccountOfButton, which
// checks that the button and its user data are the adapter's.
//
// UI thread only; no list is notified by the adapter.
#pragma once

#include "soui/SWindow.h"
#include "soui/controls/SAdapterBase.h"

#include <map>
#include <memory>
#include <vector>

// Implemented by the trade login dialog: what it does when an entry's
// delete button is clicked (the event's sender is the button).
class IAccountListOwner {
 public:
  virtual bool OnBtnDelAccount(SOUI::EventCmd *e) = 0;

 protected:
  ~IAccountListOwner() = default;
};

class CAccountAdapter : public SOUI::SAdapterBase {
 public:
  // `owner` (the dialog, not owned) must outlive the adapter's rows.
  explicit CAccountAdapter(IAccountListOwner *owner);

  int getCount() override;
  void getView(int position, SOUI::SWindow *pItem, pugi::xml_node xmlTemplate) override;
  // The name at `position` (empty beyond the rows): the box's text when the
  // entry is picked.
  SOUI::SStringW getItemDesc(int position) override;

  void AddAccount(const SOUI::SStringW &name);
  // Removes the first name exactly equal to `name` (letter case counts);
  // nothing when none is.
  void RemoveAccount(const SOUI::SStringW &name);
  // The name a delete button of this list carries; empty for another window.
  SOUI::SStringW AccountOfButton(const SOUI::SWindow *button) const;

 private:
  IAccountListOwner *m_owner;  // not owned
  std::vector<SOUI::SStringW> m_names;
  // Each delete button's copy of its name, by button.
  std::map<const SOUI::SWindow *, std::unique_ptr<SOUI::SStringW>> m_buttonNames;
};
