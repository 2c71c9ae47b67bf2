/*
 * Shows stop-profit and stop-loss settings in editable rows and writes the user's changes back
 * into the row records. Filling a row stamps its controls with the row position; each handler uses
 * that stamp to find the record to change. Typed text goes through the edits' change
 * notifications, and the price spins write into the same edits, so typing and stepping end in the
 * same storing code. The two loss radios decide which of two fields the single loss edit stands
 * for, so they have to be right before that edit's text is stored.
 */
#include "Window/Adapter/ProAndLossMcAdapter.h"

#include "Common/AppEvents.h"
#include "Utils/SysUtils.h"
#include "Utils/WideNumber.h"
#include "soui/controls/SButtonCtrls.h"
#include "soui/controls/SRichEdit.h"

#include <algorithm>
#include <string>
#include <utility>

using SOUI::EventArgs;
using SOUI::EventCmd;
using SOUI::EventRENotify;
using SOUI::SStringW;
using SOUI::SWindow;

namespace {

// "%g" drops trailing zeros: 1.50 shows as "1.5" and no price as "0".
SStringW Shortest(double value) {
  SStringW text;
  text.Format(L"%g", value);
  return text;
}

// Fills an edit of the row window without its change notification: showing
// a row must not store the shown text back into it.
void SetEditText(SWindow *pItem, LPCWSTR name, const SStringW &text) {
  SWindow *control = pItem->FindChildByName(name);
  if (control == nullptr) return;
  if (auto *edit = SOUI::sobj_cast<SOUI::SRichEdit>(control)) edit->SetTextQuietly(text);
  else control->SetWindowText(text);
}

void SetChecked(SWindow *pItem, LPCWSTR name, bool checked) {
  if (SWindow *control = pItem->FindChildByName(name)) control->SetCheck(checked);
}

// This number is the only link from a control back to its record; RowOf reads it when an event
// arrives.
void SetPosition(SWindow *pItem, LPCWSTR name, int position) {
  if (SWindow *control = pItem->FindChildByName(name)) control->SetUserData(static_cast<ULONG_PTR>(position));
}

bool IsNamed(const SWindow *window, LPCWSTR name) { return SStringW(window->GetName()) == name; }

// A price edit's text as the row takes it: an empty text is no price (0),
// anything else is read as every typed price is.
TypedPrice ReadRowPrice(const SStringW &text, double tick, double *price) {
  // Spaces and tabs alone count as empty too, so clearing an edit removes the price instead of
  // marking the text unreadable.
  if (std::wstring(text.c_str()).find_first_not_of(L" \t") == std::wstring::npos) {
    *price = 0;
    return TypedPrice::kPrice;
  }
  return ReadTickPrice(text.c_str(), tick, price);
}

// The loss edit holds a stop-loss price while its row's "rdo_loss" is
// checked, a stop distance otherwise; both are whole numbers of ticks.
void StoreLoss(SWindow *edit, double tick, CPLRow &row) {
  double value = 0;
  // The verdict is stored before the early return, so the row remembers that its text was refused
  // while both loss values stay as they were.
  row.LossTyped = ReadRowPrice(edit->GetWindowText(), tick, &value);
  if (row.LossTyped != TypedPrice::kPrice) return;
  SWindow *parent = edit->GetParent();
  SWindow *lossRadio = parent != nullptr ? parent->FindChildByName(L"rdo_loss") : nullptr;
  // Only the field of the current mode is written; OnLossModeClick clears the other one when the
  // mode changes. Without the radio the value counts as a distance, as it does in OnLossSpin.
  if (lossRadio != nullptr && lossRadio->IsChecked()) row.StopLoss = value;
  else row.FloatLoss = value;
}

}  // namespace

CProAndLossMcAdapter::CProAndLossMcAdapter(IPLPositionOwner *owner) : m_owner(owner) {}

int CProAndLossMcAdapter::getCount() { return static_cast<int>(m_rows.size()); }

