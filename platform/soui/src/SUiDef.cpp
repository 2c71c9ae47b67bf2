/*
 * Holds the named strings, colours, skins, styles and element defaults that windows refer to in
 * their attributes. Init reads them from an XML resource, with tables either inline or in
 * documents of their own, and adds to what is already there. The getters then serve lookups by
 * name. Skins are owned here by reference count, and fonts are created on first use and cached, so
 * both getters hand out borrowed pointers.
 */
#include "soui/SUiDef.h"

#include "Utf8Text.h"
#include "render/Utf8.h"
#include "soui/SApplication.h"
#include "soui/SResProvider.h"

#include <vector>

namespace SOUI {
namespace {

// Parses a resource of `provider` (or, without one, of the application's
// providers) into `doc`.
bool LoadDoc(IResProvider *provider, LPCWSTR path, pugi::xml_document *doc) {
  SStringW type, name;
  if (!ParseResPath(path, &type, &name)) return false;
  std::vector<char> bytes;
  if (provider != nullptr) {
    // A size of zero means the resource is missing or empty, and both count as a failure.
    const size_t size = provider->GetRawBufferSize(type, name);
    if (size == 0) return false;
    bytes.resize(size);
    if (!provider->GetRawBuffer(type, name, bytes.data(), size)) return false;
  } else {
    SApplication *app = SApplication::getSingletonPtr();
    if (app == nullptr || !app->GetRawBuffer(type, name, &bytes)) return false;
  }
  return static_cast<bool>(doc->load_buffer(bytes.data(), bytes.size()));
}

}  // namespace

SUiDef::SUiDef() {
  // Gives each document a root element, since Init appends its copies below document_element().
  m_styles.append_child("style");
  m_objAttrs.append_child("objattr");
}

SUiDef::~SUiDef() {
  for (auto &[name, skin] : m_skins) skin->Release();
}

BOOL SUiDef::Init(IResProvider *provider, LPCWSTR path) {
  pugi::xml_document doc;
  if (!LoadDoc(provider, path, &doc)) return FALSE;
  // Nothing has been changed up to here, so a main document that cannot be loaded leaves the
  // definitions as they were.
  pugi::xml_node root = doc.document_element();
  if (pugi::xml_node font = root.child("font")) {
    FontDesc desc = m_defFont;
    if (const char *face = font.attribute("face").as_string(nullptr)) desc.face = Utf8ToWide(face).str();
    if (font.attribute("size")) desc.size = font.attribute("size").as_int(desc.size);
    m_defFont = desc;
    // Cached fonts were built on the old default font. Clearing drops the cache's references, so a
    // pointer from GetFont should not be kept across Init.
    m_fonts.clear();
  }
  // Strings and colours first: skins and styles may refer to them.
  for (const char *kind : {"string", "color", "skin"}) {
    for (pugi::xml_node table : root.children(kind)) {
      // A table with `src` lives in another document, looked for in the given provider first and
      // then among the application's.
      if (const char *src = table.attribute("src").as_string(nullptr)) {
        pugi::xml_document values;
        if (LoadDoc(provider, Utf8ToWide(src), &values) || LoadDoc(nullptr, Utf8ToWide(src), &values))
          LoadValues(values.document_element(), kind);
      } else {
        LoadValues(table, kind);
      }
    }
  }
  // Copies are appended and lookups take the first match, so for styles and element defaults the
  // earlier definition wins. For strings, colours and skins the later one does.
  for (pugi::xml_node style : root.children("style"))
    for (pugi::xml_node cls : style.children("class")) m_styles.document_element().append_copy(cls);
  for (pugi::xml_node objattr : root.children("objattr"))
    for (pugi::xml_node def : objattr.children()) m_objAttrs.document_element().append_copy(def);
  return TRUE;
}

void SUiDef::LoadValues(const pugi::xml_node &table, const char *kind) {
  const std::string k = kind;
  if (k == "skin") {
    LoadSkins(table);
    return;
  }
  for (pugi::xml_node entry : table.children()) {
    if (entry.type() != pugi::node_element) continue;
    const std::wstring name = Utf8ToWide(entry.name()).str();
    const SStringW value = Utf8ToWide(entry.attribute("value").as_string());
    if (k == "string") {
      m_strings[name] = value.str();
    } else {
      COLORREF cr = 0;
      // A colour that does not parse is left out, and an earlier one of that name stays.
      if (ParseColor(value.str(), &cr)) m_colors[name] = cr;
    }
  }
}

void SUiDef::LoadSkins(const pugi::xml_node &table) {
  for (pugi::xml_node entry : table.children()) {
    if (entry.type() != pugi::node_element) continue;
    ISkinObj *skin = CreateSkinByName(Utf8ToWide(entry.name()));
    if (skin == nullptr) continue;
    for (pugi::xml_attribute attr : entry.attributes())
      skin->SetAttribute(Utf8ToWide(attr.name()), Utf8ToWide(attr.value()));
    // The name is itself one of the attributes, so the skin has to be created and filled before it
    // is known whether it can be stored. One without a name could never be found and is released.
    const std::wstring name = skin->GetSkinName().str();
    if (name.empty()) {
      skin->Release();
      continue;
    }
    auto it = m_skins.find(name);
    // The map owns one reference to each skin, so the one being replaced gives its up here.
    if (it != m_skins.end()) it->second->Release();
    m_skins[name] = skin;
  }
}

IFont *SUiDef::GetFont(const SStringW &desc, int scale) {
  // The scale is part of the key, for example "150|underline:1", because the same description
  // gives a different font at each scale.
  const std::wstring key = std::to_wstring(scale) + L"|" + desc.str();
  auto it = m_fonts.find(key);
  if (it != m_fonts.end()) return it->second.get();
  FontDesc fd = m_defFont;
  // A failed parse may have changed some fields already, so the default is copied again. The
  // result is cached under the faulty text like any other.
  if (!desc.IsEmpty() && !ParseFontDesc(desc.str(), &fd)) fd = m_defFont;
  SApplication *app = SApplication::getSingletonPtr();
  if (app == nullptr || app->GetRenderFactory() == nullptr) return nullptr;
  RefPtr<IFont> font;
  // A failure is not cached, so the next call tries again.
  if (!app->GetRenderFactory()->CreateFont(fd, scale, font.Receive())) return nullptr;
  IFont *raw = font.get();
  m_fonts[key] = std::move(font);
  return raw;
}

ISkinObj *SUiDef::GetSkin(const SStringW &name) const {
  auto it = m_skins.find(name.str());
  return it == m_skins.end() ? nullptr : it->second;
}

pugi::xml_node SUiDef::GetStyle(const SStringW &name) const {
  const std::string n = WideToUtf8(name);
  return m_styles.document_element().find_child_by_attribute("class", "name", n.c_str());
}

pugi::xml_node SUiDef::GetObjDefAttr(const SStringW &element) const {
  return m_objAttrs.document_element().child(WideToUtf8(element).c_str());
}

BOOL SUiDef::GetString(const SStringW &name, SStringW *out) const {
  auto it = m_strings.find(name.str());
  if (it == m_strings.end()) return FALSE;
  *out = SStringW(it->second);
  return TRUE;
}

BOOL SUiDef::GetColor(const SStringW &name, COLORREF *out) const {
  auto it = m_colors.find(name.str());
  if (it == m_colors.end()) return FALSE;
  *out = it->second;
  return TRUE;
}

SStringW SUiDef::ResolveString(const SStringW &value) const {
  static const wchar_t kPrefix[] = L"@string/";
  // The prefix is 8 characters long: "@string/ok" looks up "ok". An unknown name returns the whole
  // value, which makes it visible on screen.
  if (value.Left(8) != kPrefix) return value;
  SStringW out;
  return GetString(value.Mid(8), &out) ? out : value;
}

BOOL SUiDef::ParseColorValue(const SStringW &value, COLORREF *out) const {
  // A reference is settled by the table alone; an unknown name gives FALSE and is not tried as a
  // literal colour.
  if (value.Left(7) == L"@color/") return GetColor(value.Mid(7), out);
  return ParseColor(value.str(), out) ? TRUE : FALSE;
}

}  // namespace SOUI
