// CMainDlg: the trading terminal's main window, one host window over
// "LAYOUT:XML_MAINWND" with the title bar, the tool bar, the chart area, the
// trade pane and the intelligent keyboard.
//
// Input arrives three ways, each through a table that the windows' handlers
// extend by adding rows:
//   - window messages: the message map below (BEGIN_MSG_MAP_EX); what it
//     leaves unhandled goes on to the host window's own map;
//   - events: the event map (_HandleEvent over EventRoutes(), in
//     MainDlg_Events.cpp) for the caption buttons and the notify centre's
//     events, and the slots BindControls subscribes on the layout's widgets
//     (ControlBindings(), in MainDlg_Bindings.cpp);
//   - REST replies: UM_HTTP_RESPONSE, which OnHttpResponse routes by request
//     id (ReplyRoutes(), in MainDlg_Replies.cpp).
// An event with no row falls through to the host, a widget without a row
// stays unbound, and a reply without a row is deleted.
//
// Life: start-up constructs the window (which registers its event map with
// the notify centre, declares EventOrderDbClick there and loads the market
// tree from the local database, so the notify centre and the database must
// be ready), creates it over the active window with the layout's size, sends
// WM_INITDIALOG, shows it and runs the message loop until the window is
// destroyed; then it destroys the object.
//
// UI thread only; nothing here is locked. Modal boxes opened by a handler
// run a nested loop in which further replies and events are handled.
#pragma once

#include "Utils/HttpService.h"

#include <soui/SHostWnd.h>
#include <soui/SMsgMap.h>
#include <soui/TAutoEventMapReg.h>
#include <soui/controls/SListView.h>

#include <windows.h>

#include <span>
#include <string>

class CContract;
class CHoldsMcAdapter;
class COrdersMcAdapter;
struct COrderRow;
struct CPositionRecord;
struct CPLPositionInfo;
class CPositionDetailAdapter;
class HttpResult;
template <class Owner>
struct ControlBinding;
namespace SOUI {
class SFSViewWnd;
class SKlViewWnd;
class SListBox;
class SMCListView;
}  // namespace SOUI

class CMainDlg : public SOUI::SHostWnd, public SOUI::TAutoEventMapReg<CMainDlg> {
 public:
  CMainDlg();
  // Deletes the follower-account and follower orders windows, then closes
  // the trade-login mutex when one is still held.
  ~CMainDlg() override;

  // The kit's event map: the first row of EventRoutes() that matches the
  // event's id and sender runs and the event counts as handled; an event
  // no row matches goes to the host window's default handling.
  BOOL _HandleEvent(SOUI::EventArgs *pEvt) override;

  // Key and input-method messages: lets them go on to the host window's key
  // handling. Returns 0.
  virtual LRESULT OnKeyEvent(UINT uMsg, WPARAM wParam, LPARAM lParam);
  // UM_HTTP_RESPONSE: wParam the request id, lParam the HttpResult, which
  // the window owns from here and deletes on every path. Returns 0.
  virtual LRESULT OnHttpResponse(UINT uMsg, WPARAM wParam, LPARAM lParam);

  // Asks "确认要退出%s吗？" with the product title; destroys the window when
  // the answer is the confirm button. WM_CLOSE, btn_close and btn_quit.
  void OnClose();
  // WM_SYSCOMMAND to the window itself: minimise, maximise, restore.
  void SendMinimize();
  void SendMaximize();
  void SendRestore();
  // Selects the period radio named `name` and clears the others; an empty
  // name clears them all. Radios the layout lacks are skipped.
  void CheckKlPeriodRadio(const wchar_t *name);

  // The follow operations (MainDlg_Follow.cpp): the order actions call them
  // after the main account's own request has gone, with the values that
  // were sent. Each builds the follow record of the action and hands it to
  // the follow manager, which copies it to the logged-in followers while the
  // follow switch is on.
  // An order (submission, close all, quick close, quick lock).
  void FollowPlaceOrder(std::wstring exchange, std::wstring commodity, std::wstring contract, int commodityType,
                        int orderType, int side, double price, int quantity, int positionEffect);
  // The cancel of one order of the main account, described by its values.
  void FollowCancelOrder(std::wstring exchange, std::wstring commodity, std::wstring contract, int commodityType,
                         int orderType, int side, double price, int quantity, int positionEffect);
  // A quick reverse; `side` is that of the position being reversed.
  void FollowReverseOrder(std::wstring exchange, std::wstring commodity, std::wstring contract, int commodityType,
                          int side, int quantity);