void CProAndLossMcAdapter::getView(int position, SWindow *pItem, pugi::xml_node xmlTemplate) {
  if (pItem == nullptr) return;
  BuildRow(pItem, xmlTemplate);
  if (position < 0 || position >= getCount()) return;
  const CPLRow &row = m_rows[static_cast<size_t>(position)];
  // The price spins are not in this list because their events name the edit beside them as sender,
  // and that edit carries the position.
  for (LPCWSTR name : {L"edt_quantity", L"edt_profit_price", L"rdo_loss", L"rdo_spread", L"edt_loss_price",
                       L"rdo_mode_day", L"rdo_mode_forever", L"ck_on"})
    SetPosition(pItem, name, position);

  SetColumnText(pItem, L"txt_date", row.CreateAt);
  SStringW quantity;
  quantity.Format(L"%d", row.RealQty);
  SetEditText(pItem, L"edt_quantity", quantity);
  SubscribeColumn(pItem, L"edt_quantity", EventRENotify::EventID, &CProAndLossMcAdapter::OnQuantityChanged, this);
  SetEditText(pItem, L"edt_profit_price", Shortest(row.StopWin));
  SubscribeColumn(pItem, L"edt_profit_price", EventRENotify::EventID, &CProAndLossMcAdapter::OnProfitChanged, this);
  SubscribeColumn(pItem, L"spn_profit_price", EventSpinButtonUp::EventID, &CProAndLossMcAdapter::OnProfitSpin, this);
  SubscribeColumn(pItem, L"spn_profit_price", EventSpinButtonDown::EventID, &CProAndLossMcAdapter::OnProfitSpin,
                  this);

  // The mode is not stored as such: a distance above 0 is the mode. The radios and the choice of
  // value for the loss edit below both follow from it, so they cannot disagree.
  const bool distance = row.FloatLoss > 0;
  SetChecked(pItem, L"rdo_loss", !distance);
  SetChecked(pItem, L"rdo_spread", distance);
  SubscribeColumn(pItem, L"rdo_loss", EventCmd::EventID, &CProAndLossMcAdapter::OnLossModeClick, this);
  SubscribeColumn(pItem, L"rdo_spread", EventCmd::EventID, &CProAndLossMcAdapter::OnLossModeClick, this);
  SetEditText(pItem, L"edt_loss_price", Shortest(distance ? row.FloatLoss : row.StopLoss));
  SubscribeColumn(pItem, L"edt_loss_price", EventRENotify::EventID, &CProAndLossMcAdapter::OnLossChanged, this);
  SubscribeColumn(pItem, L"spn_loss_price", EventSpinButtonUp::EventID, &CProAndLossMcAdapter::OnLossSpin, this);
  SubscribeColumn(pItem, L"spn_loss_price", EventSpinButtonDown::EventID, &CProAndLossMcAdapter::OnLossSpin, this);

  // A CloseType other than these two codes leaves both radios unchecked.
  SetChecked(pItem, L"rdo_mode_day", row.CloseType == 'T');
  SetChecked(pItem, L"rdo_mode_forever", row.CloseType == 'A');
  SubscribeColumn(pItem, L"rdo_mode_day", EventCmd::EventID, &CProAndLossMcAdapter::OnValidityClick, this);
  SubscribeColumn(pItem, L"rdo_mode_forever", EventCmd::EventID, &CProAndLossMcAdapter::OnValidityClick, this);

  SWindow *onOff = FindColumn(pItem, L"ck_on");
  if (onOff == nullptr) return;
  onOff->GetEventSet()->subscribeEvent(EventCmd::EventID, &CProAndLossMcAdapter::OnSwitchClick, this);
  if (row.Id == 0) {
    onOff->SetVisible(FALSE, TRUE);  // nothing to switch before the server has it
    return;
  }
  if (row.State != 0 && row.State != 1) return;
  onOff->SetAttribute(L"open", row.State == 1 ? L"1" : L"0");
  onOff->SetVisible(TRUE, TRUE);
}

BOOL CProAndLossMcAdapter::OnSort(int, SOUI::SHDSORTFLAG *, int) { return FALSE; }

