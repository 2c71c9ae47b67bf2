/*
 * Loads the broker's secrets from its state folder, or makes them on a first start.
 * LoadOrCreateKeys checks the folder before anything in it is read or written, then fills one
 * BrokerKeys in two steps: the envelope pair with id and token, then the update service's
 * identity. Each step tries its own files and makes new ones when one of them cannot be read,
 * leaving the other step's files alone. A failed step stops the rest and leaves its reason in the
 * error text.
 */
#include "BrokerKeys.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>
#include <openssl/rand.h>

#include "peers/http/TestPki.h"

namespace simbroker {
namespace {

bool ReadFile(const std::string &path, std::string *text) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::stringstream all;
  all << in.rdbuf();
  *text = all.str();
  return true;
}

// Writes a new file readable by its owner only.
bool WritePrivateFile(const std::string &path, const std::string &text) {
  // The mode counts only when open creates the file; one that is already there is emptied and
  // keeps its mode.
  const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  if (fd < 0) return false;
  // A short write is a failure, and so is a failing close, which can be the first to report lost
  // data.
  const bool ok = write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
  return close(fd) == 0 && ok;
}

}  // namespace

std::string RandomHex(size_t bytes) {
  std::string raw(bytes, '\0');
  RAND_bytes(reinterpret_cast<unsigned char *>(raw.data()), static_cast<int>(raw.size()));
  static const char kDigits[] = "0123456789abcdef";
  std::string text;
  for (unsigned char c : raw) {
    // High half first: the byte 0xAF gives "af", so the text has twice as many digits as bytes.
    text += kDigits[c >> 4];
    text += kDigits[c & 15];
  }
  return text;
}

namespace {

// The state folder is the broker's own: a missing one is made for the owner
// alone; an existing one is taken as it is, unless others may write to it
// (they could put keys of their own there), and its mode is never changed.
bool CheckStateFolder(const std::string &folder, std::string *error) {
  struct stat info {};
  if (stat(folder.c_str(), &info) == 0) {
    if (!S_ISDIR(info.st_mode)) {
      *error = folder + " is not a folder";
      return false;
    }
    if ((info.st_mode & (S_IWGRP | S_IWOTH)) != 0) {
      *error = "the state folder " + folder + " may be written by others; give a folder of your own";
      return false;
    }
    return true;
  }
  std::error_code ec;
  const std::filesystem::path path(folder);
  // Only the last folder is made with mode 0700; missing parents get the usual mode from
  // create_directories. A bare name has no parent to make.
  if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path(), ec);
  if (ec || mkdir(folder.c_str(), 0700) != 0) {
    *error = "cannot make the state folder " + folder;
    return false;
  }
  return true;
}

// The update service's identity; a folder of an earlier broker that has
// none gets one.
bool LoadOrCreateUpdateIdentity(const std::string &folder, BrokerKeys *keys, std::string *error) {
  const std::string authorityPath = folder + "/update-authority.pem";
  const std::string certificatePath = folder + "/update-certificate.pem";
  const std::string keyPath = folder + "/update-key.pem";
  keys->updateAuthorityFile = authorityPath;
  std::string authority;
  if (ReadFile(authorityPath, &authority) && ReadFile(certificatePath, &keys->updateCertificatePem) &&
      ReadFile(keyPath, &keys->updateKeyPem)) {
    return true;
  }
  // Kept with the folder, so good for as long as a state folder lasts.
  peers::TestCertificateAuthority issuer(10 * 365);
  const peers::ServerIdentity identity = issuer.Issue("localhost", "127.0.0.1");
  keys->updateCertificatePem = identity.certificatePem;
  keys->updateKeyPem = identity.privateKeyPem;
  // The authority's certificate goes last: if a first start stops before that, the next one finds
  // it absent and makes all three files again. Only the issuer's certificate is written here, so a
  // lost file means a new authority and a whole new set.
  if (!WritePrivateFile(keyPath, keys->updateKeyPem) || !WritePrivateFile(certificatePath, keys->updateCertificatePem) ||
      !WritePrivateFile(authorityPath, issuer.CertificatePem())) {
    *error = "cannot write the update service's certificate into " + folder;
    return false;
  }
  return true;
}

bool LoadOrCreateEnvelopeKeys(const std::string &folder, BrokerKeys *keys, std::string *error) {
  const std::string privatePath = folder + "/envelope-private.pem";
  const std::string clientPath = folder + "/norvik.json";
  std::string privatePem, clientText;
  if (ReadFile(privatePath, &privatePem) && ReadFile(clientPath, &clientText)) {
    // With exceptions off, a text that is no JSON gives a discarded value, which is_object
    // refuses. That test must come first, as value() throws on anything but an object; a missing
    // member reads as null and fails is_string.
    const nlohmann::json client = nlohmann::json::parse(clientText, nullptr, false);
    if (!client.is_object() || !client.value("AppId", nlohmann::json()).is_string() ||
        !client.value("QuoteToken", nlohmann::json()).is_string() ||
        !client.value("EnvelopePublicKey", nlohmann::json()).is_string()) {
      *error = clientPath + " is damaged; remove the folder to make new keys";
      return false;
    }
    keys->appId = client["AppId"];
    keys->quoteToken = client["QuoteToken"];
    keys->publicPem = client["EnvelopePublicKey"];
    keys->privatePem = privatePem;
    return true;
  }
  // Reached when either file cannot be read: the pair, the id and the token are made together and
  // both files written anew.
  const peers::RsaKeyPair pair = peers::MakeRsaKeyPair();
  keys->appId = "simbroker-" + RandomHex(8);
  keys->quoteToken = RandomHex(16);
  keys->publicPem = pair.publicPem;
  keys->privatePem = pair.privatePem;
  const nlohmann::json client = {
      {"AppId", keys->appId}, {"QuoteToken", keys->quoteToken}, {"EnvelopePublicKey", keys->publicPem}};
  if (!WritePrivateFile(privatePath, keys->privatePem) || !WritePrivateFile(clientPath, client.dump(2) + "\n")) {
    *error = "cannot write the keys into " + folder;
    return false;
  }
  return true;
}

}  // namespace

bool LoadOrCreateKeys(const std::string &folder, BrokerKeys *keys, std::string *error) {
  if (!CheckStateFolder(folder, error)) return false;
  return LoadOrCreateEnvelopeKeys(folder, keys, error) && LoadOrCreateUpdateIdentity(folder, keys, error);
}

}  // namespace simbroker