  // Where the handlers of later windows look things up.
  const SOUI::CRect &GetInitRect() const { return m_initRect; }

  // ---- trade lists (MainDlg_TradeLists.cpp)
  // Creates the fourteen trade-list adapters and sets each on its list,
  // keeping the positions, position-detail and two order adapters (and the
  // positions and order lists); the other ten belong to their lists alone,
  // and one whose list is missing is released at once. Called again, it
  // first lets go of the adapters it kept.
  void SetupTradeLists();
  // Each posts its query to the window with the session token alone (an
  // empty one without a session): positions 16, today's orders 14,
  // cancellable orders 15, today's fills 28, funds 21, conditional orders 52.
  void QueryPositions();
  void QueryTodayOrders();
  void QueryCancellableOrders();
  void QueryTodayFills();
  void QueryFund();
  void QueryConditionOrders();
  // Replies of 28, 14 and 15 (body read as an object with "code" 0): the
  // list's rows become the reply's, newest first.
  void OnTodayFillsComplete(HttpResult *reply);
  void OnTodayOrdersComplete(HttpResult *reply);
  void OnCancellableOrdersComplete(HttpResult *reply);
  // Reply of 16: PositionList, the grouped and the detail list take the
  // reply's positions; one stop-rule query (34) goes out per grouped row;
  // both charts' lines are recomputed.
  void OnPositionsComplete(HttpResult *reply);

  // ---- position lines (MainDlg_PositionLines.cpp)
  // Recompute the six price lines of `chart` for the contract of that key
  // from PositionList and the positions adapter's stop rules. Nothing for a
  // null chart or a contract missing from the market tree.
  void UpdateKlPositionLines(SOUI::SKlViewWnd *chart, const SOUI::SStringW &exchangeNo, int commodityType,
                             const SOUI::SStringW &commodityNo, const SOUI::SStringW &contractNo);
  void UpdateFsPositionLines(SOUI::SFSViewWnd *chart, const SOUI::SStringW &exchangeNo, int commodityType,
                             const SOUI::SStringW &commodityNo, const SOUI::SStringW &contractNo);
  // EventKLView / EventFSView of a chart: its lines for the contract it now
  // shows. An event of another class does nothing.
  void OnShowKl(SOUI::EventArgs *event);
  void OnShowFs(SOUI::EventArgs *event);
  // Reply of 34: the positions adapter takes the rules of the echoed key
  // ("src"); a chart showing that contract redraws its lines.
  void OnStopProfitLossComplete(HttpResult *reply);

  // ---- order boards (MainDlg_Board.cpp, MainDlg_BoardQuantities.cpp)
  // Loads `contract` (of the market tree, not null) into the four order
  // boards: the contract edits (code, id as user data; the edits' change
  // notification held back while written), the live price texts with the
  // quote field of each board's price mode, the price spins' step (the
  // tick), the board resets, the closable and openable quantities, the
  // margin query (46, only with a session token and the contract in the
  // local database) and the conditional board's prices.
  void SelectBoardContract(CContract *contract);
  // Binds the live price texts of the quick board (`priceCombo`
  // "cbv_quick_price") or the three-key board ("cbv_three_price") to
  // `contract` (not null), each to the quote field its side takes in the
  // combo's mode; the three-key close text by the side of the position
  // selected in mclv_hold, or "--" and no contract without one.
  void BindBoardPriceTexts(const wchar_t *priceCombo, CContract *contract);
  // Fills `list` (emptied by the caller) with the commodities whose number
  // contains `text`, "number  name" with the commodity row's id as data, and
  // shows it sized to them (20 pixels a row, 25 for one, at most 150);
  // hides it when none matches. A null list is left alone.
  void FillCommodityList(SOUI::SListBox *list, const SOUI::SStringW &text);
  // The openable quantities of the quick, three-key and traditional boards:
  // each board's two texts get the cached margin of its contract's
  // commodity and its trade currency's rate and join the float-profit
  // listeners, which are then told once to recompute.
  void UpdateBoardMarginFee();
  // The closable quantities of the three boards, from the positions of each
  // board's contract (shorts close on the buy row, longs on the sell row),
  // and the close controls each board enables by whether any are held.
  void UpdateBoardCloseQty();
  // Reply of 46, refused or not: a success stores the commodity's margin
  // and fee in the cache; every reply refreshes the openable quantities.
  void OnContractMarginReply(HttpResult *reply);