void CProAndLossMcAdapter::SetTickSize(double tickSize) { m_tickSize = tickSize; }

void CProAndLossMcAdapter::AddRow(CPLRow row) { m_rows.push_back(std::move(row)); }

CPLRow *CProAndLossMcAdapter::GetRow(int i) {
  // The pointer goes straight into the vector, so adding or removing a row can leave it dangling;
  // fetch it again after either.
  return i >= 0 && i < getCount() ? &m_rows[static_cast<size_t>(i)] : nullptr;
}

void CProAndLossMcAdapter::RemoveByRecordId(int64_t id) {
  // Settings not yet saved share Id 0, so an id cannot tell them apart; RemoveAt is the way to
  // remove a particular one.
  auto it = std::find_if(m_rows.begin(), m_rows.end(), [id](const CPLRow &row) { return row.Id == id; });
  if (it != m_rows.end()) m_rows.erase(it);
}

void CProAndLossMcAdapter::RemoveAt(int i) {
  if (i >= 0 && i < getCount()) m_rows.erase(m_rows.begin() + i);
}

void CProAndLossMcAdapter::Clear() { m_rows.clear(); }

CPLRow *CProAndLossMcAdapter::RowOf(SWindow *control) {
  // User data is unsigned, so this one comparison covers the whole range and an empty list. After
  // a removal a control keeps its old position until getView fills it again: with three rows left,
  // 3 finds nothing, but 2 finds whichever row has moved there. The list therefore has to be
  // refreshed after rows are removed.
  if (control == nullptr || control->GetUserData() >= m_rows.size()) return nullptr;
  return &m_rows[control->GetUserData()];
}

SStringW CProAndLossMcAdapter::Price(double value) const {
  SStringW text;
  text.Format(OrderPriceFormat(m_tickSize).c_str(), value);
  return text;
}

CPLRow *CProAndLossMcAdapter::RowOfChange(EventRENotify *e) {
  // Edits send other notifications under the same event; those give null here, and the handlers
  // then report the event not handled.
  return e->iNotify == EN_CHANGE ? RowOf(SOUI::sobj_cast<SWindow>(e->sender)) : nullptr;
}

bool CProAndLossMcAdapter::OnQuantityChanged(EventRENotify *e) {
  CPLRow *row = RowOfChange(e);
  // Under the _wtoi rules "12abc" stores 12, and text without leading digits stores 0; unlike the
  // prices, the quantity keeps no verdict on what was typed.
  if (row != nullptr) row->RealQty = WideToInt(static_cast<SWindow *>(e->sender)->GetWindowText().c_str());
  return row != nullptr;
}

bool CProAndLossMcAdapter::OnProfitChanged(EventRENotify *e) {
  CPLRow *row = RowOfChange(e);
  if (row != nullptr) {
    double price = 0;
    row->StopWinTyped = ReadRowPrice(static_cast<SWindow *>(e->sender)->GetWindowText(), m_tickSize, &price);
    // Refused text leaves the former price in place; StopWinTyped alone tells that the edit and
    // the record now differ.
    if (row->StopWinTyped == TypedPrice::kPrice) row->StopWin = price;
  }
  return row != nullptr;
}

bool CProAndLossMcAdapter::OnLossChanged(EventRENotify *e) {
  CPLRow *row = RowOfChange(e);
  if (row != nullptr) StoreLoss(static_cast<SWindow *>(e->sender), m_tickSize, *row);
  return row != nullptr;
}

