// Quote cells updated per second on one core: one quote push to a contract
// followed by 69 cells, a board row's 17 (flashing on a change) and a chart
// side panel's 52 (five levels of both sides and the day's figures). Every
// push changes the prices, so each cell builds, colours and writes its text.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "Common/QuoteTCPApi.h"
#include "Norvik/WidgetClasses.h"
#include "Common/MarketModel.h"
#include "controls/QuoteText.h"
#include "soui/SApplication.h"
#include "soui/SHostWnd.h"
#include "soui/controls/BasicControls.h"
#include "support/private_runtime_folder.h"

namespace {

PrivateRuntimeFolder g_runtimeFolder;

// One cell element per attribute set.
std::wstring Cells(const std::wstring &panel, const std::wstring &common, const std::wstring *attributes, int n) {
  // The n cells become siblings in one hbox window named by panel, so the benchmark can find them
  // by walking the children of that window. The attributes array must hold at least n strings;
  // common is repeated on each cell.
  std::wstring xml = L"<window name=\"" + panel + L"\" layout=\"hbox\" pos=\"0,0,-0,-0\">";
  for (int i = 0; i < n; ++i) xml += L"<qtext width=\"20\" height=\"20\" text=\"--\" " + common + L" " + attributes[i] + L"/>";
  return xml + L"</window>";
}

// A qbind number may occur twice in the row: 23 and 24 each appear once plain and once with
// qbindAtPix 2, and each occurrence is a cell of its own with its own text to build.
std::wstring BoardRow() {
  const std::wstring fields[17] = {
      L"qbind=\"9\"",  L"qbind=\"41\"", L"qbind=\"40\"", L"qbind=\"16\"", L"qbind=\"18\"",
      L"qbind=\"22\"", L"qbind=\"23\"", L"qbind=\"24\"", L"qbind=\"23\" qbindAtPix=\"2\"",
      L"qbind=\"24\" qbindAtPix=\"2\"", L"qbind=\"8\"", L"qbind=\"10\"", L"qbind=\"11\"",
      L"qbind=\"6\"",  L"qbind=\"5\"",  L"qbind=\"7\"",  L"qbind=\"4\""};
  return Cells(L"row", L"tksize=\"1\" bflicker=\"1\"", fields, 17);
}

// The array is filled in three runs that must add up to 52: 5 levels x 2 sides x 2 parts give 20
// cells, the plain bindings bring n to 50, and the two with a tick of 0.5 complete it.
std::wstring SidePanel() {
  std::wstring fields[52];
  int n = 0;
  for (int level = 0; level < 5; ++level)
    for (const wchar_t *side : {L"23", L"24"})
      for (const wchar_t *part : {L"1", L"2"})
        fields[n++] = L"qbind=\"" + std::wstring(side) + L"\" qbindAt=\"" + std::to_wstring(level) +
                      L"\" qbindAtPix=\"" + part + L"\" yesterday=\"1\"";
  // Bindings 23 and 24 already have their level cells above, so they are passed over without using
  // a slot. The 30 free slots take 5 to 22 and then 25 to 36.
  for (int qbind = 5; n < 50; ++qbind)
    if (qbind != 23 && qbind != 24) fields[n++] = L"qbind=\"" + std::to_wstring(qbind) + L"\"";
  fields[n++] = L"qbind=\"100\" tick=\"0.5\"";
  fields[n++] = L"qbind=\"101\" tick=\"0.5\"";
  return Cells(L"panel", L"tksize=\"1\"", fields, n);
}

// Nearly all figures derive from last, so two quotes with different last prices differ in most
// fields. For 3512.5 the change is 12.5 and the rate 12.5 / 35, about 0.357 percent of the 3500
// settlement price; the bids run from 3512 down to 3510 and the asks from 3513 up to 3515.
quote::StkDataRq Quote(double last) {
  quote::StkDataRq q;
  q.set_datetimestamp("2021-01-04 09:30:15");
  q.set_qpresettleprice(3500);
  q.set_qlastprice(last);
  q.set_qchangevalue(last - 3500);
  q.set_qchangerate((last - 3500) / 35);
  q.set_qopeningprice(3490);
  q.set_qhighprice(last + 10);
  q.set_qlowprice(last - 20);
  q.set_qtotalqty(120000 + last);
  q.set_qpositionqty(80000);
  q.set_qlastqty(3);
  for (int i = 0; i < 5; ++i) {
    quote::ApplyPrice *bid = q.add_applebuy();
    bid->set_price(last - 0.5 * (i + 1));
    bid->set_volume(10 + i + last);
    quote::ApplyPrice *ask = q.add_applesell();
    ask->set_price(last + 0.5 * (i + 1));
    ask->set_volume(20 + i + last);
  }
  return q;
}

void BM_QuotePushToCells(benchmark::State &state) {
  SOUI::SHostWnd::SetDefaultBackend(SOUI::kHostOffscreen);
  auto app = std::make_unique<SOUI::SApplication>();
  SOUI::RegisterBasicControls(*app);
  RegisterWidgetClasses(*app);
  CQuoteTCPApi session;
  CContractInfo info;
  info.m_contractNo = L"2101";
  CContract contract(info);
  {
    // The host and its cells go at the end of this block, while the contract they are bound to,
    // the session and the application still exist.
    auto host = std::make_unique<SOUI::SHostWnd>();
    host->Create(nullptr, 0, 0, 1600, 60);
    host->ShowWindow(SW_SHOW);
    host->CreateChildren((BoardRow() + SidePanel()).c_str());
    int cells = 0;
    for (SOUI::SWindow *panel = host->GetWindow(SOUI::GSW_FIRSTCHILD); panel;
         panel = panel->GetWindow(SOUI::GSW_NEXTSIBLING))
      for (SOUI::SWindow *w = panel->GetWindow(SOUI::GSW_FIRSTCHILD); w; w = w->GetWindow(SOUI::GSW_NEXTSIBLING))
        if (auto *cell = SOUI::sobj_cast<CQuoteText>(w)) {
          cell->SetQuoteContract(&contract);
          ++cells;
        }
    // 17 cells of the row plus 52 of the panel. No return is needed here, since the timed loop
    // runs no iterations once the state is skipped.
    if (cells != 69) state.SkipWithError("the layout did not make 69 cells");

    // One price lies above the 3500 settlement and one below, so alternating them also flips the
    // sign of the change at each push.
    const quote::StkDataRq pushes[2] = {Quote(3512.5), Quote(3497)};
    int i = 0;
    for (auto _ : state) contract.NotifyQuote(pushes[i++ & 1]);
    // One iteration counts as 69 cell updates, and kIsRate divides the total by the elapsed time.
    state.counters["cells/s"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * cells, benchmark::Counter::kIsRate);
  }
}
BENCHMARK(BM_QuotePushToCells);

}  // namespace
