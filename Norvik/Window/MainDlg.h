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
#include "Utils/MarketInfo.h"

#include <rapidjson/fwd.h>
#include <soui/SHostWnd.h>
#include <soui/SMsgMap.h>
#include <soui/TAutoEventMapReg.h>
#include <soui/controls/SListView.h>

#include <windows.h>

#include <initializer_list>
#include <span>
#include <string>
#include <vector>

class CContract;
class CContractsMcAdapter;
class CHoldsMcAdapter;
class COrdersMcAdapter;
struct COrderRow;
struct DrawOrderRefusal;
struct CPositionRecord;
struct CPLPositionInfo;
class CPositionDetailAdapter;
class HttpResult;
struct COptionalRecord;
template <class Owner>
struct ControlBinding;
namespace SOUI {
class SFSViewWnd;
class SKlViewWnd;
class SListBox;
class SMenuEx;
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
  void OnTodayFillsComplete(HttpResult *reply, const rapidjson::Value &body);
  void OnTodayOrdersComplete(HttpResult *reply, const rapidjson::Value &body);
  void OnCancellableOrdersComplete(HttpResult *reply, const rapidjson::Value &body);
  // Reply of 16: PositionList, the grouped and the detail list take the
  // reply's positions; one stop-rule query (34) goes out per grouped row;
  // both charts' lines are recomputed.
  void OnPositionsComplete(HttpResult *reply, const rapidjson::Value &body);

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
  void OnStopProfitLossComplete(HttpResult *reply, const rapidjson::Value &body);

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
  void OnContractMarginReply(HttpResult *reply, const rapidjson::Value &body);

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
  void OnConditionOrderChanged(HttpResult *reply, const rapidjson::Value &body);
  // Reply of 52: the list's rows become the reply's, every status, newest
  // first; elements that do not read whole are skipped.
  void OnConditionOrdersComplete(HttpResult *reply, const rapidjson::Value &body);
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
  // A press (any button) while a board's commodity or contract list shows:
  // one outside the list, its contract edit and its drop-down button hides
  // the list and goes no further, so it neither picks a line nor reaches
  // what lies under it. Other presses go on.
  LRESULT OnBoardListPress(UINT message, WPARAM flags, LPARAM point);
  // Esc while a board's list shows hides it and does nothing else.
  LRESULT OnBoardListKey(UINT message, WPARAM key, LPARAM flags);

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
  // Sets "pos" of lay_quotation and shows the chart status bar below it
  // exactly while that place leaves it room: a bar over the chart area would
  // cover the quote view's exchange tabs.
  void PlaceChartArea(const wchar_t *pos, bool statusBarShown);
  // btn_lock_jy: hides the trade pane and shows its lock screen; the login
  // state stays 2. In the streamlined layout the pane stays: the lock
  // screen on it is all the window shows.
  bool OnLock(SOUI::EventArgs *event);
  // btn_unlock: the logged-in user's password opens the trading page again;
  // any other text (empty included) shows why in txt_error.
  bool OnUnlock(SOUI::EventArgs *event);
  // btn_close_jy of either bar: leaves the trade login. Sends the logout on
  // the trade link (which ends the link at its reply, whatever it says) and
  // stops listening to the link's events, then empties the session record,
  // the settings (in memory) and the draw orders, hides the pane and lets go
  // of the login mutex. The streamlined layout is left first, so the charts
  // come back.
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
  // The chart pane shown again, the window back at the initial rectangle,
  // the flag cleared.
  void LeaveStreamlinedLayout();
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
  void OnFundComplete(HttpResult *reply, const rapidjson::Value &body);
  // Stores the numeric members of the reply's "data" in CUserInfo (a
  // missing, null or non-numeric one keeps its figure), computes the risk
  // from the stored equity and occupied deposit, and refreshes the bars.
  void ParseFund(const rapidjson::Value &reply);
  // The nine figures of CUserInfo and the currency's name into both bars,
  // money in the display currency; nothing while its rate is not above 0.
  void UpdateFundStatus();
  // Context menu of either bar: flips the chosen pair in both bars, each by
  // its own state, and keeps the other bar's state in the settings, which
  // are saved also when the menu is dismissed. Always true.
  bool OnFundMenu(SOUI::EventArgs *event);

