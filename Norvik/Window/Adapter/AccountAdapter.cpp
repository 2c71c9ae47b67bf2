/*
 * Supplies the account rows and ties each delete button to the name it stands for. Filling a row
 * gives its button a heap copy of the name, stored both as the button's user data and in a map by
 * button; AccountOfButton later accepts a button only when the two agree.
 */
#include "Window/Adapter/AccountAdapter.h"

#include <algorithm>

using SOUI::SStringW;
using SOUI::SWindow;

CAccountAdapter::CAccountAdapter(IAccountListOwner *owner) : m_owner(owner) {}

int CAccountAdapter::getCount() { return static_cast<int>(m_names.size()); }

void CAccountAdapter::getView(int position, SWindow *pItem, pugi::xml_node xmlTemplate) {
  if (pItem->GetChildrenCount() == 0) pItem->CreateChildren(xmlTemplate);
  if (position < 0 || position >= getCount()) return;
  const SStringW &name = m_names[static_cast<size_t>(position)];
  if (SWindow *text = pItem->FindChildByName(L"txt_account")) text->SetWindowText(name);
  SWindow *button = pItem->FindChildByName(L"btn_delaccount");
  if (button == nullptr) return;
  if (m_owner != nullptr)
    button->GetEventSet()->subscribeEvent(SOUI::EventCmd::EventID, &IAccountListOwner::OnBtnDelAccount, m_owner);
  // The old copy goes only once the button holds the new one.
  auto copy = std::make_unique<SStringW>(name);
  button->SetUserData(reinterpret_cast<ULONG_PTR>(copy.get()));
  // Assigning here frees the copy the button carried before, which is why its user data was
  // switched to the new one first.
  m_buttonNames[button] = std::move(copy);
}

SStringW CAccountAdapter::getItemDesc(int position) {
  return position >= 0 && position < getCount() ? m_names[static_cast<size_t>(position)] : SStringW();
}

void CAccountAdapter::AddAccount(const SStringW &name) { m_names.push_back(name); }

void CAccountAdapter::RemoveAccount(const SStringW &name) {
  auto it = std::find(m_names.begin(), m_names.end(), name);
  // Of two equal names one stays. Copies held by the buttons are untouched until their rows are
  // filled again.
  if (it != m_names.end()) m_names.erase(it);
}

SStringW CAccountAdapter::AccountOfButton(const SWindow *button) const {
  auto it = m_buttonNames.find(button);
  // The map is asked first, so a null or unknown window is never dereferenced.
  if (it == m_buttonNames.end() || button->GetUserData() != reinterpret_cast<ULONG_PTR>(it->second.get()))
    return SStringW();
  return *it->second;
}
