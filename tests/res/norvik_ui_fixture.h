// Norvik's resources handed to a fresh application the way start-up does
// it: the kit's system resources, the named-id table, the UI definition and
// the Chinese translator, with the kit's controls and Norvik's widget
// classes registered and hosts off screen.
#pragma once

#include "Norvik/WidgetClasses.h"
#include "namedXmlID.h"
#include "soui/SApplication.h"
#include "soui/SHostWnd.h"
#include "soui/SResProvider.h"
#include "soui/STranslator.h"
#include "soui/controls/BasicControls.h"
#include "soui/controls/ListControlsReg.h"
#include "support/private_runtime_folder.h"

#include <gtest/gtest.h>

#include <memory>

// Host windows open this process's session socket; keep it private.
inline PrivateRuntimeFolder g_norvikUiRuntimeFolder;

class NorvikUiFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    SOUI::SHostWnd::SetDefaultBackend(SOUI::kHostOffscreen);
    m_app = std::make_unique<SOUI::SApplication>();
    SOUI::RegisterBasicControls(*m_app);
    SOUI::RegisterListControls(*m_app);
    RegisterWidgetClasses(*m_app);

    SOUI::IResProvider *system = NewProvider();
    ASSERT_TRUE(m_app->LoadSystemNamedResource(system));
    system->Release();
    m_app->InitXmlNamedID(namedXmlID, namedXmlID_COUNT, TRUE);
    SOUI::IResProvider *own = NewProvider();
    m_app->AddResProvider(own, L"uidef:xml_init");
    own->Release();

    SOUI::ITranslatorMgr *translators = nullptr;
    ASSERT_TRUE(SOUI::CreateTranslatorMgr(&translators));
    m_app->SetTranslator(translators);
    translators->Release();
    ASSERT_TRUE(InstallLanguage(translators, L"lang_cn"));
  }
  void TearDown() override { m_app.reset(); }

  // Loads the translator resource `name` into `translators`.
  bool InstallLanguage(SOUI::ITranslatorMgr *translators, const wchar_t *name) {
    pugi::xml_document doc;
    if (!m_app->LoadXmlDocment(doc, name, L"translator")) return false;
    SOUI::ITranslator *language = nullptr;
    if (!translators->CreateTranslator(&language)) return false;
    pugi::xml_node root = doc.child("language");
    const bool ok = language->Load(&root, SOUI::LD_XML) && translators->InstallTranslator(language);
    language->Release();
    return ok;
  }

  static SOUI::IResProvider *NewProvider() {
    SOUI::IObjRef *obj = nullptr;
    SOUI::CreateResProvider(SOUI::RES_PE, &obj);
    auto *provider = static_cast<SOUI::IResProvider *>(obj);
    provider->Init(0, 0);
    return provider;
  }

  std::unique_ptr<SOUI::SApplication> m_app;
};