  // ---- keyboard (MainDlg_Keyboard.cpp; the hot keys in OrderHotKeys.h)
  // WM_KEYDOWN, and WM_SYSKEYDOWN while Alt is held. Esc while the focused
  // control's drop-down is open only closes it; the intelligent keyboard
  // and the lock screen take their own keys first. After a click in the
  // charts an unmodified letter, digit, keypad or function key opens the
  // intelligent keyboard with the focus in its search edit, emptied when
  // the keyboard was closed (the edit then gets the character), whatever
  // control had the focus before. Otherwise, on the shown order board:
  // Enter in its contract edit looks the typed code up, Enter in its
  // quantity or price edit is kept; the hot keys act only while no control the trader types
  // into (an edit, combo, spin, date picker) has the focus. Then the
  // navigation keys: Left and Right move the K-line crosshair, Up and Down
  // push btn_enlarge and btn_narrow, Esc btn_back, Enter chooses the search
  // result or opens the selected board row's time-sharing chart. A key that
  // a step keeps does not reach the focused control.
  void OnWindowKeyDown(UINT key, UINT repeatCount, UINT flags);
  // WM_LBUTTONDOWN: a click outside the shown board's edits, its hot-key
  // panel and its visible drop-down lists takes the focus from those edits;
  // the point is kept as the last click.
  void OnWindowLButtonDown(UINT flags, SOUI::CPoint point);
  // A press on the intelligent keyboard's layer outside its panel hides it.
  bool OnIntelKeyboard(SOUI::EventArgs *event);
  bool OnKeyboardClose(SOUI::EventArgs *event);
  // edt_contract's text change: the contracts whose code or name holds the
  // trimmed upper-case text fill lc_contracts; an empty text keeps the rows.
  bool OnContractSearchChange(SOUI::EventArgs *event);
  // A double-click on a result shows its contract and hides the keyboard.
  bool OnContractListItem(SOUI::EventArgs *event);
  // A board quantity edit whose text ends in a non-digit loses that
  // character, the caret at the end.
  bool OnBoardQuantityChange(SOUI::EventArgs *event);