  // ---- order entry (MainDlg_OrderEntry.cpp)
  // The price rule for the board handlers (BoardPrice.h): true with the
  // price and order type of an order of `side` in the combo text `modeText`.
  // False when the quote the mode reads is missing (nothing shown), or when
  // a typed price does not start with a number ("下单价格不正确" shown).
  bool TakeBoardPrice(const CContract &contract, int side, const wchar_t *modeText, double *price,
                      int *orderType);
  // Shows the order for confirmation when the user's settings ask for it;
  // true to send it (also when nothing was shown), false when declined.
  bool ConfirmOrder(const CContract &contract, int side, int effect, int orderType, int quantity, double price);
  // Posts the order (9) with the session token, logs it and hands it to the
  // follow manager with the same values. An order whose side is not 'B' or
  // 'S', or whose effect is not 'O' or 'C', is refused with an error line
  // and goes nowhere.
  void SubmitOrder(const CContract &contract, int side, int effect, int orderType, int quantity, double price);

  // ---- conditional orders (MainDlg_Conditional.cpp)
  // lay_tjd_mairu, lay_tjd_maichu: SubmitConditionOrder with 'B' or 'S'.
  bool OnTjdBuy(SOUI::EventArgs *event);
  bool OnTjdSell(SOUI::EventArgs *event);
  // The conditional board's order of `side`, in this order: stops silently
  // without edt_tjd_contract; without a trade session says so; stops with
  // an error log line when the contract is not in the local database;
  // rounds both prices to the commodity's decimals (a trigger price, or a
  // limit order's price, that is no number is refused with a message);
  // refuses a quantity below 1; asks for confirmation, always; then posts
  // request 49 with the session token. Nothing goes to the followers, and
  // the board keeps its values.
  void SubmitConditionOrder(int side);
  // btn_tjd_reset: order type, quantity 1, price source, comparison, open
  // and time in force back to their first choices; contract and prices stay.
  bool OnTjdReset(SOUI::EventArgs *event);
  // The two price spins: the buddy edit's number plus or minus the tick of
  // the board's contract in the local database, in the tick's decimals,
  // without a lower bound; nothing without that contract.
  bool OnTjdPriceSpinUp(SOUI::EventArgs *event);
  bool OnTjdPriceSpinDown(SOUI::EventArgs *event);
  // btn_tjd_update: runs CTjdDlg over the window for the selected order (id
  // 0 without a selection), then queries the list again, whatever the
  // dialog's result.
  bool OnTjdUpdate(SOUI::EventArgs *event);
  // btn_tjd_del: asks, then posts request 51 for the selected order; nothing
  // without a selection.
  bool OnTjdDelete(SOUI::EventArgs *event);
  // Replies of 49 and 51 that succeeded: the list is queried again.
  void OnConditionOrderChanged(HttpResult *reply);
  // Reply of 52: the list's rows become the reply's, every status, newest
  // first; elements that do not read whole are skipped.
  void OnConditionOrdersComplete(HttpResult *reply);
  // ---- order boards' actions (MainDlg_BoardsOrders.cpp), commands of the
  // buy, sell and close areas and the traditional order button. Each stops
  // with "交易服务器未连接，请稍后重试！" without a trade session, with an
  // error line alone for a contract missing from the database, with "下单
  // 数量不能小于1" for a quantity below 1 and silently for a missing control,
  // a missing quote or a declined confirmation. Always true.
  // The quick board: the radios' effect, or with "自动" checked and the
  // contract held, one confirmation and then closes of the opposite
  // positions in list order (each up to its whole quantity) and an open of
  // the rest.
  bool OnQuickBuy(SOUI::EventArgs *event);
  bool OnQuickSell(SOUI::EventArgs *event);
  // The three-key board: opens; the close takes the side opposite to the
  // selected position and that position's contract ("请选中要平掉的持仓"
  // without one).
  bool OnThreeBuy(SOUI::EventArgs *event);
  bool OnThreeSell(SOUI::EventArgs *event);
  bool OnThreeClose(SOUI::EventArgs *event);
  // The traditional board: side and effect from its radios ("请选择买卖方向"
  // or "请选择开平方向" when one pair has none checked).
  bool OnTraditionOrder(SOUI::EventArgs *event);

