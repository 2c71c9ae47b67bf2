// What the quick, three-key and traditional boards show under their
// quantity: how many lots the account can open (from the available funds,
// the commodity's cached margin and the trade currency's rate) and close
// (from the positions held in the board's contract), and the reply that
// fills the margin cache.
#include "Utils/CurrencyRates.h"
#include "Utils/DBManager.h"
#include "Utils/Encoding.h"
#include "Utils/HttpResult.h"
#include "Utils/JsonDocument.h"
#include "Utils/MarginFeeCache.h"
#include "Utils/UserInfo.h"
#include "Window/Adapter/PositionList.h"
#include "Window/MainDlg.h"
#include "controls/FloatProfitNotify.h"
#include "controls/FloatProfitText.h"

#include <soui/controls/SButtonCtrls.h>

#include <string>
#include <vector>

namespace {

// One board's contract edit and its quantity texts.
struct QuantityBoard {
  const wchar_t *contractEdit;
  const wchar_t *buyOpen;
  const wchar_t *sellOpen;
  const wchar_t *buyClose;
  const wchar_t *sellClose;
};

constexpr QuantityBoard kQuickBoard = {L"edt_quick_contract", L"txt_quick_buyopen", L"txt_quick_sellopen",
                                       L"txt_quick_buyclose", L"txt_quick_sellclose"};
constexpr QuantityBoard kThreeBoard = {L"edt_three_contract", L"txt_three_buyopen", L"txt_three_sellopen",
                                       L"txt_three_buyclose", L"txt_three_sellclose"};
constexpr QuantityBoard kTraditionBoard = {L"edt_tradition_contract", L"txt_tradition_buyopen",
                                           L"txt_tradition_sellopen", L"txt_tradition_buyclose",
                                           L"txt_tradition_sellclose"};
constexpr const QuantityBoard *kQuantityBoards[] = {&kQuickBoard, &kThreeBoard, &kTraditionBoard};

// The detail of the contract whose id the board's contract edit carries;
// false when the edit is missing or the contract is not in the database.
bool ReadBoardContract(SOUI::SWindow *root, const QuantityBoard &board, CContractDetailRecord *detail) {
  SOUI::SWindow *edit = root->FindChildByName(board.contractEdit);
  if (edit == nullptr) return false;
  return DBSelectContractDetailById(static_cast<int64_t>(edit->GetUserData()), *detail);
}

void SetControlEnabled(SOUI::SWindow *root, const wchar_t *name, bool enabled) {
  if (SOUI::SWindow *control = root->FindChildByName(name)) control->SetAttribute(L"enable", enabled ? L"1" : L"0");
}

void WriteCount(SOUI::SWindow *root, const wchar_t *name, int count) {
  SOUI::SWindow *text = root->FindChildByName(name);
  if (text == nullptr) return;
  SOUI::SStringW shown;
  shown.Format(L"%d", count);
  text->SetWindowText(shown);
}

// Checks the radio as a click does: the others of its group go unchecked,
// so that one of them reads as chosen.
void ChooseRadio(SOUI::SWindow *root, const wchar_t *name) {
  if (auto *radio = SOUI::sobj_cast<SOUI::SCheckableBase>(root->FindChildByName(name))) radio->SetCheckState(TRUE);
}

// The controls that offer closing, by whether the board's contract is held.
void EnableCloseControls(SOUI::SWindow *root, const QuantityBoard &board, bool held) {
  if (&board == &kQuickBoard) {
    if (!held) {
      ChooseRadio(root, L"rdo_quick_open");
      SetControlEnabled(root, L"rdo_quick_close", false);
      return;
    }
    SOUI::SWindow *automatic = root->FindChildByName(L"chk_quick_cpauto");
    if (automatic != nullptr && automatic->IsChecked()) {
      ChooseRadio(root, L"rdo_quick_close");
    } else {
      SetControlEnabled(root, L"rdo_quick_close", true);
    }
  } else if (&board == &kThreeBoard) {
    SetControlEnabled(root, L"lay_three_pingcang", held);
  } else {
    SetControlEnabled(root, L"rdo_tradition_close", held);
  }
}

// A text of the reply, or empty when it is missing or not a text.
std::wstring TextOrEmpty(const rapidjson::Value &object, const char *key) {
  const rapidjson::Value *text = JsonMember(object, key);
  return text != nullptr && text->IsString() ? Utf8ToWide(text->GetString()) : std::wstring();
}

template <class T>
T NumberOf(const rapidjson::Value &object, const char *key) {
  const rapidjson::Value *number = JsonMember(object, key);
  return number != nullptr && number->IsNumber() ? JsonNumberAs<T>(*number) : T{};
}

// The member `key` of "data" when it is an object; null otherwise.
const rapidjson::Value *DataMember(const rapidjson::Value &reply, const char *key) {
  const rapidjson::Value *data = JsonMember(reply, "data");
  const rapidjson::Value *member = data != nullptr ? JsonMember(*data, key) : nullptr;
  return member != nullptr && member->IsObject() ? member : nullptr;
}

}  // namespace

