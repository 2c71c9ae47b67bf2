// The application object: one per process, created on the UI thread before
// any window and destroyed after the last one. It holds the render factory,
// the resource providers (SResProviderMgr), the widget registry
// (SObjectFactoryMgr), the UI definition, the named-id table and the
// translator.
#pragma once

#include "soui/SNamedValue.h"
#include "soui/SObjectFactory.h"
#include "soui/SResProviderMgr.h"
#include "soui/SSingleton.h"
#include "soui/STranslator.h"
#include "soui/SUiDef.h"
#include "soui/render/IRender.h"

#include <pugixml.hpp>

#include <windows.h>

namespace SOUI {

// Registers the kit's own widget classes with an application; the kit
// registers its plain window itself, so callers pass null.
struct ISystemObjectRegister;
// A log sink for the kit's own messages; the kit writes none of its own.
struct ILogMgr;

class SApplication : public SSingleton<SApplication>, public SResProviderMgr, public SObjectFactoryMgr {
 public:
  // Takes a reference to the render factory; without one the Cairo factory
  // is made. `hInst` is the program's module handle; the host class name
  // is kept for the hosts' benefit. `pSysObjRegister` and `bImeApp` are
  // taken as start-up passes them (null and FALSE) and read no further.
  explicit SApplication(IRenderFactory *pRendFactory = nullptr, HMODULE hInst = nullptr,
                        LPCWSTR pszHostClassName = L"SOUIHOST", ISystemObjectRegister *pSysObjRegister = nullptr,
                        BOOL bImeApp = FALSE);
  ~SApplication() override;

  // The program's message loop: runs until the main window is destroyed or
  // WM_QUIT arrives; returns the quit code (0 when the window went away).
  int Run(HWND hMainWnd);

  IRenderFactory *GetRenderFactory() const { return m_renderFactory.get(); }
  HMODULE GetInstance() const { return m_hInst; }
  SStringW GetHostClassName() const { return m_hostClassName; }

  // Loads the kit's own skins ("XML:SYS_XML_SKIN") and message-box layout
  // ("XML:SYS_XML_MSGBOX") from `pResProvider` where it has them. TRUE when
  // the system skins were found.
  BOOL LoadSystemNamedResource(IResProvider *pResProvider);
  // The message box's layout: the provider's SYS_XML_MSGBOX, else the kit's
  // built-in one.
  SStringW GetMsgBoxLayout() const { return m_msgBoxLayout; }

  // Installs the named-id table (copied).
  void InitXmlNamedID(const TNAMEDVALUE<int> *pNames, int nIds, BOOL bSorted);
  const SNamedID &GetNamedID() const { return m_namedID; }

  // The sink of the kit's own log messages. The kit writes none, so null
  // (start-up's choice: the kit's logging off) is all it takes; FALSE for
  // any other.
  BOOL SetLogManager(ILogMgr *pLogMgr) { return pLogMgr == nullptr; }

  // Takes a reference to the translator manager (null: none).
  void SetTranslator(ITranslatorMgr *pTrans);
  ITranslatorMgr *GetTranslator() const { return m_translator; }
  // `src` translated in `ctx`, or `src` without a translator.
  SStringW tr(const SStringW &src, const SStringW &ctx) const;

  // Parses the resource `name` of `type` into `xmlDoc`. FALSE when it is
  // missing or not XML.
  BOOL LoadXmlDocment(pugi::xml_document &xmlDoc, LPCWSTR pszName, LPCWSTR pszType);
  BOOL LoadXmlDocment(pugi::xml_document &xmlDoc, LPCWSTR pszPath);

  SUiDef &GetUiDef() { return m_uiDef; }

 private:
  RefPtr<IRenderFactory> m_renderFactory;
  HMODULE m_hInst;
  SStringW m_hostClassName;
  SStringW m_msgBoxLayout;
  SNamedID m_namedID;
  SAutoRefPtr<ITranslatorMgr> m_translator;
  SUiDef m_uiDef;
};

// The named skin of the application's UI definition (null when none).
#define GETSKIN(name, scale) (SOUI::SApplication::getSingleton().GetUiDef().GetSkin(name))

}  // namespace SOUI
