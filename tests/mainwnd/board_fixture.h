// The main window with the order boards ready to order: SHFE al 2502 (tick
// 0.5; bid 100.5, ask 101, last 100.5) loaded into the boards, a logged-in
// trade session, no confirmation, and the orders posted kept for reading.
// SHFE cu 2501 of the main window's fixture stands by as another contract.
#pragma once

#include "Common/MarketModel.h"
#include "Common/TradeTCPApi.h"
#include "Common/proto.pb.h"
#include "Utils/HttpEntity.h"
#include "Utils/HttpRequestId.h"
#include "Utils/UserConfig.h"
#include "Utils/UserInfo.h"
#include "Window/Adapter/PositionList.h"

#include "mainwnd/positions_reply.h"
#include "support/main_window_fixture.h"

#include <soui/controls/SButtonCtrls.h>
#include <soui/controls/SComboBox.h>

#include <cmath>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

// What an order request carries, for comparing.
struct SentOrder {
  int side = 0;
  int effect = 0;
  int orderType = 0;
  int quantity = 0;
  double price = 0;

  static SentOrder Of(const COrderHttpEntity &order) {
    return {order.GetOrderSide(), order.GetPositionEffect(), order.GetOrderType(), order.GetOrderQty(),
            order.GetOrderPrice()};
  }
  bool operator==(const SentOrder &other) const {
    return side == other.side && effect == other.effect && orderType == other.orderType && quantity == other.quantity &&
           std::fabs(price - other.price) < 1e-9;
  }
};
inline void PrintTo(const SentOrder &order, std::ostream *os) {
  *os << "{" << static_cast<char>(order.side) << " " << static_cast<char>(order.effect) << " type "
      << static_cast<char>(order.orderType) << " qty " << order.quantity << " at " << order.price << "}";
}

class BoardFixture : public MainWindowFixture {
 public:
  using MainWindowFixture::Find;

  void SetUp() override {
    MainWindowFixture::SetUp();
    CCategoryRecord al = CategoryRow(20, L"SHFE", L"al", 201, 2, L"沪铝");
    al.m_tickSize = 0.5;
    ASSERT_TRUE(DBInsertCategory(al));
    ASSERT_TRUE(DBInsertContract(ContractRow(201, 20, L"2502", L"沪铝2502")));
    StoreMoreContracts();
    PositionList.clear();
    CUserInfo::GetInstance()->SetToken(L"tok-1");
    CUserConfig::GetInstance()->SetOrderVerify(false);
    OpenMainWindow();
    m_contract = FindContract(L"SHFE", L"al", L"2502");
    ASSERT_NE(m_contract, nullptr);
    m_contract->m_snapshot.set_qlastprice(100.5);
    m_contract->m_snapshot.add_applebuy()->set_price(100.5);
    m_contract->m_snapshot.add_applesell()->set_price(101);
    m_window->SelectBoardContract(m_contract);
    LogIn();
    m_requests.Take();
  }
  void TearDown() override {
    MainWindowFixture::TearDown();
    m_session.reset();
    PositionList.clear();
    CUserInfo::GetInstance()->SetToken(L"");
    CUserConfig::GetInstance()->SetDefaults();
  }

  // Rows a test adds to the local database before the window builds its
  // market tree from it.
  virtual void StoreMoreContracts() {}

  // A trade session that has authenticated, or one that has not.
  void LogIn() {
    m_session.reset();
    m_session = std::make_unique<CTradeTCPApi>();
    const std::string reply = QX_TRADE_SDK::CZELRspUserAuthField().SerializeAsString();
    m_session->OnRecv(QX_TRADE_SDK::RSP_OPT_AUTH, 0, reply.data(), static_cast<int>(reply.size()), 0);
    SOUI::SMessageLoop::PumpMessages();
  }
  void LogOut() {
    m_session.reset();
    m_session = std::make_unique<CTradeTCPApi>();
  }

  template <class T>
  T *Get(const wchar_t *name) {
    return m_window->FindChildByName2<T>(name);
  }
  // The command of the widget `name`, as a click raises it.
  void Push(const wchar_t *name) {
    SOUI::SWindow *widget = Find(name);
    ASSERT_NE(widget, nullptr);
    widget->FireCommand();
  }
  void SetText(const wchar_t *name, const wchar_t *text) { Find(name)->SetWindowText(text); }
  void SelectMode(const wchar_t *combo, int item) { Get<SOUI::SComboBox>(combo)->SetCurSel(item); }
  // Checks the radio as a click does: its group's others go unchecked.
  void CheckRadio(const wchar_t *name) { SOUI::sobj_cast<SOUI::SCheckableBase>(Find(name))->SetCheckState(TRUE); }

  // The orders posted since the last call; other requests are dropped.
  std::vector<SentOrder> Orders() {
    std::vector<SentOrder> orders;
    for (const PostedRequest &request : m_requests.Take()) {
      if (request.requestId != OrderNew) continue;
      if (auto *order = dynamic_cast<COrderHttpEntity *>(request.entity.get())) orders.push_back(SentOrder::Of(*order));
    }
    return orders;
  }

  // The account holds these positions (a positions reply); the requests it
  // makes are dropped.
  void HoldPositions(const std::vector<std::string> &positions) {
    PostReply(UserPosition, PositionsReply(positions).c_str());
    m_requests.Take();
  }

  static CContract *OtherContract() { return FindContract(L"SHFE", L"cu", kFixtureContract); }

  // Every text of a dialog's widgets, in tree order.
  static std::wstring DialogText(SOUI::SWindow *window) {
    std::wstring text = window->GetWindowText().c_str();
    for (SOUI::SWindow *child = window->GetWindow(SOUI::GSW_FIRSTCHILD); child != nullptr;
         child = child->GetWindow(SOUI::GSW_NEXTSIBLING))
      text += DialogText(child);
    return text;
  }

  CContract *m_contract = nullptr;
  std::unique_ptr<CTradeTCPApi> m_session;
};
