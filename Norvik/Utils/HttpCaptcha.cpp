// The captcha picture of the trade login: a plain GET of
// "<trade URL>/v1/verifycode/get/<captcha id>.png" into a file.
//
// The file lives in a folder of the user's own ("norvik-<uid>" under the
// temporary folder, mode 0700), so that other local users can neither read
// the picture nor put a file or link in its place, and is named after the
// process ("zel-<pid>.png"), so that two Norvik instances of one user that
// log in at once neither overwrite nor show each other's captcha. The
// captcha id comes from the server and is percent-encoded before it goes
// into the path.
#include "Utils/HttpEndpoints.h"

#include "Utils/Encoding.h"
#include "Utils/HttpSettings.h"
#include "Utils/HttpTransport.h"

#include <glog/logging.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace {

// The name of the user's private temporary folder, without a final "/".
std::string PrivateTempFolderName() {
  const char *base = std::getenv("TMPDIR");
  std::string folder = base != nullptr && *base != '\0' ? base : "/tmp";
  if (folder.back() != '/') folder += '/';
  return folder + "norvik-" + std::to_string(getuid());
}

// Whether `folder` is a folder of this user, not a link; `info` gets its
// status.
bool IsOwnFolder(const std::string &folder, struct stat *info) {
  return lstat(folder.c_str(), info) == 0 && S_ISDIR(info->st_mode) && info->st_uid == getuid();
}

// The user's private temporary folder, ending with "/", made when missing;
// empty when it cannot be made, or the name is taken by something that is not
// a folder of this user.
std::string PrivateTempFolder() {
  const std::string folder = PrivateTempFolderName();
  if (mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) {
    LOG(ERROR) << "mkdir failed: " << folder << "[" << std::strerror(errno) << "]";
    return std::string();
  }
  struct stat info {};
  if (!IsOwnFolder(folder, &info)) {
    LOG(ERROR) << "temporary folder is not private: " << folder;
    return std::string();
  }
  if ((info.st_mode & 077) != 0 && chmod(folder.c_str(), 0700) != 0) {
    LOG(ERROR) << "chmod failed: " << folder << "[" << std::strerror(errno) << "]";
    return std::string();
  }
  return folder + "/";
}

// Percent-encodes a path segment: UrlEncode keeps letters and digits and
// escapes every other byte, but writes a blank as "+", which a path reads as
// a plus sign.
std::string PathSegment(const std::string &utf8) {
  std::string encoded = UrlEncode(utf8);
  std::string segment;
  for (char c : encoded) {
    if (c == '+') {
      segment += "%20";
    } else {
      segment += c;
    }
  }
  return segment;
}

// The picture file of this process in `folder` (ending with "/").
std::string CaptchaPicturePath(const std::string &folder) {
  return folder + "zel-" + std::to_string(getpid()) + ".png";
}

}  // namespace

std::string RequestVerifyCodeGet(const std::wstring &name) {
  const std::wstring tradeUrl = CurrentTradeUrl();
  if (tradeUrl.empty()) return std::string();
  const std::string url = WideToUtf8(tradeUrl) + "/v1/verifycode/get/" + PathSegment(WideToUtf8(name)) + ".png";
  const std::string folder = PrivateTempFolder();
  if (folder.empty()) return std::string();
  const std::string path = CaptchaPicturePath(folder);
  return CurlDownload(url, path) ? path : std::string();
}

void RemoveCaptchaPicture() {
  // Only from a folder that is still the user's own: a name taken over
  // meanwhile is left alone, as the download leaves it.
  const std::string folder = PrivateTempFolderName();
  struct stat info {};
  if (!IsOwnFolder(folder, &info)) return;
  const std::string path = CaptchaPicturePath(folder + "/");
  if (unlink(path.c_str()) != 0 && errno != ENOENT)
    LOG(ERROR) << "unlink failed: " << path << "[" << std::strerror(errno) << "]";
}
