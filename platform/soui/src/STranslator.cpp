/*
 * Looks up translated texts in a stack of loaded languages. A translator fills its table from a
 * parsed XML element, keyed by context and source text together. The manager holds a reference to
 * each installed translator and asks them in turn until one knows the text.
 */
#include "soui/STranslator.h"

#include "Utf8Text.h"

#include <pugixml.hpp>

#include <map>
#include <utility>
#include <vector>

namespace SOUI {
namespace {

class STranslator : public TObjRefImpl<ITranslator> {
 public:
  // A wrong type or element is refused before anything changes; otherwise the old texts are
  // replaced. If a context repeats a source text, the later message wins.
  BOOL Load(LPVOID pData, UINT uType) override {
    if (uType != LD_XML || pData == nullptr) return FALSE;
    const pugi::xml_node language = *static_cast<const pugi::xml_node *>(pData);
    if (std::string(language.name()) != "language") return FALSE;
    m_name = Utf8ToWide(language.attribute("name").as_string());
    m_guid = Utf8ToWide(language.attribute("guid").as_string());
    m_texts.clear();
    for (pugi::xml_node context : language.children("context")) {
      const std::wstring ctx = Utf8ToWide(context.attribute("name").as_string()).str();
      for (pugi::xml_node message : context.children("message")) {
        m_texts[{ctx, Utf8ToWide(message.child_value("source")).str()}] =
            Utf8ToWide(message.child_value("translation")).str();
      }
    }
    return TRUE;
  }
  SStringW name() const override { return m_name; }
  SStringW guid() const override { return m_guid; }
  BOOL tr(const SStringW &src, const SStringW &ctx, SStringW *out) const override {
    auto it = m_texts.find({ctx.str(), src.str()});
    if (it == m_texts.end()) return FALSE;
    *out = SStringW(it->second);
    return TRUE;
  }

 private:
  SStringW m_name, m_guid;
  std::map<std::pair<std::wstring, std::wstring>, std::wstring> m_texts;
};

class STranslatorMgr : public TObjRefImpl<ITranslatorMgr> {
 public:
  ~STranslatorMgr() override {
    for (ITranslator *t : m_languages) t->Release();
  }
  BOOL CreateTranslator(ITranslator **ppTranslator) override {
    if (ppTranslator == nullptr) return FALSE;
    *ppTranslator = new STranslator();
    return TRUE;
  }
  BOOL InstallTranslator(ITranslator *pTranslator) override {
    if (pTranslator == nullptr) return FALSE;
    // Taken before the uninstall, which may release this very object when it is installed a second
    // time. Reinstalling also moves the language to the end of the list.
    pTranslator->AddRef();
    UninstallTranslator(pTranslator->guid());
    m_languages.push_back(pTranslator);
    return TRUE;
  }
  BOOL UninstallTranslator(const SStringW &guid) override {
    for (auto it = m_languages.begin(); it != m_languages.end(); ++it) {
      if ((*it)->guid().CompareNoCase(guid) == 0) {
        (*it)->Release();
        m_languages.erase(it);
        return TRUE;
      }
    }
    return FALSE;
  }
  // The language installed last is asked first, and older ones fill its gaps. A text that none of
  // them knows comes back unchanged.
  SStringW tr(const SStringW &src, const SStringW &ctx) const override {
    SStringW out;
    for (auto it = m_languages.rbegin(); it != m_languages.rend(); ++it)
      if ((*it)->tr(src, ctx, &out)) return out;
    return src;
  }

 private:
  std::vector<ITranslator *> m_languages;  // one reference each
};

}  // namespace

BOOL CreateTranslatorMgr(ITranslatorMgr **ppMgr) {
  if (ppMgr == nullptr) return FALSE;
  *ppMgr = new STranslatorMgr();
  return TRUE;
}

}  // namespace SOUI