  // ---- draw-line orders (MainDlg_DrawOrders.cpp): the six events of a
  // chart's draw-order overlay (test_qxline), whose sender is the overlay.
  // Each answers whether it handled the event; every confirmation and
  // message has the title "画线下单" and the warning icon.
  // A placed line: confirmed, the row is stored for the user's id, the
  // manager gets the order, the overlay reloads and all listeners are told.
  // False for a contract the market tree lacks. A row that cannot be
  // stored is reported to the user and goes nowhere else.
  bool OnDrawOrderCreate(SOUI::EventArgs *event);
  // A dragged line: confirmed, row and manager take the new price and
  // direction; the overlay reloads either way. False for an unknown contract.
  bool OnDrawOrderUpdate(SOUI::EventArgs *event);
  // The attribute dialog over a stored order; a close type without a
  // position of the opposite side is refused. False for id 0 or an unknown
  // contract, and after a refusal.
  bool OnDrawOrderAtt(SOUI::EventArgs *event);
  // Shows the event's text.
  bool OnDrawOrderFail(SOUI::EventArgs *event);
  // Without asking: logs the stored order, deletes row and manager entry.
  bool OnDrawOrderDelete(SOUI::EventArgs *event);
  // Without asking: the user's orders of the event's contract key.
  bool OnDrawOrderDeleteAll(SOUI::EventArgs *event);
  // Reached draw orders the trigger did not send: rows and manager entries
  // removed, as after a refused order, then each reason shown.
  void RemoveRefusedDrawOrders(const std::vector<DrawOrderRefusal> &refusals);
  // ---- chart history (MainDlg_Charts.cpp, Window/ChartHistory.h). Targets
  // are ids of the chart-window registry (controls/ChartWindowRegistry.h).
  // The first page of bars for `key` in `period` (custom counts from
  // CurrentPeriodCount) to the window `target`: request 30 or 32; nothing
  // for a period outside 0 to 13.
  void RequestKline(const SOUI::SStringW &key, int period, int target);
  // Request 29 for `key`, the target window's id as decimal text.
  void RequestTimeShare(const SOUI::SStringW &key, const SOUI::SStringW &target);
  // EventFsWndGetData of a time-sharing window (spr_fsview) or of a K-line
  // window (spr_klview): its first data; EventKlWndGetData of a quote view:
  // the first page for its K-line data list.
  void OnFsGetData(SOUI::EventArgs *event);
  void OnKlGetData(SOUI::EventArgs *event);
  void OnQuoteViewKlGetData(SOUI::EventArgs *event);
  // EventHorScrollBegin of a K-line window: request 31 or 33 for the bars
  // before its oldest, unless one of its own is still outstanding. True.
  bool OnHorScrollBegin(SOUI::EventArgs *event);
  // Replies of 30 and 32: the K-line window's bars replaced (none for an
  // empty or missing "data"), or the K-line data list loaded; replies of
  // 31 and 33: older bars put in front; reply of 29: the time-sharing
  // window's points replaced. Dropped when the window is gone; a body not
  // "code" 0 writes an error line and changes nothing.
  void OnKlineComplete(HttpResult *reply, const rapidjson::Value &body);
  void OnCustomKlineComplete(HttpResult *reply, const rapidjson::Value &body);
  void OnMoreKlineComplete(HttpResult *reply, const rapidjson::Value &body);
  void OnMoreCustomKlineComplete(HttpResult *reply, const rapidjson::Value &body);
  void OnTimeShareComplete(HttpResult *reply, const rapidjson::Value &body);
  void OnTimeShareFailed(HttpResult *reply, const rapidjson::Value &body);
  // A failed day of a time-sharing window whose day had failed already.
  bool IsTimeShareRetry(const HttpResult *reply) const;
  // ---- watch list (MainDlg_Favourites.cpp). "Logged in" means a session
  // token is set: the server's list is used then, the local table
  // OPTIONAL otherwise. Messages show with the product title and the
  // warning icon.
  // While rdo_custom is checked: the quote board shows the local table's
  // contracts, in the table's order, a main-contract entry named after its
  // commodity followed by "主". A row is found by the contract code it
  // stores within its commodity, else by the code's last four characters;
  // a row found neither way is deleted from the table.
  void LoadFavourites();
  // Asks the server for the account's list: request 17 with the token alone.
  void QueryFavourites();
  // EventAddToChoice / EventDelToChoice of the quote view. Logged in: posts
  // request 18 / 20 and changes nothing here. Otherwise adds the entry to
  // the table ("添加自选成功", or "当前合约已添加，请勿重复添加" for one already
  // there) / removes it ("移除自选成功"; nothing shown when absent), then
  // reloads the board. Another event class does nothing.
  void OnAddFavourite(SOUI::EventArgs *event);
  void OnDelFavourite(SOUI::EventArgs *event);
  // rdo_custom: the board emptied, then request 17 (logged in) or the
  // local table; rdo_international: the checked exchange tabs clicked (the
  // first checked and clicked when none is). Both then show the board, go
  // home and reset the period. False only without a sender window.
  bool OnQuoteListTab(SOUI::EventArgs *event);
  // The exchanges tab is the chosen one whenever the board shows an
  // exchange's contracts: at start and after any exchange tab's command
  // (a click, or a board turning to its contract's exchange).
  void FollowExchangeTabs();
  bool OnExchangeTabShown(SOUI::EventArgs *event);
  // Reply of 17, dropped unless the favourites tab is shown: the table
  // becomes the server's list with the account, the board shows the
  // entries found in the market tree, and the boards' contract is selected
  // there (row 0 when it is not listed) with the list's own selection
  // change fired.
  void OnFavouritesComplete(HttpResult *reply, const rapidjson::Value &body);

