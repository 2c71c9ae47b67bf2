// Every layout of the catalogue passes the look check (look_check.h): the
// dialogs at their own size, the main window and the included layouts at
// 1366x768 and at 1920x1080. The check itself is tried on planted faults.
#include "Utils/Encoding.h"
#include "catalogue_entries.h"
#include "chart/IdxConfig.h"
#include "look_check.h"
#include "norvik_ui_fixture.h"
#include "soui/SHostDialog.h"
#include "soui/SNotifyCenter.h"
#include "soui/SWindow.h"
#include "soui/controls/SMenuEx.h"
#include "soui/render/color.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

using namespace SOUI;

namespace {

struct ScreenSize {
  int width, height;
};
constexpr ScreenSize kScreens[] = {{1366, 768}, {1920, 1080}};

class LookCheckTest : public NorvikUiFixture {
 protected:
  // What start-up makes before the first window: the charts subscribe to
  // the notify centre and read the indicator parameters as they are built.
  SNotifyCenter m_center;
  CIdxConfig m_indicators;
};

bool IsWindowLayout(SApplication &app, const SStringW &path) {
  pugi::xml_document doc;
  return app.LoadXmlDocment(doc, path) && std::string(doc.document_element().name()) == "SOUI";
}

// Puts a typed text into every empty edit, so that what a user types is
// checked as well as the layout's own texts.
void TypeIntoEdits(SWindow *w) {
  for (SWindow *c = w->GetWindow(GSW_FIRSTCHILD); c != nullptr; c = c->GetWindow(GSW_NEXTSIBLING)) {
    if ((c->IsClass(L"edit") || c->IsClass(L"comboedit")) && c->GetWindowText().IsEmpty())
      c->SetWindowText(L"输入 8866");
    TypeIntoEdits(c);
  }
}

std::vector<std::string> CheckTyped(SHostWnd &host, const std::string &where) {
  TypeIntoEdits(&host);
  return CheckLook(host, NorvikLookRules(where));
}

void Report(const std::string &where, const std::vector<std::string> &faults, std::vector<std::string> &all) {
  for (const std::string &f : faults) all.push_back(where + ": " + f);
}

TEST_F(LookCheckTest, EveryLayoutReadsAtBothScreenSizes) {
  std::vector<std::string> faults;
  int checked = 0;
  for (const CatalogueEntry &entry : CatalogueEntries("LAYOUT")) {
    if (!entry.present) continue;
    const SStringW path(Utf8ToWide("LAYOUT:" + entry.name));
    ++checked;
    if (IsWindowLayout(*m_app, path)) {
      SHostWnd host(path);
      ASSERT_NE(host.Create(nullptr), nullptr) << entry.name;
      if (entry.name != "XML_MAINWND") {
        // The draw-order palette's second row lies below its simplified
        // height on purpose; it is checked as the advanced layout shows it.
        if (entry.name == "XML_DRAWORDERWND") {
          const CRect rc = host.GetWindowRect();
          host.MoveWindow(rc.left, rc.top, rc.Width(), rc.Height() + 100);
        }
        Report(entry.name, CheckTyped(host, entry.name), faults);
      } else {
        for (const ScreenSize &s : kScreens) {
          host.MoveWindow(0, 0, s.width, s.height);
          const std::string where = entry.name + "@" + std::to_string(s.width);
          Report(where, CheckTyped(host, where), faults);
        }
      }
      host.DestroyWindow();
      continue;
    }
    for (const ScreenSize &s : kScreens) {
      SHostWnd host;
      ASSERT_NE(host.Create(nullptr, 0, 0, s.width, s.height), nullptr);
      // On the ground of the window that includes it.
      host.CreateChildren(
          (L"<window pos=\"0,0,-0,-0\" colorBkgnd=\"@color/ground\"><include src=\"" + path + L"\"/></window>").c_str());
      const std::string where = entry.name + "@" + std::to_string(s.width);
      Report(where, CheckTyped(host, where), faults);
      host.DestroyWindow();
    }
  }
  EXPECT_GE(checked, 50);
  std::string list;
  for (const std::string &f : faults) list += f + "\n";
  EXPECT_TRUE(faults.empty()) << faults.size() << " faults:\n" << list;
}

// Every menu of the catalogue as it pops up, and each of its sub-menus,
// opened by a press on its parent item, passes the look check.
TEST_F(LookCheckTest, EveryMenuReadsAsItPopsUp) {
  SHostWnd owner;
  ASSERT_NE(owner.Create(nullptr, 100, 100, 600, 400), nullptr);
  owner.ShowWindow(SW_SHOW);
  std::vector<std::string> faults;
  int popups = 0;
  for (const CatalogueEntry &entry : CatalogueEntries("SMENUEX")) {
    if (!entry.present) continue;
    const SStringW path(Utf8ToWide("SMENUEX:" + entry.name));
    SMenu classic;
    SMenuEx extended;
    SMenuEx *menu = extended.LoadMenu(path) ? &extended : classic.LoadMenu(path) ? &classic : nullptr;
    ASSERT_NE(menu, nullptr) << entry.name;
    std::vector<SHostDialog *> open;  // the pop-ups shown, the newest last
    SHostDialog::SetModalHook([&](SHostDialog *popup) {
      ++popups;
      popup->UpdateWindow();
      const std::string where = entry.name + "#" + std::to_string(open.size());
      Report(where, CheckLook(*popup, NorvikLookRules(where)), faults);
      open.push_back(popup);
      // Opens the sub-menu of the first item that has one, once; then
      // closes every pop-up.
      SWindow *parent = nullptr;
      if (open.size() == 1)
        for (SWindow *item = popup->FindChildByName(L"menu_frame")->GetWindow(GSW_FIRSTCHILD); item != nullptr;
             item = item->GetWindow(GSW_NEXTSIBLING))
          if (auto *withSub = sobj_cast<SMenuExItem>(item); withSub != nullptr && withSub->GetSubMenu() != nullptr) {
            parent = item;
            break;
          }
      if (parent != nullptr) {
        const CPoint c = parent->GetWindowRect().CenterPoint();
        popup->PostMessage(WM_MOUSEMOVE, 0, MAKELPARAM(c.x, c.y));
        popup->PostMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(c.x, c.y));
        popup->PostMessage(WM_LBUTTONUP, 0, MAKELPARAM(c.x, c.y));
        return;
      }
      // Esc to each, the newest first: a pop-up under a sub-menu takes keys
      // only once the sub-menu is gone.
      for (auto p = open.rbegin(); p != open.rend(); ++p) (*p)->PostMessage(WM_KEYDOWN, VK_ESCAPE, 1);
    });
    menu->TrackPopupMenu(TPM_RETURNCMD, 150, 150, owner.GetHwnd());
    SHostDialog::SetModalHook(nullptr);
  }
  owner.DestroyWindow();
  EXPECT_GE(popups, 16);
  std::string list;
  for (const std::string &f : faults) list += f + "\n";
  EXPECT_TRUE(faults.empty()) << faults.size() << " faults:\n" << list;
}

