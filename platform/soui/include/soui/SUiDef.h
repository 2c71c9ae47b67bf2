// The UI definition: what layouts name besides controls. Loaded from a UIDEF
// resource ("uidef:xml_init"):
//   <uidef>
//     <font face="微软雅黑" size="14"/>             the default font
//     <string src="values:string"/>                 value tables, by path or
//     <color src="values:color"/>                   written inline
//     <skin src="values:skin"/>
//     <style><class name="normalbtn" colorText="#385e8b" .../></style>
//     <objattr><text colorText="#000000"/></objattr>  defaults per element
//   </uidef>
// Value tables: <string><title value="澜岳"/></string>, <color><red
// value="rgb(255,0,0)"/></color>, <skin><imglist name=".." src="IMAGE:.."
// states="3"/>...</skin>. Layouts refer to them as "@string/title",
// "@color/red" and by skin name. UI thread only.
#pragma once

#include "soui/SSkin.h"
#include "soui/SString.h"
#include "soui/render/IRender.h"

#include <pugixml.hpp>

#include <map>
#include <memory>
#include <string>

namespace SOUI {

struct IResProvider;

class SUiDef {
 public:
  SUiDef();
  ~SUiDef();

  // Applies a UI definition read from `provider` at `path`; value tables
  // named by path are read through the application's providers. FALSE when
  // the definition is missing or is not XML.
  BOOL Init(IResProvider *provider, LPCWSTR path);
  // Adds the skins of a skin table element (system skins, or a table).
  void LoadSkins(const pugi::xml_node &table);

  const FontDesc &GetDefFontDesc() const { return m_defFont; }
  // The font of a descriptor read over the default font, at `scale`; the
  // pool keeps the reference (valid while the definition lives).
  IFont *GetFont(const SStringW &desc, int scale);
  IFont *GetDefFont(int scale) { return GetFont(SStringW(), scale); }

  // The named skin, null when there is none. The pool keeps the reference.
  ISkinObj *GetSkin(const SStringW &name) const;
  // The style class's attributes (an empty node when unknown).
  pugi::xml_node GetStyle(const SStringW &name) const;
  // The default attributes of an element name (an empty node when none).
  pugi::xml_node GetObjDefAttr(const SStringW &element) const;
  // Table entries by name; FALSE when absent.
  BOOL GetString(const SStringW &name, SStringW *out) const;
  BOOL GetColor(const SStringW &name, COLORREF *out) const;

  // Replaces "@string/x" by the table's text (kept as written when the
  // table lacks it); other values are returned as they are.
  SStringW ResolveString(const SStringW &value) const;
  // Reads a colour text or "@color/x"; FALSE when it does not read.
  BOOL ParseColorValue(const SStringW &value, COLORREF *out) const;

 private:
  void LoadTable(const pugi::xml_node &node, const char *kind);
  void LoadValues(const pugi::xml_node &table, const char *kind);

  FontDesc m_defFont;
  std::map<std::wstring, std::wstring> m_strings;
  std::map<std::wstring, COLORREF> m_colors;
  std::map<std::wstring, ISkinObj *> m_skins;  // one reference each
  std::map<std::wstring, RefPtr<IFont>> m_fonts;
  // Copies of the style classes and element defaults.
  pugi::xml_document m_styles;
  pugi::xml_document m_objAttrs;
};

}  // namespace SOUI
