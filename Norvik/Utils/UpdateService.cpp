/*
 * Asks the update service for the newest version and checks a downloaded installer against an
 * expected digest. The query posts the key as JSON, and only a complete reply with status 200
 * reaches the parser, which fills the record member by member. The base address is shared state
 * behind a mutex, so callers get a copy of it.
 */
#include "Utils/UpdateService.h"

#include <openssl/evp.h>
#include <strings.h>

#include <fstream>
#include <memory>
#include <mutex>
#include <nlohmann/json.hpp>

#include "Utils/Encoding.h"
#include "Utils/HttpEnvelope.h"
#include "Utils/WininetHttp.h"

namespace {

std::mutex g_addressMutex;
std::wstring g_address = NORVIK_UPDATE_SERVICE;

// The hexadecimal MD5 digest of the file; empty when it cannot be read.
std::string FileMd5(const std::wstring &path) {
  std::ifstream in(WideToUtf8(path), std::ios::binary);
  if (!in) return {};
  std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> context(EVP_MD_CTX_new(), &EVP_MD_CTX_free);
  if (!context || EVP_DigestInit_ex(context.get(), EVP_md5(), nullptr) != 1) return {};
  char piece[65536];
  // The last piece is usually short, which makes read() report failure, so gcount() keeps the loop
  // going for it: 70000 bytes come as 65536 and then 4464.
  while (in.read(piece, sizeof piece) || in.gcount() > 0)
    if (EVP_DigestUpdate(context.get(), piece, static_cast<size_t>(in.gcount())) != 1) return {};
  // A read error ends the loop just as the end of the file does; the digest of a part must not
  // pass for the whole file's.
  if (in.bad()) return {};
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int length = 0;
  if (EVP_DigestFinal_ex(context.get(), digest, &length) != 1) return {};
  return EnvelopeHex(digest, length);
}

}  // namespace

std::wstring GetUpdateServiceAddress() {
  std::lock_guard<std::mutex> lock(g_addressMutex);
  return g_address;
}

void SetUpdateServiceAddress(const std::wstring &address) {
  std::lock_guard<std::mutex> lock(g_addressMutex);
  g_address = address;
}

UpdateInfo ParseUpdateInfo(const std::string &reply) {
  UpdateInfo info;
  const nlohmann::json json = nlohmann::json::parse(reply, nullptr, /*allow_exceptions=*/false);
  if (!json.is_object()) return info;
  auto isForce = json.find("isForce");
  if (isForce == json.end() || !isForce->is_boolean()) return info;
  info.isForce = isForce->get<bool>();
  for (auto [name, field] : {std::pair{"version", &info.version}, std::pair{"url", &info.url},
                             std::pair{"remark", &info.remark}, std::pair{"md5", &info.md5}}) {
    auto member = json.find(name);
    // Without "url", for example, isForce and version stay filled while remark and md5 stay empty,
    // even if the reply holds them.
    if (member == json.end() || !member->is_string()) break;
    *field = Utf8ToWide(member->get<std::string>());
  }
  return info;
}

UpdateInfo QueryLatestVersion(const std::wstring &key) {
  CWininetHttp http;
  http.AddHeader("content-type", "application/json");
  const std::string body = nlohmann::json{{"key", WideToUtf8(key)}}.dump();
  const std::wstring url = GetUpdateServiceAddress() + L"/v1/soft/getsoftlastversion";
  const std::string reply = http.RequestW(url.c_str(), true, body.c_str(), nullptr);
  // A reply cut short (too large, broken off) is no answer, even where
  // what came reads as JSON.
  if (http.GetStatusCode() != 200 || http.GetErrorCode() != HttpOk || reply.empty()) return {};
  return ParseUpdateInfo(reply);
}

bool MayStartInstaller(const std::wstring &url, const std::wstring &path, const std::wstring &md5) {
  if (url.rfind(L"https://", 0) != 0) return false;
  const std::string digest = FileMd5(path);
  // An unreadable file gives an empty digest, which would otherwise equal an empty `md5`.
  return !digest.empty() && strcasecmp(digest.c_str(), WideToUtf8(md5).c_str()) == 0;
}
