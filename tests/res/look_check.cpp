#include "look_check.h"

#include "Utils/Encoding.h"
#include "soui/SApplication.h"
#include "soui/render/color.h"
#include "support/forwarding_render_target.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cwctype>
#include <unordered_map>

using namespace SOUI;

namespace {

// A text as it was drawn: where its lines went, the part of the target it
// could show in, its colour, its size and what lay behind it.
struct DrawnText {
  std::wstring text;
  CRect drawn;    // the lines' box as placed in the text's rectangle
  CRect visible;  // the text's rectangle less what the clip cut away
  COLORREF color;
  COLORREF behind;
  int pixelSize;
  bool ellipsised;
};

double Luminance(COLORREF c) {
  auto channel = [](BYTE v) {
    const double s = v / 255.0;
    return s <= 0.03928 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
  };
  return 0.2126 * channel(GetRValue(c)) + 0.7152 * channel(GetGValue(c)) + 0.0722 * channel(GetBValue(c));
}

// `color` laid over `under` with its own alpha.
COLORREF Over(COLORREF color, COLORREF under) {
  const int a = GetAValue(color);
  auto mix = [a](int top, int bottom) { return (top * a + bottom * (255 - a)) / 255; };
  return RGB(mix(GetRValue(color), GetRValue(under)), mix(GetGValue(color), GetGValue(under)),
             mix(GetBValue(color), GetBValue(under)));
}

// Paints through a real target and notes every text with the colour that
// most of its box showed just before the text went on it.
class TextRecorder : public ForwardingRenderTarget {
 public:
  using ForwardingRenderTarget::ForwardingRenderTarget;

  std::vector<DrawnText> texts;

  bool TextOut(int x, int y, const wchar_t *text, int len = -1) override {
    SIZE sz{0, 0};
    inner()->MeasureText(text, len, &sz);
    const CRect at(x, y, x + sz.cx, y + sz.cy);
    CRect clip;
    inner()->GetClipBox(&clip);
    Note(text, len, at, at & clip, false);
    return inner()->TextOut(x, y, text, len);
  }
  int DrawText(const wchar_t *text, int len, RECT *rc, UINT format) override {
    if ((format & DT_CALCRECT) == 0) NoteDrawText(text, len, *rc, format);
    return inner()->DrawText(text, len, rc, format);
  }

 private:
  // Places the lines in `rc` the way the target does.
  void NoteDrawText(const wchar_t *text, int len, const RECT &rc, UINT format) {
    const CRect box(rc);
    const bool singleLine = format & DT_SINGLELINE;
    const bool ellipsis = format & DT_END_ELLIPSIS;
    const bool fixedWidth = ellipsis || ((format & DT_WORDBREAK) && !singleLine);
    CRect lines = box;
    inner()->DrawText(text, len, &lines, format | DT_CALCRECT);
    int w = lines.Width();
    const int h = lines.Height();
    int x = box.left;
    if (fixedWidth) {
      if (ellipsis) w = std::min(w, box.Width());
    } else if (format & DT_CENTER) {
      x += (box.Width() - w) / 2;
    } else if (format & DT_RIGHT) {
      x += box.Width() - w;
    }
    int y = box.top;
    if (singleLine && (format & DT_VCENTER)) y += (box.Height() - h) / 2;
    else if (singleLine && (format & DT_BOTTOM)) y += box.Height() - h;
    CRect clip;
    inner()->GetClipBox(&clip);
    Note(text, len, CRect(x, y, x + w, y + h), (format & DT_NOCLIP) ? clip : (box & clip), ellipsis);
  }

  // Notes a text placed at `drawn` and showing in `visible`, both in the
  // coordinates the painter used (a list paints its rows from their own
  // origin); it is kept in the host's.
  void Note(const wchar_t *text, int len, CRect drawn, CRect visible, bool ellipsised) {
    std::wstring s = len < 0 ? std::wstring(text) : std::wstring(text, len);
    if (std::all_of(s.begin(), s.end(), [](wchar_t c) { return std::iswspace(c); })) return;
    const CRect sampled = drawn & visible;
    if (sampled.IsRectEmpty()) return;  // scrolled or folded away: nothing shows
    auto *font = static_cast<IFont *>(inner()->GetCurrentObject(OT_FONT));
    const COLORREF behind = MostCommonColour(sampled);
    POINT origin{0, 0};
    inner()->GetViewportOrg(&origin);
    drawn.OffsetRect(origin.x, origin.y);
    visible.OffsetRect(origin.x, origin.y);
    texts.push_back(DrawnText{std::move(s), drawn, visible, Over(inner()->GetTextColor(), behind), behind,
                              font != nullptr ? font->PixelSize() : 0, ellipsised});
  }

