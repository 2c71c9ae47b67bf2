#include "win32/codepage.h"
#include "win32/codepage_string.h"

#include <iconv.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <string>
#include <unordered_map>

namespace {

std::atomic<UINT> g_systemCodePage{936};

UINT ResolveCodePage(UINT codePage) {
  if (codePage == CP_ACP || codePage == CP_OEMCP || codePage == CP_THREAD_ACP) return g_systemCodePage.load();
  return codePage;
}

std::string IconvName(UINT codePage) {
  switch (codePage) {
    case CP_UTF8: return "UTF-8";
    case 936: return "GBK";
    case 54936: return "GB18030";
    case 950: return "BIG5";
    case 20127: return "ASCII";
    case 28591: return "ISO-8859-1";
    default: return "CP" + std::to_string(codePage);
  }
}

// iconv descriptors are costly to open; each thread keeps its own, one per
// direction and code page, for the life of the thread.
class IconvCache {
 public:
  ~IconvCache() {
    for (auto &entry : m_open) iconv_close(entry.second);
  }
  // Returns (iconv_t)-1 when the code page is unknown to iconv.
  iconv_t Get(UINT codePage, bool toWide) {
    uint64_t key = (static_cast<uint64_t>(codePage) << 1) | (toWide ? 1 : 0);
    auto it = m_open.find(key);
    if (it != m_open.end()) {
      iconv(it->second, nullptr, nullptr, nullptr, nullptr);  // reset shift state
      return it->second;
    }
    std::string name = IconvName(codePage);
    iconv_t cd = toWide ? iconv_open("WCHAR_T", name.c_str()) : iconv_open(name.c_str(), "WCHAR_T");
    if (cd != reinterpret_cast<iconv_t>(-1)) m_open.emplace(key, cd);
    return cd;
  }

 private:
  std::unordered_map<uint64_t, iconv_t> m_open;
};

thread_local IconvCache t_iconv;

// Decodes `len` bytes; returns false on an unknown code page, or on invalid
// input when `strict`. Invalid bytes otherwise become U+FFFD, one per byte.
bool Decode(UINT codePage, const char *src, size_t len, bool strict, std::wstring &out) {
  // ASCII reads the same in UTF-8, and most texts of a reply are ASCII:
  // they skip iconv, whose call costs more than the copy.
  if (codePage == CP_UTF8 && std::all_of(src, src + len, [](char c) { return static_cast<unsigned char>(c) < 0x80; })) {
    out.assign(src, src + len);
    return true;
  }
  iconv_t cd = t_iconv.Get(codePage, true);
  if (cd == reinterpret_cast<iconv_t>(-1)) return false;
  out.clear();
  wchar_t buf[256];
  char *in = const_cast<char *>(src);
  size_t inLeft = len;
  while (inLeft > 0) {
    char *o = reinterpret_cast<char *>(buf);
    size_t oLeft = sizeof(buf);
    size_t rc = iconv(cd, &in, &inLeft, &o, &oLeft);
    out.append(buf, (sizeof(buf) - oLeft) / sizeof(wchar_t));
    if (rc != static_cast<size_t>(-1)) continue;
    if (errno == E2BIG) continue;
    // EILSEQ or EINVAL (a sequence cut at the end): one byte is undecodable.
    if (strict) return false;
    out.push_back(L'\xFFFD');
    ++in;
    --inLeft;
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
  }
  return true;
}

// What a character the code page cannot show becomes when the caller names
// nothing: '?', or U+FFFD in UTF-8, where only non-characters (lone
// surrogates and the like) cannot be shown.
std::string DefaultReplacement(UINT codePage) { return codePage == CP_UTF8 ? "\xEF\xBF\xBD" : "?"; }

// Encodes `len` wide characters; characters the code page cannot show become
// `defaultChar` and set `usedDefault`.
bool Encode(UINT codePage, const wchar_t *src, size_t len, const std::string &defaultChar,
            std::string &out, bool &usedDefault) {
  iconv_t cd = t_iconv.Get(codePage, false);
  if (cd == reinterpret_cast<iconv_t>(-1)) return false;
  out.clear();
  usedDefault = false;
  char buf[512];
  char *in = reinterpret_cast<char *>(const_cast<wchar_t *>(src));
  size_t inLeft = len * sizeof(wchar_t);
  while (inLeft > 0) {
    char *o = buf;
    size_t oLeft = sizeof(buf);
    size_t rc = iconv(cd, &in, &inLeft, &o, &oLeft);
    out.append(buf, sizeof(buf) - oLeft);
    if (rc != static_cast<size_t>(-1)) continue;
    if (errno == E2BIG) continue;
    out += defaultChar;
    usedDefault = true;
    in += sizeof(wchar_t);
    inLeft -= sizeof(wchar_t);
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
  }
  // Flush a stateful encoding's return to its initial shift state.
  char *o = buf;
  size_t oLeft = sizeof(buf);
  iconv(cd, nullptr, nullptr, &o, &oLeft);
  out.append(buf, sizeof(buf) - oLeft);
  return true;
}

}  // namespace