  // ---- order boards' switches (MainDlg_BoardsSwitches.cpp). Always true.
  // chk_quick_cpauto: the quick radios disabled while it is checked (their
  // check marks stay), enabled when not; then the boards reload the board
  // contract. Nothing without the contract edit or the positions list, or
  // for a contract missing from the database (an error line).
  bool OnQuickAutoClose(SOUI::EventArgs *event);
  // The close radios of the quick and traditional boards select "市价" in
  // their board's price combo; the open radios change nothing.
  bool OnBoardEffectRadio(SOUI::EventArgs *event);
  // The three reset buttons, by sender: quantity "1", a typed price replaced
  // by "对手价" ("limitprice" on) or "市价"; the traditional board also
  // checks buy and open.
  bool OnThreeReset(SOUI::EventArgs *event);
  // The board tab's command: the trade lists' tab on its page 0.
  bool OnOrderTypeTab(SOUI::EventArgs *event);

  // ---- order boards' contract controls (MainDlg_BoardsContracts.cpp), of
  // the quick, three-key, traditional and conditional boards; each acts on
  // the board of the control that fired. Always true.
  // A text change (code 0x300) of a contract edit: its contract list hidden,
  // its commodity list refilled with the commodities whose number holds the
  // trimmed text. Other codes are ignored.
  bool OnBoardContractChange(SOUI::EventArgs *event);
  // A contract edit lost the focus: its commodity list hidden.
  bool OnBoardContractKillFocus(SOUI::EventArgs *event);
  // A chosen commodity: the contract edit takes the focus, the commodity
  // list goes, and the contract list shows the commodity's contracts (code,
  // id as data), sized to them; hidden when there are none.
  bool OnBoardCategorySelect(SOUI::EventArgs *event);
  // A chosen contract: shown in the active quote view; while the quote board
  // is visible, its exchange's tab is checked and pushed.
  bool OnBoardContractSelect(SOUI::EventArgs *event);
  // A drop-down button: hides the board's lists when the commodity list is
  // shown, else offers every commodity.
  bool OnBoardDropDown(SOUI::EventArgs *event);

  // ---- order boards' quantity and price controls
  // (MainDlg_BoardsQuantityPrice.cpp), acting on the board of the control
  // that fired. Always true.
  // A quantity edit's focus shows its button panel; its loss hides it.
  bool OnBoardQuantitySetFocus(SOUI::EventArgs *event);
  bool OnBoardQuantityKillFocus(SOUI::EventArgs *event);
  // A quantity button: the board's quantity becomes the button's data.
  bool OnQuantityButton(SOUI::EventArgs *event);
  // A text change (0x300) in the edit part of the quick or three-key price
  // combo: a text that is no mode (a typed price) is shown on the board's
  // price texts, which stop following quotes.
  bool OnBoardPriceEdit(SOUI::EventArgs *event);
  // A mode chosen in the quick or three-key price combo: the board's price
  // texts follow the board contract's quote field of that mode.
  bool OnBoardPriceMode(SOUI::EventArgs *event);
  // The price spins (the event names their buddy combo): one tick up or
  // down from the last price (when the text names a mode) or the typed
  // price, never below 0, written into the combo as a typed price. Nothing
  // for a combo that is not a board's or a contract missing from the
  // database.
  bool OnPriceSpinUp(SOUI::EventArgs *event);
  bool OnPriceSpinDown(SOUI::EventArgs *event);

  // ---- trade login and trade panels (MainDlg_TradeLogin.cpp)
  // btn_trade, btn_login_quit (and btn_unlock_quit where a layout has one):
  // nothing with the streamlined layout; otherwise hides a shown trade pane
  // (the chart area then leaves room for its status bar while logged in),
  // shows a hidden one while logged in, and without a login runs the trade
  // login dialog and, after a good login, opens the session: link
  // indicator, trade refresh, risk disclosure, login state 2, the pane on
  // its trading page, the login mutex, the panels, the favourites upload
  // and the saved draw orders. False only without spr_main or its pane 1.
  bool OnTradeButton(SOUI::EventArgs *event);
  // Applies the account's settings to the trade pane's radios, price
  // combos, board tabs and both bars' fund pairs.
  void InitTradePanels();
  // Destroys the window and starts the program's own file again, without
  // arguments; the new process is not checked.
  void RestartProgram();

