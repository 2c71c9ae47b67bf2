// The update service as the update check uses it: the query for the newest
// version of this installation's product key, and the check of a downloaded
// installer before it may be started.
#pragma once

#include <string>

struct UpdateInfo {
  std::wstring version;
  bool isForce = false;  // the user may not skip this version
  std::wstring url;      // the installer's address
  std::wstring remark;   // what the version brings
  std::wstring md5;      // the installer's MD5 digest, hexadecimal
};

// The service's base address, "http://<host>:8002" unless the build set
// another (NORVIK_UPDATE_SERVICE). Tests point it at their peer.
std::wstring GetUpdateServiceAddress();
void SetUpdateServiceAddress(const std::wstring &address);

// Reads the service's reply in the order isForce (a JSON boolean), version,
// url, remark, md5 (JSON strings); the first member that is missing or of
// another type, or text that is not a JSON object, ends the reading and
// what was read before stays.
UpdateInfo ParseUpdateInfo(const std::string &reply);

// POSTs {"key":"<key>"} to "<base>/v1/soft/getsoftlastversion"; the empty
// record when the service cannot be reached, answers another status than
// 200 or an empty body.
UpdateInfo QueryLatestVersion(const std::wstring &key);

// Whether the installer at `path`, fetched from `url`, may be started: it
// came over https and its MD5 digest equals `md5` (letter case aside).
bool MayStartInstaller(const std::wstring &url, const std::wstring &path, const std::wstring &md5);
