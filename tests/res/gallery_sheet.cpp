/*
 * Paints an application's loaded look onto one picture, running the same drawing code twice.
 * PaintGallery first runs Paint on a Flow without a target, which only moves the layout position,
 * then creates a target of the height reached and runs Paint again to draw. The section functions
 * read the loaded XML, look up skins, colours and fonts through the application, and hand Flow a
 * cell size with a painting callback. Both passes must reserve the same cells, so a cell's size
 * may depend on the resources but not on the target.
 */
#include "gallery_sheet.h"

#include "Utils/Encoding.h"
#include "soui/SResProvider.h"

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

using namespace SOUI;

namespace {

constexpr int kSheetWidth = 1440;
constexpr int kPad = 16;
const COLORREF kGround = RGBA(0x12, 0x15, 0x1B, 0xFF);
const COLORREF kLabel = RGBA(0x8A, 0x93, 0xA3, 0xFF);
const COLORREF kHeading = RGBA(0x00, 0xC8, 0xE6, 0xFF);

// pugixml hands out names and values as UTF-8 here, while the kit's lookups take wide strings.
SStringW Wide(const std::string &utf8) { return SStringW(Utf8ToWide(utf8)); }

// Lays cells out left to right in rows; paints only when it has a target,
// so a first pass measures the sheet.
class Flow {
 public:
  Flow(SApplication &app, IRenderTarget *rt) : m_app(app), m_rt(rt) {}

  // Counts the open row too, so the height is right whether or not NewRow was called last.
  int Bottom() const { return m_y + m_rowHeight; }

  // Ends the open row first, then keeps 30 pixels for the title. At the top of an empty sheet the
  // title sits at y = 16 and the cells below it start at y = 46.
  void Heading(const wchar_t *text) {
    NewRow();
    m_y += m_rowHeight > 0 ? 12 : 0;
    Text(kPad, m_y, text, L"size:18,bold:1", kHeading, kSheetWidth - 2 * kPad, 24);
    m_y += 30;
    m_x = kPad;
    m_rowHeight = 0;
  }

  // Reserves a cell of w x h (wrapping when the row is full) and paints it.
  void Cell(int w, int h, const std::function<void(IRenderTarget *, int x, int y)> &paint) {
    // A cell may reach x = 1424. Cells 160 wide advance by 176, so the eighth starts at 1248 and
    // fits, while the ninth would start at 1424 and wraps. A cell wider than the sheet stays at
    // the left margin, as a new row would give it no more room.
    if (m_x + w > kSheetWidth - kPad && m_x > kPad) NewRow();
    // The callback runs before Cell returns and isn't kept, which is why callers can capture their
    // locals by reference.
    if (m_rt) paint(m_rt, m_x, m_y);
    m_x += w + kPad;
    m_rowHeight = std::max(m_rowHeight, h);
  }

  // Without a cell in the row nothing is added, so repeated calls leave no extra gaps. A row 60
  // high moves the next one down by 76.
  void NewRow() {
    m_y += m_rowHeight + (m_rowHeight > 0 ? kPad : 0);
    m_x = kPad;
    m_rowHeight = 0;
  }

  void Text(int x, int y, const SStringW &text, const wchar_t *font, COLORREF color, int w = 600, int h = 24) {
    if (!m_rt) return;
    IFont *f = m_app.GetUiDef().GetFont(font, 100);
    RefPtr<IRenderObj> old;
    // The previous font is kept in `old` and put back after drawing. If the named font isn't
    // found, the text is drawn in the font already selected.
    if (f) m_rt->SelectObject(f, old.Receive());
    m_rt->SetTextColor(color);
    RECT rc{x, y, x + w, y + h};
    m_rt->DrawText(text, text.GetLength(), &rc, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_END_ELLIPSIS);
    if (old) m_rt->SelectObject(old.get());
  }