  COLORREF MostCommonColour(const CRect &rc) {
    std::unordered_map<COLORREF, int> counts;
    for (int y = rc.top; y < rc.bottom; ++y)
      for (int x = rc.left; x < rc.right; ++x) ++counts[inner()->GetPixel(x, y) & 0x00FFFFFF];
    return std::max_element(counts.begin(), counts.end(),
                            [](const auto &a, const auto &b) { return a.second < b.second; })
        ->first;
  }

};

std::string Hex(COLORREF c) {
  char s[8];
  std::snprintf(s, sizeof s, "#%02X%02X%02X", GetRValue(c), GetGValue(c), GetBValue(c));
  return s;
}

std::string RectText(const CRect &rc) {
  return "(" + std::to_string(rc.left) + "," + std::to_string(rc.top) + ")-(" + std::to_string(rc.right) + "," +
         std::to_string(rc.bottom) + ")";
}

std::string Label(const SWindow *w) {
  const SStringW name = w->GetName();
  return WideToUtf8((name.IsEmpty() ? SStringW(w->GetObjectClass()) : name).c_str());
}

// A plain window without a text: a layer or a frame, which writes nothing
// itself.
bool WritesNothing(const SWindow *w) {
  return SStringW(w->GetObjectClass()) == L"window" && w->GetWindowText().IsEmpty();
}

// The deepest shown window under `pt`, later siblings first. A text seen
// where the deepest is a window that writes nothing lies under it (an
// overlay over the whole host, as the intelligent keyboard's layer): the
// earlier siblings are looked at.
const SWindow *WindowAt(const SWindow *root, const CPoint &pt) {
  for (SWindow *c = root->GetWindow(GSW_LASTCHILD); c != nullptr; c = c->GetWindow(GSW_PREVSIBLING))
    if (c->IsVisible(FALSE) && c->GetWindowRect().PtInRect(pt)) {
      const SWindow *found = WindowAt(c, pt);
      if (found != c || !WritesNothing(c)) return found;
    }
  return root;
}

// The palette's grounds are dark; a ground lighter than this is a light
// island (the cyan of a pressed button, 0.27, still counts as dark).
constexpr double kLightestGround = 0.3;

bool Listed(COLORREF colour, const std::vector<COLORREF> &list) {
  return std::find(list.begin(), list.end(), colour & 0x00FFFFFF) != list.end();
}

// Whether `w` or a window it lies in is one of `names`.
bool Inside(const SWindow *w, const std::vector<std::string> &names) {
  for (; w != nullptr; w = w->GetParent())
    if (std::find(names.begin(), names.end(), Label(w)) != names.end()) return true;
  return false;
}

// Paints `host` into `target` and checks the texts it wrote.
void CheckTexts(SHostWnd &host, IRenderTarget *target, const LookRules &rules, std::vector<std::string> &faults) {
  const CRect all(0, 0, host.GetWindowRect().Width(), host.GetWindowRect().Height());
  target->FillSolidRect(&all, RGBA(255, 255, 255, 255));  // what an opaque host starts from
  TextRecorder recorder(target);
  host.RedrawRegion(&recorder, &all);
  if (!rules.picture.empty()) target->SaveAsPng(Utf8ToWide(rules.picture).c_str());
  for (const DrawnText &t : recorder.texts) {
    const SWindow *at = WindowAt(&host, t.visible.CenterPoint());
    const std::string who = Label(at) + " \"" + WideToUtf8(t.text.c_str()) + "\"";
    // Lines wider than what shows, or so low that the glyphs' own band
    // (the font's size about the line's middle) is cut.
    const int core = (t.pixelSize + 1) / 2;
    const int middle = (t.drawn.top + t.drawn.bottom) / 2;
    const bool widthCut = !t.ellipsised && (t.drawn.left < t.visible.left - 1 || t.drawn.right > t.visible.right + 1);
    const bool heightCut = middle - core < t.visible.top - 1 || middle + core > t.visible.bottom + 1;
    if ((widthCut || heightCut) && !Inside(at, rules.placedTexts))
      faults.push_back(who + ": text " + RectText(t.drawn) + " cut to " + RectText(t.visible));
    if (Luminance(t.behind) > kLightestGround && !Listed(t.behind, rules.lightGrounds) &&
        !Inside(at, rules.lightWindows))
      faults.push_back(who + ": light ground " + Hex(t.behind) + " on the dark frame");
    const double ratio = ContrastRatio(t.color, t.behind);
    const double needed = t.pixelSize >= 18 ? 3.0 : 4.5;
    if (ratio < needed && !Listed(t.color, rules.fixedColours)) {
      char figures[64];
      std::snprintf(figures, sizeof figures, "%.2f:1 (needs %.1f)", ratio, needed);
      faults.push_back(who + ": contrast " + Hex(t.color) + " on " + Hex(t.behind) + " " + figures);
    }
  }
}

// A radio box reads as it is set: the chosen one shows a dot in its box,
// the others an empty box, whatever the ground. The middle of the box is
// compared with the ground just right of it, before the text.
void CheckRadios(const SWindow *parent, IRenderTarget *painted, std::vector<std::string> &faults) {
  for (SWindow *c = parent->GetWindow(GSW_FIRSTCHILD); c != nullptr; c = c->GetWindow(GSW_NEXTSIBLING)) {
    if (!c->IsVisible(FALSE)) continue;
    CheckRadios(c, painted, faults);
    const CRect rc = c->GetWindowRect();
    if (SStringW(c->GetObjectClass()) != L"radio" || rc.IsRectEmpty()) continue;
    // The box is the skin's size, the kit's 13 pixels without one, at the
    // left, centred down the window.
    ISkinObj *skin = c->GetBkgndSkin();
    const SIZE box = skin != nullptr && skin->GetSkinSize().cx > 0 ? skin->GetSkinSize() : SIZE{13, 13};
    const int top = rc.top + (rc.Height() - static_cast<int>(box.cy)) / 2;
    const COLORREF middle = painted->GetPixel(rc.left + box.cx / 2, top + box.cy / 2) & 0x00FFFFFF;
    const COLORREF ground = painted->GetPixel(rc.left + box.cx + 2, top + box.cy / 2) & 0x00FFFFFF;
    const double ratio = ContrastRatio(middle, ground);
    const std::string figures = " (" + Hex(middle) + " on " + Hex(ground) + ")";
    const bool chosen = c->IsChecked() != FALSE;
    if (chosen && ratio < 1.5) faults.push_back(Label(c) + ": chosen, yet its box shows no dot" + figures);
    if (!chosen && ratio >= 1.5) faults.push_back(Label(c) + ": not chosen, yet its box is filled" + figures);
  }
}

// Whether a window paints anything of its own: text, a skin, or it is a
// control rather than a bare container.
bool ShowsSomething(const SWindow *w) {
  if (!w->GetWindowText().IsEmpty() || w->GetBkgndSkin() != nullptr) return true;
  return w->GetChildrenCount() == 0 && SStringW(w->GetObjectClass()) != L"window";
}

bool StackedOnPurpose(const SWindow *a, const SWindow *b, const std::vector<StackedPair> &stacked) {
  const std::string la = Label(a), lb = Label(b);
  return std::any_of(stacked.begin(), stacked.end(), [&](const StackedPair &p) {
    const std::string first = WideToUtf8(p.first), second = WideToUtf8(p.second);
    return (la == first && lb == second) || (la == second && lb == first);
  });
}

// Containers whose children move past their edges by design: scrolled
// content and list rows.
bool Scrolls(const SWindow *w) {
  return w->IsClass(L"scrollview") || w->IsClass(L"panel") || w->IsClass(L"listview") ||
         w->IsClass(L"mclistview") || w->IsClass(L"listbox") || w->IsClass(L"treeview");
}

void CheckPlaces(const SWindow *parent, const CRect &shown, bool scrolled, const std::vector<StackedPair> &stacked,
                 std::vector<std::string> &faults) {
  std::vector<const SWindow *> painting;
  for (SWindow *c = parent->GetWindow(GSW_FIRSTCHILD); c != nullptr; c = c->GetWindow(GSW_NEXTSIBLING)) {
    const CRect rc = c->GetWindowRect();
    if (!c->IsVisible(FALSE) || rc.IsRectEmpty()) continue;
    // Past the edge of what its ancestors show, partly (cut) or wholly (out
    // of reach, as a button below a pane's bottom); its children then are
    // not looked at.
    const CRect inside = rc & shown;
    if (!scrolled && inside != rc) {
      faults.push_back(Label(c) + ": " + RectText(rc) + " reaches outside " + RectText(shown));
      if (inside.IsRectEmpty()) continue;
    }
    if (ShowsSomething(c)) painting.push_back(c);
    CheckPlaces(c, c->GetClientRect() & shown, scrolled || Scrolls(c), stacked, faults);
  }
  for (size_t i = 0; i < painting.size(); ++i)
    for (size_t j = i + 1; j < painting.size(); ++j) {
      const CRect both = painting[i]->GetWindowRect() & painting[j]->GetWindowRect();
      if (both.Width() >= 2 && both.Height() >= 2 && !StackedOnPurpose(painting[i], painting[j], stacked))
        faults.push_back(Label(painting[i]) + " and " + Label(painting[j]) + " overlap in " + RectText(both));
    }
}

}  // namespace