void CProAndLossMcAdapter::StepPrice(SWindow *edit, bool up, bool distance) {
  // Stepping starts from the text in the edit, not from the record, so it also continues from a
  // value that was typed but refused.
  const double x = WideToDouble(edit->GetWindowText().c_str());
  const double t = m_tickSize;
  double next = 0;
  if (x != 0) {
    // Stepping down stops at zero: with a tick of 0.5, 10 goes to 9.5 and 0.2 goes to 0. In price
    // mode 0 means no price, so the next step starts from the last price again, for example 100.5
    // or 99.5 around 100.
    next = up ? x + t : std::max(x - t, 0.0);
  } else if (distance) {
    if (!up) return;  // no distance below nothing
    next = t;
  } else {
    const double last = m_owner != nullptr ? m_owner->GetPositionInfo().LatestPrice : 0;
    next = up ? last + t : last - t;
  }
  // The plain setter is needed here, unlike in SetEditText: its change notification is what
  // carries the new value into the record.
  edit->SetWindowText(Price(next));
}

// The spins' events come with their buddy edit as sender.
bool CProAndLossMcAdapter::OnProfitSpin(EventArgs *e) {
  auto *edit = SOUI::sobj_cast<SWindow>(e->sender);
  if (RowOf(edit) == nullptr) return false;
  // The stop-profit edit has no distance mode, hence the fixed false: an empty price starts from
  // the last price.
  StepPrice(edit, e->GetID() == EventSpinButtonUp::EventID, false);
  return true;
}

bool CProAndLossMcAdapter::OnLossSpin(EventArgs *e) {
  auto *edit = SOUI::sobj_cast<SWindow>(e->sender);
  if (RowOf(edit) == nullptr || edit->GetParent() == nullptr || edit->GetParent()->GetParent() == nullptr)
    return false;
  // The radio is searched for from two levels above the edit, so both ancestors have to exist; an
  // edit lacking either is reported as not handled.
  SWindow *lossRadio = edit->GetParent()->GetParent()->FindChildByName(L"rdo_loss");
  StepPrice(edit, e->GetID() == EventSpinButtonUp::EventID, lossRadio == nullptr || !lossRadio->IsChecked());
  return true;
}

// Switching to a distance keeps the distance (one tick when there is none);
// switching to a price offers the stop-profit price, as the dialog always
// did, and its own check on saving refuses a stop-loss on the wrong side of
// the last price.
bool CProAndLossMcAdapter::OnLossModeClick(EventCmd *e) {
  auto *radio = SOUI::sobj_cast<SWindow>(e->sender);
  CPLRow *row = RowOf(radio);
  SWindow *edit = row != nullptr && radio->GetParent() != nullptr ? radio->GetParent()->FindChildByName(L"edt_loss_price")
                                                                  : nullptr;
  if (edit == nullptr) return false;
  // A radio that is not checked changes nothing, yet the event counts as handled.
  if (!radio->IsChecked()) return true;
  if (IsNamed(radio, L"rdo_spread")) {
    // The field of the mode being left must go to 0, because a record holds either a stop-loss
    // price or a distance, and getView tells the mode by the distance.
    row->StopLoss = 0;
    edit->SetWindowText(Shortest(row->FloatLoss != 0 ? row->FloatLoss : row->TickSize));
  } else {
    // Clearing the distance means that a later switch back begins at one tick, for example "0.5"
    // for a tick of 0.5.
    row->FloatLoss = 0;
    edit->SetWindowText(Shortest(row->StopWin));
  }
  // The edit tells only of a text that changed; the row takes what it
  // shows in either case.
  StoreLoss(edit, m_tickSize, *row);
  return true;
}

bool CProAndLossMcAdapter::OnValidityClick(EventCmd *e) {
  auto *radio = SOUI::sobj_cast<SWindow>(e->sender);
  CPLRow *row = RowOf(radio);
  if (row == nullptr) return false;
  // Only a checked "forever" radio gives 'A'; every other click that reaches a row stores 'T'.
  row->CloseType = IsNamed(radio, L"rdo_mode_forever") && radio->IsChecked() ? 'A' : 'T';
  return true;
}

// The switch still shows its former position while its click is handled.
bool CProAndLossMcAdapter::OnSwitchClick(EventCmd *e) {
  auto *onOff = SOUI::sobj_cast<SWindow>(e->sender);
  CPLRow *row = RowOf(onOff);
  if (row == nullptr) return false;
  row->State = onOff->IsChecked() ? 0 : 1;
  return true;
}