  // ---- history and settlement queries (MainDlg_Searches.cpp)
  // tab_search_opt's page change: tab_search_list shows the same page.
  // False for an event of another class.
  bool OnSearchTabChanged(SOUI::EventArgs *event);
  // Each posts its request(s) with the token and the two date pickers'
  // texts as Param1 and Param2: funds 39, fills 40, cash flow 41, the
  // settlement sheet 42, 43, 44, 45 in this order (its header line written
  // first). False when a picker is missing.
  bool OnSearchHistoryFund(SOUI::EventArgs *event);
  bool OnSearchHistoryFills(SOUI::EventArgs *event);
  bool OnSearchSettlement(SOUI::EventArgs *event);
  bool OnSearchCashFlow(SOUI::EventArgs *event);
  // Replies of 39 to 45 (SearchReplyRows.h reads them): each empties its
  // list(s) and fills them from the reply. 39 also shows
  // "所选时间段无有效数据" when its statement is all zeros.
  void OnHistoryFundComplete(HttpResult *reply, const rapidjson::Value &body);
  void OnHistoryFillsComplete(HttpResult *reply, const rapidjson::Value &body);
  void OnCashFlowComplete(HttpResult *reply, const rapidjson::Value &body);
  void OnSettleFundComplete(HttpResult *reply, const rapidjson::Value &body);
  void OnSettleFillsComplete(HttpResult *reply, const rapidjson::Value &body);
  void OnSettleClosesComplete(HttpResult *reply, const rapidjson::Value &body);
  void OnSettleHoldsComplete(HttpResult *reply, const rapidjson::Value &body);

  // ---- page commands (MainDlg_View.cpp), on ActiveQuoteView; always true
  // unless said.
  // btn_fsview: the selected board row on the time-sharing chart, its
  // "%s(%s)" title in txt_contractdesc, the view focused, then
  // EventKPeriodReset fired. False without the board and its adapter, or
  // without a selected row ("请选择一个合约" shown).
  bool OnShowTimeShare(SOUI::EventArgs *event);
  // btn_home: the board shown and the period buttons unchecked.
  bool OnHome(SOUI::EventArgs *event);
  // btn_back: one page back (K-line data list, K-line chart, time-sharing
  // chart, board); nothing on the board or the time-sharing list. Back on
  // the time-sharing chart no period button stays checked.
  bool OnBack(SOUI::EventArgs *event);
  // btn_enlarge / btn_narrow: the K-line chart's bars 20 pixels wider or
  // narrower, while it is shown.
  bool OnEnlarge(SOUI::EventArgs *event);
  bool OnNarrow(SOUI::EventArgs *event);

  // btn_refresh (and the system menu's refresh): on the board, request 8
  // for the checked exchange tab, or with the watch list checked request 17
  // (only with a session token); on a chart, the data of the active view's
  // shown chart again.
  // Only request 8 disables the pressed control: its reply enables it.
  // False without the pressed control or the board.
  bool OnRefresh(SOUI::EventArgs *event);
  // btn_max_jy: the trade pane shown, the charts over their status bar.
  // btn_min_jy: unless streamlined, the trade pane hidden and the charts'
  // status bar shown.
  bool OnTradePaneMax(SOUI::EventArgs *event);
  bool OnTradePaneMin(SOUI::EventArgs *event);
  // EventViewWndTrade of quote_view: the trade button clicked, then the
  // event's contract into the boards. EventViewWndGetData: the contract
  // into the boards; a selected position of another contract loses its
  // selection. A contract the market tree lacks goes nowhere.
  void OnViewTrade(SOUI::EventArgs *event);
  void OnViewSelectChange(SOUI::EventArgs *event);
  // EventLVSelChanged of mclv_hold: ActiveQuoteView shows the position's
  // contract. True.
  bool OnHoldSelChanged(SOUI::EventArgs *event);