  // ---- trade pane frame (MainDlg_TradePane.cpp)
  // A page radio, on release of the left button: the pages of
  // tab_transaction, tab_search and tab_transaction_list and the panes of
  // spw_trade that the radio shows; rdo_tjd and rdo_drcj also query their
  // page's list, rdo_bz opens the help page. Always true.
  bool OnTradeTab(SOUI::EventArgs *event);
  // Opens the configured help address with the desktop's opener.
  void OpenHelpPage();
  // tab_search's selection 0 to 3 shows the one of lay_zijin, lay_lscj,
  // lay_jsd and lay_crj that matches, each where the layout has it.
  bool OnSearchListTab(SOUI::EventArgs *event);
  // btn_refresh_jy of either bar: the six queries of the trade lists and
  // funds (16, 14, 15, 28, 21, 52), in this order.
  bool OnTradeRefresh(SOUI::EventArgs *event);
  // btn_lock_jy: hides the trade pane and shows its lock screen; the login
  // state stays 2.
  bool OnLock(SOUI::EventArgs *event);
  // btn_unlock: the logged-in user's password opens the trading page again;
  // any other text (empty included) shows why in txt_error.
  bool OnUnlock(SOUI::EventArgs *event);
  // btn_close_jy of either bar: leaves the trade login. Empties the session
  // record, the settings (in memory) and the draw orders, hides the pane,
  // sends the logout on the trade link and lets go of the login mutex.
  bool OnTradeClose(SOUI::EventArgs *event);

  // ---- trade settings page (MainDlg_TradeSettings.cpp)
  // Each sets its setting from the name of the radio that fired (the "yes"
  // radio, rdo_fixedprice, or rdo_quick 0 / rdo_three 1 / any other 2) and
  // saves the account's settings file. Always true.
  bool OnOrderConfirmRadio(SOUI::EventArgs *event);
  bool OnCustomContractRadio(SOUI::EventArgs *event);
  bool OnOrderTipRadio(SOUI::EventArgs *event);
  bool OnFixedPriceRadio(SOUI::EventArgs *event);
  bool OnBoardTypeRadio(SOUI::EventArgs *event);
  // rdo_streamline_yes restores the window, hides the chart pane and
  // shortens the initial rectangle by that pane's height; the other radio
  // shows the pane and moves the window back to the initial rectangle. The
  // flag is kept in memory only.
  bool OnStreamlineRadio(SOUI::EventArgs *event);
  // The file dialog for a WAV file; a chosen one becomes the fill sound.
  // The settings are saved also when the dialog is cancelled.
  bool OnChangeVoice(SOUI::EventArgs *event);
  // Plays the fill sound asynchronously: the user's WAV file when it
  // exists, else the system sound "SystemStart".
  bool OnPlayVoice(SOUI::EventArgs *event);

  // ---- position actions (MainDlg_PositionActions.cpp)
  // Each position action shows why it cannot act (no position, no row
  // selected) and otherwise posts its orders for the selected row (close
  // all: every row, after the user confirms), logs them and hands them to
  // the follow manager. Always true.
  bool OnCloseAll(SOUI::EventArgs *event);
  bool OnQuickClose(SOUI::EventArgs *event);
  bool OnQuickReverse(SOUI::EventArgs *event);
  bool OnQuickLock(SOUI::EventArgs *event);
  // Runs the stop-profit/stop-loss dialog for the selected row when the
  // quote board lists its contract, then queries the row's rules (34).
  bool OnStopProfitLoss(SOUI::EventArgs *event);
  // Pages 0 and 1 of tab_hold.
  bool OnHoldAll(SOUI::EventArgs *event);
  bool OnHoldDetail(SOUI::EventArgs *event);

