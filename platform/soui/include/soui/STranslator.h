// Translation of the texts of windows and message boxes.
//
// A language is loaded from XML:
//   <language name="简体中文" guid="{0DAEDE3C-6B94-4a81-9A55-C304FDD69D98}">
//     <context name="messagebox">
//       <message><source>ok</source><translation>确定</translation></message>
//     </context>
//   </language>
// The translator manager holds the installed languages and translates a text
// within a context (the empty context is the default one). UI thread only.
#pragma once

#include "soui/SObjRef.h"
#include "soui/SString.h"

#include <windows.h>

namespace SOUI {

// How ITranslator::Load reads its data: LD_XML takes a pugi::xml_node* of the
// element "language".
enum { LD_UNKNOWN = 0, LD_XML = 3 };

struct ITranslator : IObjRef {
  // Replaces the language's contents; FALSE when the data is not a language.
  virtual BOOL Load(LPVOID pData, UINT uType) = 0;
  virtual SStringW name() const = 0;
  // The language's guid text as written in its XML.
  virtual SStringW guid() const = 0;
  // Sets *out and returns TRUE when the language translates `src` in `ctx`.
  virtual BOOL tr(const SStringW &src, const SStringW &ctx, SStringW *out) const = 0;
};

struct ITranslatorMgr : IObjRef {
  // A new empty language; the caller owns the reference.
  virtual BOOL CreateTranslator(ITranslator **ppTranslator) = 0;
  // Installs a language (the manager takes its own reference); a language
  // with the same guid is replaced. FALSE for null.
  virtual BOOL InstallTranslator(ITranslator *pTranslator) = 0;
  virtual BOOL UninstallTranslator(const SStringW &guid) = 0;
  // `src` translated by the most recently installed language that knows it
  // in `ctx`; `src` itself when none does.
  virtual SStringW tr(const SStringW &src, const SStringW &ctx) const = 0;
};

// The kit's translator manager; the caller owns the reference.
BOOL CreateTranslatorMgr(ITranslatorMgr **ppMgr);

}  // namespace SOUI
