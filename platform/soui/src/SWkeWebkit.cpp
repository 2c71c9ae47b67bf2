#include "soui/SWkeWebkit.h"

#include "render/Utf8.h"

#include <dlfcn.h>

#include <string>

namespace SOUI {
namespace {

constexpr const char *kEntryPoints[] = {"wkeInit", "wkeShutdown", "wkeCreateWebView", "wkeDestroyWebView"};

// Where to look for the library `name` names, in order.
std::vector<std::string> Candidates(const SStringW &name) {
  const std::string utf8 = WideToUtf8(name);
  if (utf8.find('/') != std::string::npos) return {utf8};
  std::string file = utf8;
  const std::string dll = ".dll";
  if (file.size() > dll.size() && file.compare(file.size() - dll.size(), dll.size(), dll) == 0)
    file = "lib" + file.substr(0, file.size() - dll.size()) + ".so";
  const std::wstring folder = win32::GetProgramFolder();
  std::vector<std::string> paths;
  if (!folder.empty()) paths.push_back(WideToUtf8(folder.c_str()) + file);
  paths.push_back(file);
  return paths;
}

}  // namespace

SWkeLoader::~SWkeLoader() {
  if (m_library == nullptr) return;
  m_shutdown();
  dlclose(m_library);
}

BOOL SWkeLoader::Init(LPCWSTR pszDll) {
  if (m_library != nullptr) return TRUE;
  if (pszDll == nullptr) return FALSE;
  void *library = nullptr;
  for (const std::string &path : Candidates(pszDll)) {
    library = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (library != nullptr) break;
  }
  if (library == nullptr) return FALSE;
  void *entries[4];
  for (int i = 0; i < 4; ++i) {
    entries[i] = dlsym(library, kEntryPoints[i]);
    if (entries[i] == nullptr) {
      dlclose(library);
      return FALSE;
    }
  }
  m_library = library;
  m_shutdown = reinterpret_cast<void (*)()>(entries[1]);
  reinterpret_cast<void (*)()>(entries[0])();
  return TRUE;
}

}  // namespace SOUI