void SetSystemCodePage(UINT codePage) { g_systemCodePage = codePage; }

UINT GetACP() { return g_systemCodePage.load(); }

int MultiByteToWideChar(UINT codePage, DWORD flags, LPCSTR src, int cbMultiByte, LPWSTR dst, int cchWideChar) {
  if (src == nullptr || cbMultiByte == 0 || cbMultiByte < -1 || cchWideChar < 0 ||
      (dst == nullptr && cchWideChar != 0)) {
    return 0;
  }
  size_t len = cbMultiByte == -1 ? std::strlen(src) + 1 : static_cast<size_t>(cbMultiByte);
  std::wstring wide;
  if (!Decode(ResolveCodePage(codePage), src, len, (flags & MB_ERR_INVALID_CHARS) != 0, wide)) return 0;
  if (cchWideChar == 0) return static_cast<int>(wide.size());
  if (wide.size() > static_cast<size_t>(cchWideChar)) return 0;
  std::memcpy(dst, wide.data(), wide.size() * sizeof(wchar_t));
  return static_cast<int>(wide.size());
}

int WideCharToMultiByte(UINT codePage, DWORD /*flags*/, LPCWSTR src, int cchWideChar, LPSTR dst, int cbMultiByte,
                        LPCSTR defaultChar, LPBOOL usedDefaultChar) {
  UINT cp = ResolveCodePage(codePage);
  if (src == nullptr || cchWideChar == 0 || cchWideChar < -1 || cbMultiByte < 0 ||
      (dst == nullptr && cbMultiByte != 0)) {
    return 0;
  }
  if (cp == CP_UTF8 && (defaultChar != nullptr || usedDefaultChar != nullptr)) return 0;
  size_t len = cchWideChar == -1 ? std::wcslen(src) + 1 : static_cast<size_t>(cchWideChar);
  std::string narrow;
  bool usedDefault = false;
  const std::string replacement =
      cp != CP_UTF8 && defaultChar != nullptr && *defaultChar != '\0' ? std::string(1, *defaultChar) : DefaultReplacement(cp);
  if (!Encode(cp, src, len, replacement, narrow, usedDefault)) return 0;
  if (usedDefaultChar != nullptr) *usedDefaultChar = usedDefault ? TRUE : FALSE;
  if (cbMultiByte == 0) return static_cast<int>(narrow.size());
  if (narrow.size() > static_cast<size_t>(cbMultiByte)) return 0;
  std::memcpy(dst, narrow.data(), narrow.size());
  return static_cast<int>(narrow.size());
}

std::wstring MultiByteToWide(UINT codePage, std::string_view text) {
  std::wstring wide;
  if (!Decode(ResolveCodePage(codePage), text.data(), text.size(), false, wide)) return {};
  return wide;
}

std::string WideToMultiByte(UINT codePage, std::wstring_view text) {
  const UINT cp = ResolveCodePage(codePage);
  std::string narrow;
  bool usedDefault = false;
  if (!Encode(cp, text.data(), text.size(), DefaultReplacement(cp), narrow, usedDefault)) return {};
  return narrow;
}