bool Mentions(const std::vector<std::string> &faults, const std::string &what) {
  return std::any_of(faults.begin(), faults.end(), [&](const std::string &f) { return f.find(what) != std::string::npos; });
}

// Each kind of fault, planted in a small window of its own, is reported
// with the window's name; the same window without the faults passes.
TEST_F(LookCheckTest, ReportsEachPlantedFault) {
  struct Case {
    const wchar_t *markup;
    const char *expected;
  };
  const Case kCases[] = {
      {L"<text name=\"same\" pos=\"10,10,100,40\" colorBkgnd=\"#0A0C14\" colorText=\"#0A0C14\">价格</text>",
       "same \"价格\": contrast #0A0C14 on #0A0C14"},
      {L"<text name=\"dim\" pos=\"10,10,100,40\" colorBkgnd=\"#0A0C14\" colorText=\"#25457C\">价格</text>",
       "dim \"价格\": contrast"},
      {L"<text name=\"long\" pos=\"10,10,50,40\" colorBkgnd=\"#0A0C14\" colorText=\"#FFFFFF\">中国金融期货交易所</text>",
       "long \"中国金融期货交易所\": text"},
      {L"<text name=\"low\" pos=\"10,10,100,18\" colorBkgnd=\"#0A0C14\" colorText=\"#FFFFFF\">价格</text>",
       "low \"价格\": text"},
      {L"<button name=\"one\" pos=\"10,10,100,40\"/><button name=\"two\" pos=\"50,20,150,50\"/>",
       "one and two overlap"},
      {L"<text name=\"island\" pos=\"10,10,100,40\" colorBkgnd=\"#FFFFFF\" colorText=\"#181818\">价格</text>",
       "island \"价格\": light ground #FFFFFF"},
      {L"<window pos=\"10,10,100,100\"><text name=\"below\" pos=\"0,80,@50,@30\" colorText=\"#FFFFFF\">买入</text></window>",
       "below: (10,90)-(60,120) reaches outside (10,10)-(100,100)"},
      {L"<window pos=\"10,10,100,60\"><button name=\"gone\" pos=\"0,70,@50,@20\"/></window>",
       "gone: (10,80)-(60,100) reaches outside (10,10)-(100,60)"},
      {L"<button name=\"past\" pos=\"150,150,250,250\"/>", "past: (150,150)-(250,250) reaches outside"},
  };
  for (const Case &c : kCases) {
    SCOPED_TRACE(c.expected);
    SHostWnd host;
    ASSERT_NE(host.Create(nullptr, 0, 0, 200, 200), nullptr);
    host.CreateChildren((SStringW(L"<window pos=\"0,0,-0,-0\" colorBkgnd=\"#0A0C14\">") + c.markup + L"</window>").c_str());
    const std::vector<std::string> faults = CheckLook(host);
    EXPECT_TRUE(Mentions(faults, c.expected)) << ::testing::PrintToString(faults);
    host.DestroyWindow();
  }
  SHostWnd sound;
  ASSERT_NE(sound.Create(nullptr, 0, 0, 200, 200), nullptr);
  sound.CreateChildren(
      L"<window pos=\"0,0,-0,-0\" colorBkgnd=\"#0A0C14\"><text name=\"ok\" pos=\"10,10,150,40\" colorText=\"#FFFFFF\">"
      L"中国金融期货</text><button name=\"b\" pos=\"10,50,100,80\"/></window>");
  EXPECT_EQ(CheckLook(sound), std::vector<std::string>{});
  sound.DestroyWindow();
}

