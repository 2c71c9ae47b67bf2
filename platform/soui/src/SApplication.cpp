/*
 * Keeps what the windows of a program share: render factory, skins, named ids, translator and
 * message box layout. XML is fetched as raw bytes by type and name and then parsed; the path form
 * first splits its argument into those two parts. System resources are read through a provider
 * that is registered only while LoadSystemNamedResource runs, so whatever is wanted from it has to
 * be taken out before that call returns.
 */
#include "soui/SApplication.h"

#include "soui/SMessageLoop.h"
#include "soui/render/render_cairo.h"

#include "Utf8Text.h"

#include <vector>

namespace SOUI {
namespace {

// The kit's own message box: the text above a row that receives the buttons
// the flags ask for (filled in by SMessageBox).
const wchar_t kDefaultMsgBoxLayout[] =
    LR"(<SOUI title="" size="360,160" trCtx="messagebox" colorBkgnd="#1B1F27">
  <window name="msgtext" pos="16,16,-16,-56" colorText="#C9CED8"/>
  <window name="btnswitch" pos="0,-48,-0,-0"/>
</SOUI>)";

}  // namespace

SApplication::SApplication(IRenderFactory *pRendFactory, HMODULE hInst, LPCWSTR pszHostClassName,
                           ISystemObjectRegister *, BOOL)
    : m_renderFactory(pRendFactory),
      m_hInst(hInst),
      m_hostClassName(pszHostClassName),
      m_msgBoxLayout(kDefaultMsgBoxLayout) {
  if (!m_renderFactory) CreateRenderFactory_Cairo(m_renderFactory.Receive());
}

SApplication::~SApplication() = default;

int SApplication::Run(HWND hMainWnd) { return SMessageLoop::Run(hMainWnd); }

BOOL SApplication::LoadSystemNamedResource(IResProvider *pResProvider) {
  if (pResProvider == nullptr) return FALSE;
  AddResProvider(pResProvider, nullptr);
  BOOL found = FALSE;
  pugi::xml_document doc;
  if (LoadXmlDocment(doc, L"SYS_XML_SKIN", L"XML")) {
    m_uiDef.LoadSkins(doc.document_element());
    found = TRUE;
  }
  std::vector<char> msgbox;
  // The message box layout is optional: without one the former layout stays, and the result still
  // speaks for the skins alone.
  if (GetRawBuffer(L"XML", L"SYS_XML_MSGBOX", &msgbox)) {
    // Utf8ToWide is handed a bare pointer without a length, so this zero is what ends the text.
    msgbox.push_back(0);
    m_msgBoxLayout = Utf8ToWide(msgbox.data());
  }
  RemoveResProvider(pResProvider);
  return found;
}

void SApplication::InitXmlNamedID(const TNAMEDVALUE<int> *pNames, int nIds, BOOL bSorted) {
  m_namedID.Init(pNames, nIds, bSorted);
}

void SApplication::SetTranslator(ITranslatorMgr *pTrans) { m_translator = pTrans; }

SStringW SApplication::tr(const SStringW &src, const SStringW &ctx) const {
  if (!m_translator) return src;
  return m_translator->tr(src, ctx);
}

BOOL SApplication::LoadXmlDocment(pugi::xml_document &xmlDoc, LPCWSTR pszName, LPCWSTR pszType) {
  std::vector<char> bytes;
  if (!GetRawBuffer(pszType, pszName, &bytes)) return FALSE;
  // Bytes that are found but do not parse give FALSE too, the same answer as a missing resource.
  return xmlDoc.load_buffer(bytes.data(), bytes.size()) ? TRUE : FALSE;
}

BOOL SApplication::LoadXmlDocment(pugi::xml_document &xmlDoc, LPCWSTR pszPath) {
  SStringW type, name;
  return ParseResPath(pszPath, &type, &name) && LoadXmlDocment(xmlDoc, name, type);
}

}  // namespace SOUI
