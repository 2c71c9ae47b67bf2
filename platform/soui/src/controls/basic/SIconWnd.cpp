/*
 * Shows an icon, either a system icon drawn as a disc with a sign or a bitmap loaded by name from
 * the application's "ICON:" resources. An icon given to SetIcon takes precedence over the bitmap
 * until it is set to null. The handles LoadIconW returns point into a static table, so nobody has
 * to free them.
 */
#include "soui/controls/SIconWnd.h"

#include "DrawHelpers.h"
#include "soui/SApplication.h"

#include <algorithm>

// The system icons: a coloured disc with a white sign, drawn to the
// window's size.
struct HICON__ {
  int id;
  COLORREF color;
  const wchar_t *sign;
};

namespace {

HICON__ g_systemIcons[] = {
    {32512, RGBA(0x3C, 0x78, 0xD8, 0xFF), L""},    // application
    {32513, RGBA(0xD9, 0x30, 0x25, 0xFF), L"×"},   // error
    {32514, RGBA(0x1E, 0x6F, 0xD9, 0xFF), L"?"},   // question
    {32515, RGBA(0xF2, 0xB1, 0x1B, 0xFF), L"!"},   // warning
    {32516, RGBA(0x1E, 0x6F, 0xD9, 0xFF), L"i"},   // information
};

}  // namespace

// The name is a number carried in the pointer, not a string to read. Only the null module has
// icons here.
HICON LoadIconW(HINSTANCE hInstance, LPCWSTR lpIconName) {
  const auto id = static_cast<int>(reinterpret_cast<ULONG_PTR>(lpIconName));
  if (hInstance != nullptr) return nullptr;
  for (HICON__ &icon : g_systemIcons)
    if (icon.id == id) return &icon;
  return nullptr;
}

namespace SOUI {

HICON SIconWnd::SetIcon(HICON hIcon) {
  HICON old = m_hIcon;
  m_hIcon = hIcon;
  Invalidate();
  return old;
}

HRESULT SIconWnd::OnAttrSrc(const SStringW &value, BOOL) {
  // What follows a colon is ignored: "name:16" loads "name".
  const int colon = value.Find(L':');
  const SStringW name = colon < 0 ? value : value.Left(colon);
  SApplication *app = SApplication::getSingletonPtr();
  IBitmap *image = app != nullptr ? app->LoadImage(SStringW(L"ICON:") + name) : nullptr;
  // On failure the previous image stays.
  if (image == nullptr) return E_FAIL;
  m_pSrcImage = image;
  Invalidate();
  return S_OK;
}

void SIconWnd::OnPaint(IRenderTarget *pRT) {
  const CRect rc = GetClientRect();
  if (m_hIcon == nullptr) {
    if (m_pSrcImage != nullptr) pRT->DrawBitmapEx(&rc, m_pSrcImage, nullptr, EM_STRETCH);
    return;
  }
  // The disc is the largest centred one: in a 48 by 32 window the side is 32 and the left offset
  // 8.
  const int side = std::min(rc.Width(), rc.Height());
  const CRect box(rc.left + (rc.Width() - side) / 2, rc.top + (rc.Height() - side) / 2,
                  rc.left + (rc.Width() - side) / 2 + side, rc.top + (rc.Height() - side) / 2 + side);
  FillEllipseColor(pRT, box, m_hIcon->color);
  SPainter painter;
  BeforePaint(pRT, painter);
  // Set after BeforePaint, so the window's own text colour doesn't replace the white.
  pRT->SetTextColor(RGBA(0xFF, 0xFF, 0xFF, 0xFF));
  CRect rcSign = box;
  pRT->DrawText(m_hIcon->sign, -1, &rcSign, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
  AfterPaint(pRT, painter);
}

}  // namespace SOUI