  // ---- menus and palettes (MainDlg_Menus.cpp); always true.
  // btn_help: the help menu under the button: about box, drawing palette.
  bool OnHelpMenu(SOUI::EventArgs *event);
  // btn_sys: the system menu under the button (hot keys, currency and
  // password disabled without a session token; the follow switch checked
  // while on): hot keys, currency then fund bars, refresh, password change
  // then restart, and with a trade login the follower-account and
  // follower-orders windows centred and shown, or the follow switch turned
  // over ("当前用户未登录，请登录后重试" without one).
  bool OnSysMenu(SOUI::EventArgs *event);
  // EventCtxMenu of an order list: on a row, "修改" opens the price change
  // of that order.
  bool OnOrderListMenu(SOUI::EventArgs *event);
  // EventLVSelChanged of an order list: nothing.
  bool OnOrderListSelChanged(SOUI::EventArgs *event);
  // btn_draw: the draw-order palette hidden, the drawing palette shown.
  bool OnDrawTools(SOUI::EventArgs *event);
  // btn_draworder: the drawing palette hidden; with a trade login the
  // draw-order palette shown, else "当前用户未登录，请登录后重试".
  bool OnDrawOrder(SOUI::EventArgs *event);
  // btn_page: there is no split-screen menu to show; nothing changes.
  bool OnSplitScreenMenu(SOUI::EventArgs *event);
  // btn_draw_close: hides fmw_drawline when there is one.
  bool OnDrawToolsClose(SOUI::EventArgs *event);

  // EventLButtonDown of the board or a chart of a quote view: that quote
  // view becomes ActiveQuoteView (other senders change nothing). True.
  bool OnChartLButtonDown(SOUI::EventArgs *event);
  // EventScroll of the board: nothing, reported handled.
  bool OnQuotationListEvent(SOUI::EventArgs *event);
  // ---- period commands (MainDlg_ViewPeriods.cpp); they set CurrentKlinePeriod
  // and CurrentPeriodCount (chart/CurrentPeriod.h).
  // The fourteen period buttons: the pressed one checked alone, the period
  // and count of its row set, on ActiveQuoteView too, which shows its
  // K-line data list again when shown, else its K-line chart. The N-day and
  // N-minute buttons ask for N; a cancelled dialog or N 0 changes nothing
  // more. False without the board or its adapter, and for a checked button
  // pressed again (other than the N buttons).
  bool OnKPeriodButton(SOUI::EventArgs *event);
  // EventAnyPeriod of a quote view's chart menu: that view's K-line chart in
  // the period (N asked for periods 9 and 13; cancelled: nothing).
  void OnAnyPeriod(SOUI::EventArgs *event);
  // EventKPeriodReset from any sender, and home: unchecks all fourteen
  // period buttons.
  void OnKPeriodReset();
  // EventKCycle of quote_view: codes 0 to 6 check rdo_kl_1 ... rdo_kl_60,
  // rdo_kl_day; nothing else.
  void OnKCycle(SOUI::EventArgs *event);
  // A hidden period radio: the last checked radio's period on
  // ActiveQuoteView's K-line page. False as the period buttons.
  bool OnKlPeriodRadio(SOUI::EventArgs *event);
  // EventIdxUpdate: the indicator's parameter dialog; confirmed, the
  // sender's K-line window titles its sub panes again.
  void OnIdxUpdate(SOUI::EventArgs *event);

  // One row of the event map. A row with a sender name matches only events
  // fired by a widget of that name; a null sender matches any. Exactly one
  // of the three handlers is set: `command` for events whose arguments the
  // handler does not read, `answer` for handlers that say whether they
  // handled the event (an event they decline goes on to the host's default).
  struct EventRoute {
    DWORD id;
    const wchar_t *sender;
    void (CMainDlg::*command)();
    void (CMainDlg::*handler)(SOUI::EventArgs *);
    bool (CMainDlg::*answer)(SOUI::EventArgs *) = nullptr;
  };