double ContrastRatio(COLORREF a, COLORREF b) {
  const double la = Luminance(a), lb = Luminance(b);
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

std::vector<std::string> CheckLook(SHostWnd &host, const LookRules &rules) {
  host.UpdateWindow();
  std::vector<std::string> faults;
  const CRect rc = host.GetWindowRect();
  RefPtr<IRenderTarget> painted;
  if (!SApplication::getSingleton().GetRenderFactory()->CreateRenderTarget(rc.Width(), rc.Height(), painted.Receive()))
    return {"no render target"};
  CheckTexts(host, painted.get(), rules, faults);
  CheckRadios(&host, painted.get(), faults);
  CheckPlaces(&host, CRect(0, 0, rc.Width(), rc.Height()), false, rules.stacked, faults);
  return faults;
}

namespace {

// The dialogs whose white body is fixed: by their own layouts, or, for
// the line attributes, by the dark blue its anchors' price edits are built
// with.
bool HasAWhiteBody(const std::string &layout) {
  static const char *const kWhite[] = {"XML_PACTWND",    "XML_CHGPWD",     "XML_TIPSWND",   "XML_ORDERUPDATEWND",
                                       "XML_SUBORDERWND", "XML_HOTKEYWND", "XML_CURRWD",    "XML_ABOUTWND",
                                       "XML_MESSAGEBOX",  "XML_ANYDAYWND", "XML_ANYMINWND", "XML_PALWND",
                                       "XML_LINEATTWND"};
  return std::any_of(std::begin(kWhite), std::end(kWhite), [&](const char *w) { return layout == w; });
}

}  // namespace

LookRules NorvikLookRules(const std::string &name) {
  LookRules rules;
  // A unit inside its edit's right padding.
  rules.stacked = {{L"edt_number", L"text"}};
  // The exchange strip under the quote board.
  rules.lightGrounds = {RGB(0xD6, 0xD6, 0xD6)};
  // The K-line chart's MA60 readout, and the start-up screen's decorative
  // form.
  rules.fixedColours = {RGB(0x75, 0x61, 0xD6), RGB(0x1F, 0x65, 0xD0)};
  // The conditional-order lists stay light: their statuses are written in
  // a fixed near-black.
  if (name.rfind("LAYOUT_OPERATION_TJD", 0) == 0 || name == "XML_TJDMWND")
    rules.lightGrounds.insert(rules.lightGrounds.end(),
                              {RGB(0xFF, 0xFF, 0xFF), RGB(0xEE, 0xF1, 0xF5), RGB(0xF7, 0xF8, 0xFA)});
  // The sub-charts' axis labels are centred on their grid lines, the
  // lowest on the pane's bottom edge.
  rules.placedTexts = {"ka_1"};
  if (HasAWhiteBody(name)) {
    rules.lightGrounds.push_back(RGB(0xFF, 0xFF, 0xFF));
    rules.lightGrounds.push_back(RGB(0xE1, 0xE1, 0xE1));  // the kit's tabs
    // The prompts and units of the period dialogs, on white.
    rules.fixedColours.push_back(RGB(0x99, 0x99, 0x99));
    rules.fixedColours.push_back(RGB(0x66, 0x66, 0x66));
  }
  if (name.rfind("XML_MAINWND", 0) == 0) {
    // The selected exchange tab is white and the conditional-order list
    // light, as their own layouts fix them.
    rules.lightWindows = {"scr_exchange", "mclv_tjd", "btn_tjd_update", "btn_tjd_del"};
    // The conditional orders' columns are wider than the trade pane: the
    // list scrolls sideways to the ones past its edge.
    rules.placedTexts.push_back("mclv_tjd");
  }
  if (const char *folder = std::getenv("NORVIK_LOOK_PICTURES"); folder != nullptr && *folder != 0)
    rules.picture = std::string(folder) + "/" + name + ".png";
  return rules;
}
