// Paint time of one full page of a multi-column list view (an order book
// like table: 1000 rows of six text cells, 20 px rows filling a 1366x768
// host), and of scrolling one page down and painting it.
#include "soui/SApplication.h"
#include "soui/SHostWnd.h"
#include "soui/controls/ListControlsReg.h"
#include "soui/controls/SListView.h"

#include <benchmark/benchmark.h>

#include <memory>

using namespace SOUI;

namespace {

// Below the 24 px header 744 px remain, which is 37 rows of 20 px and part of another. The names
// col0 to col5 are what QuoteRows looks up, so template and adapter must change together.
const wchar_t kLayout[] = LR"(<SOUI title="bench" size="1366,768" colorBkgnd="#101010">
  <mclistview name="mclv" pos="0,0,-0,-0" headerHeight="24" colorText="#E0E0E0">
    <header><items>
      <item width="160">合约</item><item width="120">最新价</item><item width="120">涨跌</item>
      <item width="120">买价</item><item width="120">卖价</item><item width="160">成交量</item>
    </items></header>
    <template itemHeight="20" colorSelected="#303060">
      <window name="col0" colorText="#FFFF00"/><window name="col1"/><window name="col2" colorText="#FF4040"/>
      <window name="col3"/><window name="col4"/><window name="col5"/>
    </template>
  </mclistview>
</SOUI>)";

class BenchHost : public SHostWnd {
 public:
  BenchHost() { m_strLayoutXml = kLayout; }
};

class QuoteRows : public SMcAdapterBase {
 public:
  int getCount() override { return 1000; }
  void getView(int position, SWindow *pItem, pugi::xml_node xmlTemplate) override {
    // Builds the cells from the template only for a row window that has none; a window handed in
    // again keeps its children and just gets new texts.
    if (pItem->GetChildrenCount() == 0) pItem->InitFromXml(xmlTemplate);
    SStringW text;
    // The code repeats every 100 rows: positions 5 and 105 both show IF2405.
    text.Format(L"IF24%02d", position % 100);
    pItem->FindChildByName(L"col0")->SetWindowText(text);
    for (int c = 1; c < 6; ++c) {
      // Prices differ by row and column: position 10, column 1 gives 3500 + 2 + 1 = 3503.0.
      text.Format(L"%.1f", 3500.0 + position * 0.2 + c);
      pItem->FindChildByName(GetColumnName(c))->SetWindowText(text);
    }
  }
};

// The order of the set-up matters: the backend is chosen before a host exists, and the list
// controls are registered before Create needs them for the layout. The closing UpdateWindow keeps
// the first paint out of the measurement.
struct Scene {
  Scene() {
    SHostWnd::SetDefaultBackend(kHostOffscreen);
    app = std::make_unique<SApplication>();
    RegisterListControls(*app);
    host = std::make_unique<BenchHost>();
    host->Create(nullptr);
    host->ShowWindow(SW_SHOW);
    list = host->FindChildByName2<SMCListView>(L"mclv");
    auto *rows = new QuoteRows();
    list->SetAdapter(rows);
    // Gives up the reference held since new, once the list has been handed the adapter.
    rows->Release();
    host->UpdateWindow();
  }
  ~Scene() { host->DestroyWindow(); }
  // Declared before host so that it is destroyed after it: members go in reverse order.
  std::unique_ptr<SApplication> app;
  std::unique_ptr<BenchHost> host;
  SMCListView *list = nullptr;
};

void BM_McListViewFullPagePaint(benchmark::State &state) {
  Scene scene;
  for (auto _ : state) {
    // Marks the list as needing paint; without it UpdateWindow would have nothing new to draw
    // after the first round.
    scene.list->Invalidate();
    scene.host->UpdateWindow();
  }
}
BENCHMARK(BM_McListViewFullPagePaint)->Unit(benchmark::kMillisecond);

void BM_McListViewPageDownAndPaint(benchmark::State &state) {
  Scene scene;
  for (auto _ : state) {
    // When a page down reports no movement the list jumps back to the top, so the iterations keep
    // scrolling however many are run.
    if (!scene.list->OnScroll(TRUE, SB_PAGEDOWN, 0)) scene.list->OnScroll(TRUE, SB_TOP, 0);
    scene.host->UpdateWindow();
  }
}
BENCHMARK(BM_McListViewPageDownAndPaint)->Unit(benchmark::kMillisecond);

}  // namespace