void CMainDlg::UpdateBoardMarginFee() {
  for (const QuantityBoard *board : kQuantityBoards) {
    CContractDetailRecord detail;
    if (!ReadBoardContract(this, *board, &detail)) continue;
    const CMarginFeeItem item =
        CMarginFeeCache::GetInstance()->Find(detail.m_exchangeNo, detail.m_commodityType, detail.m_commodityNo);
    const double rate = CCurrencyRates::GetInstance()->GetRate(detail.m_tradeCurrency.c_str());
    SOUI::SStringW bail;
    bail.Format(L"%f", item.margin);
    SOUI::SStringW rateText;
    rateText.Format(L"%f", rate);
    for (const wchar_t *name : {board->buyOpen, board->sellOpen}) {
      auto *text = FindChildByName2<CFloatProfitText>(name);
      if (text == nullptr) continue;
      text->SetAttribute(L"bail", bail);
      text->SetAttribute(L"rate", rateText);
      CFloatProfitNotifyList::GetInstance().Add(text);
    }
  }
  CFloatProfitNotifyList::GetInstance().Broadcast(static_cast<float>(CUserInfo::GetInstance()->GetFloatProfit()));
}

void CMainDlg::UpdateBoardCloseQty() {
  for (const QuantityBoard *board : kQuantityBoards) {
    CContractDetailRecord detail;
    if (!ReadBoardContract(this, *board, &detail)) continue;
    const std::vector<CPositionRecord> positions =
        FindPositions(detail.m_exchangeNo.c_str(), detail.m_commodityType, detail.m_commodityNo.c_str(),
                      detail.m_contractNo.c_str());
    int longs = 0;
    int shorts = 0;
    for (const CPositionRecord &position : positions) {
      if (position.Key.MatchSide == 'B') longs += position.PositionQty;
      if (position.Key.MatchSide == 'S') shorts += position.PositionQty;
    }
    // The three-key board enables its close area after the texts, the
    // others before them.
    const bool held = !positions.empty();
    if (board != &kThreeBoard) EnableCloseControls(this, *board, held);
    WriteCount(this, board->buyClose, shorts);
    WriteCount(this, board->sellClose, longs);
    if (board == &kThreeBoard) EnableCloseControls(this, *board, held);
  }
}

void CMainDlg::OnContractMarginReply(HttpResult *, const rapidjson::Value &body) {
  if (body.IsObject() && NumberOf<long long>(body, "code") == 0) {
    CMarginFeeItem item;
    if (const rapidjson::Value *margin = DataMember(body, "Margin")) {
      item.margin = NumberOf<double>(*margin, "MarginValue");
      item.key = TextOrEmpty(*margin, "ExchangeCode");
      item.type = NumberOf<int>(*margin, "CommodityType");
      item.code = TextOrEmpty(*margin, "CommodityNo");
    }
    if (const rapidjson::Value *fee = DataMember(body, "Fee")) item.fee = NumberOf<double>(*fee, "FeeValue");
    CMarginFeeCache::GetInstance()->Upsert(item);
  }
  UpdateBoardMarginFee();
}