 private:
  SApplication &m_app;
  IRenderTarget *m_rt;
  // Top left corner of the next cell, and the height of the tallest cell in the open row.
  int m_x = kPad, m_y = kPad, m_rowHeight = 0;
};

// One skin: its name above each of its states side by side.
void SkinCell(Flow &flow, ISkinObj *skin, const SStringW &name, int *drawn) {
  // Null for other skins. A scroll bar is shown as a grid, with its parts as columns and four
  // states as rows; other skins get one row of states.
  auto *bar = sobj_cast<SSkinScrollbar>(skin);
  const SIZE natural = skin->GetSkinSize();
  // A skin that reports no states is still drawn once, in state 0.
  const int states = std::max(1, skin->GetStates());
  // Drawn skins and frames are shown stretched, as windows show them.
  int w = natural.cx > 0 ? natural.cx : 56, h = natural.cy > 0 ? natural.cy : 24;
  if (sobj_cast<SSkinImgFrame>(skin) != nullptr) {
    w = std::max(w, 64);
    h = std::max(h, 32);
  }
  // The caps come last and act on each side separately, so a skin of 400 x 300 is drawn at 160 x
  // 120 without keeping its proportions.
  w = std::min(w, 160);
  h = std::min(h, 120);
  const int columns = bar ? SSkinScrollbar::kParts : states;
  const int rows = bar ? 4 : 1;
  // Each state takes its width plus a gap of 4, and the name takes 20 above. Four states of 56 x
  // 24 give a cell of 240 x 48; the minimum of 150 leaves room for the name.
  const int cellW = std::max(columns * (w + 4), 150), cellH = 20 + rows * (h + 4);
  flow.Cell(cellW, cellH, [&](IRenderTarget *rt, int x, int y) {
    flow.Text(x, y, name, L"size:12", kLabel, cellW, 18);
    for (int r = 0; r < rows; ++r) {
      for (int c = 0; c < columns; ++c) {
        const RECT rc{x + c * (w + 4), y + 20 + r * (h + 4), x + c * (w + 4) + w, y + 20 + r * (h + 4) + h};
        if (bar) bar->DrawPart(rt, &rc, c, r);
        else skin->DrawByState(rt, &rc, c);
      }
    }
  });
  // Counted outside the callback, so the measuring pass counts as well; PaintGallery gives each
  // pass its own counters.
  ++*drawn;
}

void SkinTable(Flow &flow, SApplication &app, const wchar_t *path, int *drawn) {
  pugi::xml_document doc;
  if (!app.LoadXmlDocment(doc, path)) return;
  for (pugi::xml_node entry : doc.document_element().children()) {
    if (entry.type() != pugi::node_element) continue;
    const SStringW name = Wide(entry.attribute("name").as_string());
    // A name without a skin takes no cell and isn't counted, so a shortfall in the count shows
    // that an entry didn't resolve.
    if (ISkinObj *skin = app.GetUiDef().GetSkin(name)) SkinCell(flow, skin, name, drawn);
  }
}

// Each named colour of the palette: a swatch with its name and value, and
// the palette's body text on it.
void Palette(Flow &flow, SApplication &app, int *drawn) {
  pugi::xml_document doc;
  if (!app.LoadXmlDocment(doc, L"values:color")) return;
  COLORREF body = RGBA(0xC8, 0xCD, 0xD5, 0xFF);
  app.GetUiDef().ParseColorValue(L"@color/text", &body);
  for (pugi::xml_node entry : doc.document_element().children()) {
    if (entry.type() != pugi::node_element) continue;
    const SStringW name = Wide(entry.name()), value = Wide(entry.attribute("value").as_string());
    COLORREF colour = 0;
    if (!app.GetUiDef().ParseColorValue(value, &colour)) continue;
    // The weights add up to 10, so the limit is scaled by 10 to stay in integers. Pure green gives
    // 1530, above 1280, and gets dark text; pure red gives 765 and gets the body colour.
    const bool light = GetRValue(colour) * 3 + GetGValue(colour) * 6 + GetBValue(colour) > 0x80 * 10;
    flow.Cell(160, 60, [&](IRenderTarget *rt, int x, int y) {
      flow.Text(x, y, name + L" " + value, L"size:12", kLabel, 160, 18);
      const RECT swatch{x, y + 20, x + 160, y + 56};
      rt->FillSolidRect(&swatch, colour);
      flow.Text(x + 8, y + 20, L"澜岳 3865.0", L"size:14", light ? RGBA(0x0A, 0x0C, 0x14, 0xFF) : body, 144, 36);
    });
    ++*drawn;
  }
}

// A sample of each style class: its font and colour on its own ground or
// the dark one (on a light chip when the class writes dark text on no ground
// of its own), inside its frame skin.
void StyleClasses(Flow &flow, SApplication &app, int *drawn) {
  pugi::xml_document doc;
  if (!app.LoadXmlDocment(doc, L"UIDEF:XML_INIT")) return;
  for (pugi::xml_node cls : doc.document_element().child("style").children("class")) {
    const SStringW name = Wide(cls.attribute("name").as_string());
    COLORREF text = RGBA(0xC9, 0xCE, 0xD8, 0xFF);
    app.GetUiDef().ParseColorValue(Wide(cls.attribute("colorText").as_string("#C9CED8")), &text);
    const SStringW font = Wide(cls.attribute("font").as_string(""));
    ISkinObj *frame = app.GetUiDef().GetSkin(Wide(cls.attribute("ncSkin").as_string("")));
    // CR_INVALID stands for "no ground of its own" and is replaced only when the class has a
    // colorBkgnd that parses.
    COLORREF ground = CR_INVALID;
    if (cls.attribute("colorBkgnd")) app.GetUiDef().ParseColorValue(Wide(cls.attribute("colorBkgnd").as_string()), &ground);
    // Same weights as in Palette, with a limit of 960. A text colour of (0x20, 0x24, 0x2C) gives
    // 356 and needs the light chip; the default text colour gives 2055 and doesn't.
    const bool dark = ground == CR_INVALID && GetRValue(text) * 3 + GetGValue(text) * 6 + GetBValue(text) < 0x60 * 10;
    flow.Cell(220, 56, [&](IRenderTarget *rt, int x, int y) {
      flow.Text(x, y, name, L"size:12", kLabel, 220, 18);
      const RECT box{x, y + 20, x + 220, y + 52};
      if (frame) frame->DrawByState(rt, &box, 0);
      // Filled after the frame and inset by 2 on each side, so that the frame's edge stays visible
      // around the ground.
      const RECT chip{box.left + 2, box.top + 2, box.right - 2, box.bottom - 2};
      if (dark) rt->FillSolidRect(&chip, RGBA(0xD6, 0xD6, 0xD6, 0xFF));
      else if (ground != CR_INVALID) rt->FillSolidRect(&chip, ground);
      flow.Text(x + 6, y + 20, L"澜岳 3865.0 +12.5", font.IsEmpty() ? L"size:14" : font.c_str(), text, 210, 32);
    });
    ++*drawn;
  }
}

// A menu as it pops up: its item ground, texts, check boxes, arrows and
// separators, the first item under the pointer.
void Menu(Flow &flow, SApplication &app, const SStringW &path, int *drawn) {
  pugi::xml_document doc;
  if (!app.LoadXmlDocment(doc, path)) return;
  pugi::xml_node root = doc.document_element();
  // Two markups are read: a root named "menu" holds "item" elements, other roots hold "menuItem"
  // elements.
  const bool classic = std::string(root.name()) == "menu";
  const char *itemTag = classic ? "item" : "menuItem";
  SUiDef &def = app.GetUiDef();
  ISkinObj *ground = def.GetSkin(Wide(root.attribute("itemSkin").as_string("_skin.sys.menu.skin")));
  ISkinObj *arrow = def.GetSkin(Wide(root.attribute("arrowSkin").as_string("_skin.sys.menu.arrow")));
  ISkinObj *check = def.GetSkin(L"_skin.sys.checkbox");
  ISkinObj *border = def.GetSkin(L"_skin.sys.menu.border");
  const SStringW font = Wide(root.attribute("font").as_string("size:14"));
  const int width = std::max(root.attribute("minWidth").as_int(120), 150);
  const int defaultHeight = root.attribute("itemHeight").as_int(26);
  // The height must be known before the cell is reserved, so the children are walked once here and
  // again when painting. Three items of 26 and one separator give 2 + 78 + 7 + 2 = 89.
  int height = 2;
  for (pugi::xml_node item : root.children())
    height += std::string(item.name()) == "sep" ? 7 : item.attribute("height").as_int(defaultHeight);
  height += 2;
  flow.Cell(width, 20 + height, [&](IRenderTarget *rt, int x, int y) {
    flow.Text(x, y, path, L"size:12", kLabel, width, 18);
    const RECT box{x, y + 20, x + width, y + 20 + height};
    if (border) border->DrawByState(rt, &box, 0);
    int top = box.top + 2, index = 0;
    for (pugi::xml_node item : root.children()) {
      if (std::string(item.name()) == "sep") {
        const RECT line{box.left + 6, top + 3, box.right - 6, top + 4};
        rt->FillSolidRect(&line, RGBA(0xD0, 0xD3, 0xD9, 0xFF));
        top += 7;
        continue;
      }
      if (std::string(item.name()) != itemTag) continue;
      const int h = item.attribute("height").as_int(defaultHeight);
      const RECT rc{box.left + 1, top, box.right - 1, top + h};
      // `index` counts items and not separators, so the highlight falls on the first real item
      // even if a separator comes before it.
      if (ground) ground->DrawByState(rt, &rc, index == 0 ? 1 : 0);
      std::vector<SStringW> texts;
      // The label comes from the text attribute or, failing that, from the element's own content.
      // Any "text" children follow; the first entry is drawn as the label and the second in grey
      // in the right-hand column.
      if (classic || !item.child("text")) texts.push_back(Wide(item.attribute("text").as_string(item.child_value())));
      for (pugi::xml_node t : item.children("text")) texts.push_back(Wide(t.child_value()));
      if (!texts.empty()) flow.Text(rc.left + 28, rc.top, texts[0], font, RGBA(0x20, 0x24, 0x2C, 0xFF), width - 36, h);
      if (texts.size() > 1) flow.Text(rc.right - 64, rc.top, texts[1], font, RGBA(0x80, 0x80, 0x80, 0xFF), 60, h);
      if (item.child("check") && check) {
        const RECT cb{rc.left + 7, rc.top + (h - 16) / 2, rc.left + 23, rc.top + (h - 16) / 2 + 16};
        check->DrawByState(rt, &cb, 4);
      }
      // An item that contains items of its own opens a submenu, so it gets the arrow, 12 pixels
      // square and centred: 7 pixels down in an item 26 high.
      if (item.child(itemTag) && arrow) {
        const RECT ar{rc.right - 16, rc.top + (h - 12) / 2, rc.right - 4, rc.top + (h - 12) / 2 + 12};
        arrow->DrawByState(rt, &ar, index == 0 ? 1 : 0);
      }
      top += h;
      ++index;
    }
  });
  ++*drawn;
}

void Icons(Flow &flow, SApplication &app) {
  for (const wchar_t *name : {L"ICON_LOGO", L"ICON_LOGO_1", L"115"}) {
    std::vector<char> bytes;
    RefPtr<IBitmap> bitmap;
    // The steps depend on each other from left to right, and an icon that fails one is left out.
    // Decoding happens in the measuring pass too, because the bitmap's height sets the cell's.
    if (!app.GetRawBuffer(L"ICON", name, &bytes) || !app.GetRenderFactory()->CreateBitmap(bitmap.Receive()) ||
        !bitmap->LoadFromMemory(bytes.data(), bytes.size()))
      continue;
    flow.Cell(100, 20 + bitmap->Height(), [&](IRenderTarget *rt, int x, int y) {
      flow.Text(x, y, SStringW(L"ICON:") + name, L"size:12", kLabel, 100, 18);
      const RECT rc{x, y + 20, x + bitmap->Width(), y + 20 + bitmap->Height()};
      rt->DrawBitmap(&rc, bitmap.get(), 0, 0);
    });
  }
}

// Sets the order of the sections for both passes. The two skin tables add to one counter, so
// skinsDrawn is their sum.
void Paint(Flow &flow, SApplication &app, GallerySheet *sheet) {
  flow.Heading(L"Skins (values:skin), each state from left to right: normal, hover, pushed, disabled");
  SkinTable(flow, app, L"values:skin", &sheet->skinsDrawn);
  flow.Heading(L"The kit's system skins (SYS_XML_SKIN)");
  SkinTable(flow, app, L"XML:SYS_XML_SKIN", &sheet->skinsDrawn);
  flow.Heading(L"The palette (values:color), which every window takes its colours from");
  Palette(flow, app, &sheet->coloursDrawn);
  flow.Heading(L"Style classes (UIDEF:XML_INIT)");
  StyleClasses(flow, app, &sheet->classesDrawn);
  flow.Heading(L"Menus (SMENUEX), the first item under the pointer");
  for (const wchar_t *menu : {L"menu_sys", L"menu_help", L"menu_lv", L"menu_fslv", L"menu_kllv", L"menu_chart",
                              L"menu_pos", L"menu_pl", L"menu_klindex", L"menu_volindex", L"menu_newsplit_set",
                              L"menu_order", L"menu_line", L"menu_fund", L"menu_splitscreen", L"menu_tray"})
    Menu(flow, app, SStringW(L"SMENUEX:") + menu, &sheet->menusDrawn);
  flow.Heading(L"Icons");
  Icons(flow, app);
  flow.NewRow();
}

}  // namespace

GallerySheet PaintGallery(SApplication &app) {
  // These counts are dropped, as the first pass draws nothing; the returned sheet starts again
  // from zero.
  GallerySheet measured;
  Flow measure(app, nullptr);
  Paint(measure, app, &measured);

  GallerySheet sheet;
  // On failure the sheet goes back with its counters at zero, so a caller has to check the target
  // before using it.
  if (!app.GetRenderFactory()->CreateRenderTarget(kSheetWidth, measure.Bottom() + kPad, sheet.target.Receive()))
    return sheet;
  const RECT all{0, 0, kSheetWidth, measure.Bottom() + kPad};
  sheet.target->FillSolidRect(&all, kGround);
  // Flow only borrows the target; `sheet` owns it and outlives the painting.
  Flow flow(app, sheet.target.get());
  Paint(flow, app, &sheet);
  return sheet;
}
