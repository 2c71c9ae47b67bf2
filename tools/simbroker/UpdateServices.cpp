/*
 * Answers two update checks, one with a flat JSON object and one inside the usual reply envelope,
 * and serves the installer script they point to. The installer's URL and digest are worked out
 * once, when the paths are installed, and copied into the handlers, which run after that call has
 * returned.
 */
#include "UpdateServices.h"

#include <openssl/evp.h>

#include "Replies.h"

namespace simbroker {
namespace {

using nlohmann::json;

const char kInstaller[] =
    "#!/bin/sh\n"
    "# The simulated broker's update: it installs nothing.\n"
    "echo \"Norvik 2.0.0 (simulated update)\"\n";
const char kRemark[] = "★ 模拟券商提供的测试版本\n★ 安装程序不做任何更改";

// Each byte becomes two digits, high half first, so a byte of 10 gives "0a" and leading zeros are
// kept.
std::string Md5Hex(const std::string &bytes) {
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int length = 0;
  EVP_Digest(bytes.data(), bytes.size(), digest, &length, EVP_md5(), nullptr);
  static const char kDigits[] = "0123456789abcdef";
  std::string text;
  for (unsigned int i = 0; i < length; ++i) {
    text += kDigits[digest[i] >> 4];
    text += kDigits[digest[i] & 15];
  }
  return text;
}

// A reply body that is the plain JSON object itself.
peers::PeerReply Plain(const json &body) {
  peers::PeerReply reply;
  reply.body = body.dump();
  return reply;
}

}  // namespace

void ServeUpdates(peers::HttpPeer &update, peers::HttpPeer &management, bool offerUpdate) {
  const std::string installerUrl = update.BaseUrl() + kInstallerPath;
  // Taken over the same text the download path sends, so the two must change together for the
  // digest to match.
  const std::string md5 = Md5Hex(kInstaller);
  update.Respond("/v1/soft/getsoftlastversion", [=](const peers::RecordedRequest &request) {
    json body;
    peers::PeerReply error;
    if (!RequestBody(request, false, &body, &error)) return error;
    if (!offerUpdate) return Plain({{"isForce", false}, {"version", ""}, {"url", ""}, {"remark", ""}, {"md5", ""}});
    return Plain({{"isForce", false}, {"version", kOfferedVersion}, {"url", installerUrl}, {"remark", kRemark},
                  {"md5", md5}});
  });
  update.Respond(kInstallerPath, [](const peers::RecordedRequest &) {
    peers::PeerReply reply;
    reply.body = kInstaller;
    return reply;
  });
  management.Respond("/v1/software/get/update", [=](const peers::RecordedRequest &request) {
    json body;
    peers::PeerReply error;
    if (!RequestBody(request, false, &body, &error)) return error;
    json version = {{"Platform", IntMember(body, "Platform")}, {"Version", ""}, {"IsForce", false},
                    {"Url", ""},   {"Remark", ""},  {"Md5", ""}};
    // Overwrites four of the keys set above; "Platform" and "IsForce" keep their values.
    if (offerUpdate) version.update({{"Version", kOfferedVersion}, {"Url", installerUrl}, {"Remark", kRemark}, {"Md5", md5}});
    return Success(version);
  });
}

}  // namespace simbroker