  // ---- order actions (MainDlg_OrderActions.cpp)
  // After the user confirms, cancels every order of the cancellable list.
  bool OnCancelAll(SOUI::EventArgs *event);
  // Cancels the selected order of the list on the button's page, after the
  // user confirms; a row that is not cancellable is refused.
  bool OnCancelOrder(SOUI::EventArgs *event);
  // EventOrderDbClick: fires the cancel button of the list's page.
  void OnOrderDbClick(SOUI::EventArgs *event);
  // A checked radio selects the page of its user data in the first tab
  // control among its siblings.
  bool OnOrderFilterRadio(SOUI::EventArgs *event);

  // ---- trade and quote pushes (MainDlg_Pushes.cpp), one per notify-centre
  // event; those taking no arguments read nothing of theirs.
  void OnQuoteConnected();
  void OnQuoteDisconnected();
  void OnQuoteDelay(SOUI::EventArgs *event);
  // A snapshot reaches the observers of its contract, then the draw orders
  // (also for a contract the market tree lacks); bars and ticks reach their
  // contract's observers and are dropped for an unknown one.
  void OnQuote(SOUI::EventArgs *event);
  void OnQuoteKline(SOUI::EventArgs *event);
  void OnQuoteDetail(SOUI::EventArgs *event);
  // The trade link's three, subscribed with the notify centre by the trade
  // login (never through the event map, so that the login dialog has them
  // alone while it runs). Always true.
  bool OnTradeFrontConnected(SOUI::EventArgs *event);
  bool OnTradeFrontDisconnected(SOUI::EventArgs *event);
  bool OnTradeLoginResult(SOUI::EventArgs *event);
  void OnTradeDelay(SOUI::EventArgs *event);
  // Passive: the server's text, then a restart; initiative: the indicator
  // only; any other kind ends the program.
  void OnLogout(SOUI::EventArgs *event);
  void OnFundUpdate();
  void OnTradeUpdate();
  // Both order lists and the order-result tip.
  void OnOrderUpdate(SOUI::EventArgs *event);
  // Both position lists, the charts' lines and a stop-rule query (34) for
  // the pushed contract and side, also when the position is gone.
  void OnPositionUpdate(SOUI::EventArgs *event);
  void OnPositionFloat(SOUI::EventArgs *event);

  // ---- fund figures (MainDlg_Fund.cpp)
  // Reply of 21: ParseFund with its body.
  void OnFundComplete(HttpResult *reply);
  // Stores the numeric members of the reply's "data" in CUserInfo (a
  // missing, null or non-numeric one keeps its figure), computes the risk
  // from the stored equity and occupied deposit, and refreshes the bars.
  void ParseFund(const char *text);
  // The nine figures of CUserInfo and the currency's name into both bars,
  // money in the display currency; nothing while its rate is not above 0.
  void UpdateFundStatus();
  // Context menu of either bar: flips the chosen pair in both bars, each by
  // its own state, and keeps the other bar's state in the settings, which
  // are saved also when the menu is dismissed. Always true.
  bool OnFundMenu(SOUI::EventArgs *event);

  // One row of the event map. A row with a sender name matches only events
  // fired by a widget of that name; a null sender matches any. Exactly one
  // of the two handlers is set: `command` for events whose arguments the
  // handler does not read.
  struct EventRoute {
    DWORD id;
    const wchar_t *sender;
    void (CMainDlg::*command)();
    void (CMainDlg::*handler)(SOUI::EventArgs *);
  };

  // One row of the reply dispatcher, for request `id`. Reply handlers
  // receive the reply object and read its body themselves; they never own
  // it. For a body that is empty, or that is not a JSON object with an
  // integer "code", the window shows `timeoutText`; a refusal ("code" not 0)
  // shows `refusalPrefix` followed by the reply's "msg" (no message when
  // the prefix is null) and then runs onRefusal; a success shows
  // `successText` when there is one and runs onSuccess; every non-empty body
  // then runs onAnyBody. A row with onEveryReply runs only that, for every
  // reply, without reading the body.
  using ReplyHandler = void (CMainDlg::*)(HttpResult *);
  struct ReplyRoute {
    int id;
    const wchar_t *timeoutText = nullptr;
    const wchar_t *refusalPrefix = L"";
    const wchar_t *successText = nullptr;
    ReplyHandler onSuccess = nullptr;
    ReplyHandler onRefusal = nullptr;
    ReplyHandler onAnyBody = nullptr;
    void (CMainDlg::*onEveryReply)() = nullptr;
  };