  // One row of the reply dispatcher, for request `id`. Reply handlers
  // receive the reply object, which they never own, and its body as the
  // dispatcher parsed it, once for all of them. For a body that is empty,
  // or that is not a JSON object with an
  // integer "code", the window shows `timeoutText`; a refusal ("code" not 0)
  // shows `refusalPrefix` followed by the reply's "msg" (no message when
  // the prefix is null) and then runs onRefusal; a success shows
  // `successText` when there is one and runs onSuccess; every non-empty body
  // then runs onAnyBody. A row with onEveryReply runs only that, for every
  // reply, without reading the body.
  using ReplyHandler = void (CMainDlg::*)(HttpResult *, const rapidjson::Value &);
  struct ReplyRoute {
    int id;
    const wchar_t *timeoutText = nullptr;
    const wchar_t *refusalPrefix = L"";
    const wchar_t *successText = nullptr;
    ReplyHandler onSuccess = nullptr;
    ReplyHandler onRefusal = nullptr;
    ReplyHandler onAnyBody = nullptr;
    // After the failure's message: nothing came back, the body could not be
    // read (both with a null body value) or the call was refused.
    ReplyHandler onFailure = nullptr;
    void (CMainDlg::*onEveryReply)() = nullptr;
    // Whether a failure repeats one already shown (a request made again
    // after it failed): it is logged, not shown.
    bool (CMainDlg::*repeatsShownFailure)(const HttpResult *reply) const = nullptr;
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
    MESSAGE_HANDLER_EX(WM_LBUTTONDOWN, OnBoardListPress)
    MESSAGE_HANDLER_EX(WM_LBUTTONDBLCLK, OnBoardListPress)
    MESSAGE_HANDLER_EX(WM_RBUTTONDOWN, OnBoardListPress)
    MESSAGE_HANDLER_EX(WM_MBUTTONDOWN, OnBoardListPress)
    MSG_WM_LBUTTONDOWN(OnWindowLButtonDown)
    MSG_WM_SYSKEYDOWN(OnSysKeyDown)
    MESSAGE_HANDLER_EX(WM_KEYDOWN, OnBoardListKey)
    MSG_WM_KEYDOWN(OnWindowKeyDown)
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
  // With Alt held, the keyboard handling takes the key as it takes WM_KEYDOWN.
  void OnSysKeyDown(UINT key, UINT repeatCount, UINT flags);
  // Frees the replies still queued for the window; the host goes on.
  void OnDestroy();

  // Subscribes the rows of ControlBindings() on the layout's widgets.
  void BindControls();

 private:
  const ReplyRoute *FindReplyRoute(int requestId) const;
  void DispatchReply(const ReplyRoute &route, HttpResult *reply);
  // A warning of the main window's commands, the reply dispatcher and the
  // order boards: product title, warning icon.
  void ShowReplyMessage(const wchar_t *text);
  // A failed reply's message; of a refresh's queries only the first failure
  // is shown (the rest are logged), and one for which nothing came back
  // says the service could not be reached. A failure the route calls a
  // repeat is only logged.
  void ShowReplyFailure(const ReplyRoute &route, const HttpResult *reply, bool ofRefresh, bool nothingCameBack,
                        const wchar_t *text);
  // The keyboard's steps (MainDlg_Keyboard.cpp).
  bool LastClickInCharts();
  void OpenIntelKeyboard();
  // Enter in a board's contract edit; false when the key is kept.
  bool LookUpBoardContract(SOUI::SWindow &edit);
  // The keys that the window's own fields take before any other step:
  // the intelligent keyboard's Up, Down, Enter and Esc while the focus is
  // in it, Enter in the lock screen's password. False for other keys.
  bool FieldKey(UINT key);
  // The navigation keys; false when the key is kept.
  bool Navigate(UINT key);
  // Shows the contract of that id in the active quote view and hides the
  // intelligent keyboard; false when the database lacks it.
  bool ChooseContract(int64_t contractId);
  // Request 8: the exchange's contracts came back (or failed).
  void EnableRefreshButton();
  // Request 13: the draw order that fired is gone, accepted or not.
  void RemoveFiredDrawOrder(HttpResult *reply, const rapidjson::Value &body);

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
  void FillOrderList(const wchar_t *listName, const rapidjson::Value &body);
  void QueryStopRulesOfPositions();
  // Posts request 34 for the stop rules of one contract and side. Its
  // failure is reported with the refresh's (`withTheRefresh`, or while a
  // refresh's reply is handled) when the trade lists ask for it, not the
  // trader.
  void QueryStopRules(const SOUI::SStringW &exchangeNo, int commodityType, const SOUI::SStringW &commodityNo,
                      const SOUI::SStringW &contractNo, int side, bool withTheRefresh = false);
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
  // BoardContract for an order: null, after BoardShowsCode's refusal, when
  // the edit no longer shows the loaded contract's code.
  CContract *BoardOrderContract(SOUI::SWindow *contractEdit);
  // True when the board's contract edit shows `loadedCode` (spaces around
  // it aside). Otherwise a typed code was never loaded: the user is told,
  // the edit gets the loaded code back and the answer is false, so that no
  // order goes to a contract other than the one the board names.
  bool BoardShowsCode(SOUI::SWindow &contractEdit, const std::wstring &loadedCode);
  // Puts `code` into the contract edit without offering commodities.
  static void PutBackContractCode(SOUI::SWindow &contractEdit, const std::wstring &code);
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
  // The chart windows of ActiveQuoteView: a press makes the view active
  // (OnChartLButtonDown), a scroll to the first bar asks for older bars.
  void BindQuoteViewCharts();
  void OnFirstKlinePage(HttpResult *reply, const rapidjson::Value &body);
  void OnOlderKlines(HttpResult *reply, const rapidjson::Value &body);