// The first shown window below `w` with a text of its own.
SWindow *FirstText(SWindow *w) {
  for (SWindow *c = w->GetWindow(GSW_FIRSTCHILD); c != nullptr; c = c->GetWindow(GSW_NEXTSIBLING)) {
    if (!c->IsVisible(FALSE)) continue;
    if (!c->GetWindowText().IsEmpty()) return c;
    if (SWindow *found = FirstText(c)) return found;
  }
  return nullptr;
}

// In a real dialog, a text given the colour painted behind it fails.
TEST_F(LookCheckTest, ATextInItsBackgroundsColourFailsInARealLayout) {
  SHostWnd host(L"LAYOUT:XML_ABOUTWND");
  ASSERT_NE(host.Create(nullptr), nullptr);
  host.UpdateWindow();
  SWindow *text = FirstText(&host);
  ASSERT_NE(text, nullptr);
  const CRect rc = text->GetClientRect();
  text->SetTextColor(host.GetRenderTarget()->GetPixel(rc.left, rc.top) | 0xFF000000);
  const std::vector<std::string> faults = CheckLook(host);
  EXPECT_TRUE(Mentions(faults, "\"" + WideToUtf8(text->GetWindowText().c_str()) + "\": contrast"))
      << ::testing::PrintToString(faults);
  host.DestroyWindow();
}

}  // namespace