  static std::span<const EventRoute> EventRoutes();
  static std::span<const ControlBinding<CMainDlg>> ControlBindings();
  static std::span<const ReplyRoute> ReplyRoutes();

 protected:
  BEGIN_MSG_MAP_EX(CMainDlg)
    MSG_WM_CREATE(OnCreate)
    MSG_WM_INITDIALOG(OnInitDialog)
    MSG_WM_CLOSE(OnClose)
    MSG_WM_SIZE(OnWindowSize)
    MSG_WM_COMMAND(OnCommand)
    // WM_LBUTTONDOWN (OnLButtonDown) comes here with the keyboard handling.
    MSG_WM_SYSKEYDOWN(OnSysKeyDown)
    // WM_KEYDOWN (OnKeyDown) comes here with the keyboard handling.
    MESSAGE_RANGE_HANDLER_EX(WM_KEYFIRST, WM_KEYLAST, OnKeyEvent)
    MESSAGE_RANGE_HANDLER_EX(WM_IME_STARTCOMPOSITION, WM_IME_COMPOSITION, OnKeyEvent)
    MESSAGE_HANDLER_EX(WM_IME_CHAR, OnKeyEvent)
    MESSAGE_HANDLER_EX(UM_HTTP_RESPONSE, OnHttpResponse)
    MSG_WM_DESTROY(OnDestroy)
    CHAIN_MSG_MAP(SOUI::SHostWnd)
  END_MSG_MAP()

  // Lets the host window build the layout.
  int OnCreate(LPCREATESTRUCT createStruct);
  BOOL OnInitDialog(HWND focus, LPARAM param);
  // Swaps btn_max and btn_restore once initialised; the host lays out too.
  // (SWindow::OnSize is the root widget's own resizing, not this message.)
  void OnWindowSize(UINT type, SOUI::CSize size);
  // Keeps WM_COMMAND from the host window.
  void OnCommand(UINT notifyCode, int id, HWND control);
  // With Alt held, the keyboard handling gets the key; the host does too.
  void OnSysKeyDown(UINT key, UINT repeatCount, UINT flags);
  // Frees the replies still queued for the window; the host goes on.
  void OnDestroy();

  // Subscribes the rows of ControlBindings() on the layout's widgets.
  void BindControls();

 private:
  const ReplyRoute *FindReplyRoute(int requestId) const;
  void DispatchReply(const ReplyRoute &route, HttpResult *reply);
  // A warning of the reply dispatcher and the order boards: product title,
  // warning icon.
  void ShowReplyMessage(const wchar_t *text);
  // Request 8: the exchange's contracts came back (or failed).
  void EnableRefreshButton();
  // Request 13: the draw order that fired is gone, accepted or not.
  void RemoveFiredDrawOrder(HttpResult *reply);

  template <class Adapter>
  Adapter *BindNewAdapter(const wchar_t *listName, SOUI::SMCListView *&list, Adapter *adapter);
  // The adapter of the list `listName` when it is an Adapter, else null.
  template <class Adapter>
  Adapter *FindListAdapter(const wchar_t *listName, SOUI::SMCListView **list = nullptr) {
    auto *found = FindChildByName2<SOUI::SMCListView>(listName);
    if (found == nullptr) return nullptr;
    if (list != nullptr) *list = found;
    return dynamic_cast<Adapter *>(found->GetMcAdapter());
  }
  void FillOrderList(const wchar_t *listName, HttpResult *reply);
  void QueryStopRulesOfPositions();
  // Posts request 34 for the stop rules of one contract and side.
  void QueryStopRules(const SOUI::SStringW &exchangeNo, int commodityType, const SOUI::SStringW &commodityNo,
                      const SOUI::SStringW &contractNo, int side);
  // Drops the four adapters' creation references.
  void ReleaseTradeLists();
  template <class Chart>
  void UpdatePositionLines(Chart *chart, const SOUI::SStringW &exchangeNo, int commodityType,
                           const SOUI::SStringW &commodityNo, const SOUI::SStringW &contractNo);
  // The charts of the active quote view; null without one.
  SOUI::SFSViewWnd *ShownFsView();
  SOUI::SKlViewWnd *ShownKlView();
  // Both charts' lines for the contracts they show.
  void RedrawPositionLines();