  // Request 8 for the checked exchange tab of ActiveQuoteView, or 17 with
  // the watch list checked and a session token; true only for 8.
  bool PostExchangeRefresh();
  // Pops `menu` up under the pressed button of `event`; the command chosen.
  int TrackButtonMenu(SOUI::SMenuEx &menu, SOUI::EventArgs *event);
  void ShowDrawingPalette();

  // The board row of ActiveQuoteView that the period and page commands act
  // on, read into m_selectedContract.
  enum class SelectedContract { kTaken, kNone, kNoList };
  // kNoList without the view, its board or the board's contracts adapter;
  // kNone (after "请选择一个合约") when no row is selected.
  SelectedContract TakeSelectedContract();

  // Trade login, pushes and fund bars.
  void SubscribeTradeLink();
  void UnsubscribeTradeLink();
  void OpenTradeSession();
  // Empties the session record, the account's settings and its currency
  // rates: what a trade login stored, for a window that shows no account.
  static void ForgetTradeAccount();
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
  // One spin step (direction +1 or -1) of the conditional board's prices.
  void StepTjdPrice(SOUI::EventArgs *event, int direction);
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
  // Fires the command of the first widget of that name, when there is one.
  void ClickButton(const wchar_t *name);

  // Watch list and searches.
  // Posts an add (18), remove (20) or upload (19) of the watch-list entry.
  void PostFavouriteRequest(int requestId, const COptionalRecord &entry);
  // The board's row of the contract shown by the order boards, selected
  // without notification; then the list's selection change is fired.
  void SelectBoardContractInFavourites(SOUI::SMCListView *list, CContractsMcAdapter *board);
  // Fires the command of every checked exchange tab of scr_exchange, or
  // checks the first tab and fires its command when none is checked.
  void ClickExchangeTabs();
  void FillFundStatement(const wchar_t *listName, const rapidjson::Value &body, bool tellWhenEmpty);
  void FillHistoryFills(const wchar_t *listName, const rapidjson::Value &body);
  bool PostSearch(const wchar_t *beginPicker, const wchar_t *endPicker, std::initializer_list<int> requestIds);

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
  CContractInfo m_selectedContract;
  // The queries of the last refresh whose replies are still awaited, and
  // whether one of its failures has been shown.
  std::vector<int> m_refreshAwaited;
  bool m_refreshFailureShown = false;
  // While the success handler of a refresh's reply runs: what it asks for
  // in turn (the positions' stop rules) belongs to the refresh too.
  bool m_handlingRefreshReply = false;
};

// Runs the password-change dialog modally over `owner`; its result (1 when
// the password was changed).
int ShowChangePwdDlg(HWND owner);

// Runs the stop-profit/stop-loss dialog for `position` modally over
// `parent`; its result.
int ShowStopProfitLossDlg(HWND parent, CPLPositionInfo position);