  // Order boards: the steps the boards' actions share. Each false means
  // "stop"; what the user is told is said per step.
  // False with "交易服务器未连接，请稍后重试！" without a logged-in session.
  bool CheckTradeSession();
  // The contract whose id `contractEdit` carries: from the database (an
  // error line when it is missing there), then the market tree; or null.
  CContract *BoardContract(SOUI::SWindow *contractEdit);
  // The quantity edit's text read as _wtoi does; false silently without the
  // edit, with "下单数量不能小于1" below 1.
  bool TakeBoardQuantity(const wchar_t *quantityEdit, int *quantity);
  // TakeBoardPrice with the text of the combo `priceCombo`; false silently
  // without the combo.
  bool TakeComboPrice(const CContract &contract, int side, const wchar_t *priceCombo, double *price,
                      int *orderType);
  void ConfirmAndSubmit(const CContract &contract, int side, int effect, int orderType, int quantity, double price);
  void QuickOrder(int side);
  void ThreeOpen(int side);

  // Shows a board's drop-down `list` `rows` rows high (20 pixels a row, 25
  // for one, at most 150) under the contract edit; hides it for none.
  static void ShowDropList(SOUI::SListBox *list, int rows);

  // Moves the price of the spun combo `comboName` by `ticks` (+1 or -1).
  void SpinBoardPrice(const wchar_t *comboName, int ticks);

  // Trade login, pushes and fund bars.
  void SubscribeTradeLink();
  void UnsubscribeTradeLink();
  void OpenTradeSession();
  void UploadLocalFavourites();
  void ConfirmSavedDrawOrders();
  void ShowFundFields();
  // Checks the radio `name` (its group's others go unchecked); returns it,
  // or null when the layout lacks it.
  SOUI::SWindow *CheckRadio(const wchar_t *name);
  // The quote board's favourites or international tab, checked and clicked.
  void OpenQuoteBoardTab(bool favourites);
  // The three boards' price combos on the counter price or the market.
  void SelectBoardPriceModes(bool counterPrice);
  void SetLinkState(const wchar_t *indicator, int icon, const wchar_t *tip);
  void SetLinkTip(const wchar_t *indicator, const wchar_t *tip);
  // A message of the position and order actions: product title, warning.
  void ShowActionMessage(const wchar_t *text);
  // Copies the selected row of the positions list into *row; false, after
  // showing `noPosition` or `noSelection`, when there is none.
  bool TakeSelectedPosition(const wchar_t *noPosition, const wchar_t *noSelection, CPositionRecord *row);
  // Hands the followers a market order against `row` with `effect`.
  void FollowCloseOf(const CPositionRecord &row, int effect);
  // Hands the followers the cancel of `order`.
  void FollowCancelOf(const COrderRow &order);
  // Selects `page` of the tab control `tabName`; -1 or a missing control
  // changes nothing.
  void SelectTabPage(const wchar_t *tabName, int page);
  // One spin step (direction +1 or -1) of the conditional board's prices.
  void StepTjdPrice(SOUI::EventArgs *event, int direction);
  // Fires the command of the first widget of that name, when there is one.
  void ClickButton(const wchar_t *name);

  int m_inited = 0;
  HANDLE m_tradeMutex = INVALID_HANDLE_VALUE;
  SOUI::CRect m_initRect;
  POINT m_ptLastClick{0, 0};
  SOUI::SMCListView *m_holdList = nullptr;
  CHoldsMcAdapter *m_holdsAdapter = nullptr;
  CPositionDetailAdapter *m_holdDetailAdapter = nullptr;
  SOUI::SMCListView *m_orderList = nullptr;
  COrdersMcAdapter *m_ordersAdapter = nullptr;
  SOUI::SMCListView *m_cancelList = nullptr;
  COrdersMcAdapter *m_cancelAdapter = nullptr;
};

// Runs the password-change dialog modally over `owner`; its result (1 when
// the password was changed).
int ShowChangePwdDlg(HWND owner);

// Runs the stop-profit/stop-loss dialog for `position` modally over
// `parent`; its result.
int ShowStopProfitLossDlg(HWND parent, CPLPositionInfo position);
