#include "Utils/SysUtils.h"

#include "Utils/Encoding.h"
#include "Utils/LookupHostQuery.h"

#include <windows.h>

#include <arpa/inet.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <netdb.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <cwchar>
#include <mutex>

namespace {

constexpr size_t kFileBlock = 1024;

std::mutex g_lookupHostMutex;
std::string g_lookupHost = "localhost";
std::atomic<AddressResolver> g_addressResolver{&getaddrinfo};

std::wstring PriceFormat(size_t decimals) {
  wchar_t format[32];
  std::swprintf(format, sizeof(format) / sizeof(format[0]), L"%%.%zuf", decimals);
  return format;
}

// Reads up to one block, retrying short reads, so that a block is only short
// at the end of the file. -1 on a read error.
ssize_t ReadBlock(int fd, char *block) {
  size_t filled = 0;
  while (filled < kFileBlock) {
    ssize_t got = read(fd, block + filled, kFileBlock - filled);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) return -1;
    if (got == 0) break;
    filled += static_cast<size_t>(got);
  }
  return static_cast<ssize_t>(filled);
}

bool DecodesCleanly(const std::string &bytes, size_t length) {
  return MultiByteToWideChar(CP_ACP, MB_ERR_INVALID_CHARS, bytes.data(), static_cast<int>(length), nullptr, 0) > 0;
}

// The length of `bytes` without a multi-byte character cut off at its end
// (at most three trailing bytes). Text that is invalid for another reason is
// left whole for the lenient conversion.
size_t WholeCharacterLength(const std::string &bytes) {
  if (DecodesCleanly(bytes, bytes.size())) return bytes.size();
  for (size_t cut = 1; cut <= 3 && cut < bytes.size(); ++cut) {
    if (DecodesCleanly(bytes, bytes.size() - cut)) return bytes.size() - cut;
  }
  return bytes.size();
}

}  // namespace

int DecimalPlaces(double value) {
  // Whole numbers of any size have no decimals (and must not reach a narrowing
  // integer conversion).
  if (std::trunc(value) == value) return 0;
  char text[400];
  std::snprintf(text, sizeof(text), "%.10f", value);
  const char *point = std::strchr(text, '.');
  if (point == nullptr) return 0;
  size_t digits = std::strlen(point + 1);
  while (digits > 0 && point[digits] == '0') --digits;
  return static_cast<int>(digits);
}

std::wstring PriceFormatFromText(const std::wstring &numericText) {
  size_t point = numericText.find(L'.');
  if (point == std::wstring::npos) return PriceFormat(0);
  size_t end = numericText.size();
  while (end > point + 1 && numericText[end - 1] == L'0') --end;
  return PriceFormat(end - point - 1);
}

std::wstring PriceFormatFromTick(double tick) {
  wchar_t text[400];
  if (std::swprintf(text, sizeof(text) / sizeof(text[0]), L"%.10f", tick) < 0) return PriceFormat(0);
  return PriceFormatFromText(text);
}

std::wstring OrderPriceFormat(double tick) { return tick > 0 ? PriceFormatFromTick(tick) : L"%.15g"; }

double RoundHalfUp(double value, int decimals) {
  if (decimals < 0) return 0;
  double scale = std::pow(10.0, decimals);
  double magnitude = std::fabs(value);
  double scaled = (0.5 / scale + magnitude) * scale;
  // Beyond 2^53 a double holds no fraction, so there is nothing to round; the
  // check also keeps NaN and infinity away from the integer conversion.
  if (!(scaled < 9007199254740992.0)) return value;
  double rounded = static_cast<double>(static_cast<int64_t>(scaled)) / scale;
  return value < 0 ? -rounded : rounded;
}

double RoundToTick(double price, double tick) {
  if (!(tick > 0)) return price;
  // The product carries the binary error of the tick (17502 x 0.2 is
  // 3500.4000000000001); the tick's decimals take it away.
  return RoundHalfUp(RoundHalfUp(price / tick, 0) * tick, DecimalPlaces(tick));
}

double RoundToTickDecimals(double price, double tick) {
  return tick > 0 ? RoundHalfUp(price, DecimalPlaces(tick)) : price;
}

void SetLookupHost(const std::string &hostName) {
  std::lock_guard<std::mutex> lock(g_lookupHostMutex);
  g_lookupHost = hostName;
}

std::string GetLookupHost() {
  std::lock_guard<std::mutex> lock(g_lookupHostMutex);
  return g_lookupHost;
}

void SetAddressResolver(AddressResolver resolver) { g_addressResolver = resolver != nullptr ? resolver : &getaddrinfo; }

bool ResolveLookupHost(std::string &address) {
  std::string host = GetLookupHost();
  addrinfo hints{};
  hints.ai_family = AF_INET;
  hints.ai_socktype = SOCK_STREAM;
  addrinfo *answer = nullptr;
  int rc = g_addressResolver.load()(host.c_str(), nullptr, &hints, &answer);
  if (rc != 0) {
    std::fprintf(stderr, "gethostbyname error: %s\n", rc == EAI_SYSTEM ? std::strerror(errno) : gai_strerror(rc));
    return false;
  }
  for (addrinfo *entry = answer; entry != nullptr; entry = entry->ai_next) {
    if (entry->ai_family != AF_INET || entry->ai_addr == nullptr) continue;
    char text[INET_ADDRSTRLEN] = {};
    const auto *ipv4 = reinterpret_cast<const sockaddr_in *>(entry->ai_addr);
    if (inet_ntop(AF_INET, &ipv4->sin_addr, text, sizeof(text)) == nullptr) break;
    std::printf("addr:%s\n", text);
    address = text;
    break;
  }
  freeaddrinfo(answer);
  return true;
}

std::wstring ReadFileToWide(const wchar_t *path, int maxBytes) {
  if (path == nullptr) return {};
  int fd = open(WideToUtf8(path).c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return {};
  bool unlimited = maxBytes == -1;
  int blocks = maxBytes < 0 ? 0 : maxBytes / static_cast<int>(kFileBlock) + (maxBytes % kFileBlock != 0 ? 1 : 0);
  std::wstring text;
  std::string carried;  // the start of a character cut at the previous block's end
  char block[kFileBlock];
  for (int i = 0; unlimited || i < blocks; ++i) {
    ssize_t got = ReadBlock(fd, block);
    if (got <= 0) break;
    std::string chunk = carried + std::string(block, strnlen(block, static_cast<size_t>(got)));
    carried.clear();
    bool mayContinue = static_cast<size_t>(got) == kFileBlock && std::memchr(block, 0, kFileBlock) == nullptr;
    if (mayContinue) {
      size_t whole = WholeCharacterLength(chunk);
      carried = chunk.substr(whole);
      chunk.resize(whole);
    }
    text += AnsiToWide(chunk);
    if (static_cast<size_t>(got) < kFileBlock) break;
  }
  text += AnsiToWide(carried);
  close(fd);
  return text;
}

bool AppendTextToFile(const wchar_t *path, const std::wstring &text, bool deleteFirst) {
  if (path == nullptr) return false;
  std::string fileName = WideToUtf8(path);
  if (deleteFirst) unlink(fileName.c_str());
  // The files written so are the user's own (settings, saved logins, the
  // brokers used): nobody else's to read.
  int fd = open(fileName.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
  if (fd < 0) return false;
  std::string bytes = WideToAnsi(text);
  size_t written = 0;
  while (written < bytes.size()) {
    ssize_t put = write(fd, bytes.data() + written, bytes.size() - written);
    if (put < 0 && errno == EINTR) continue;
    if (put <= 0) break;
    written += static_cast<size_t>(put);
  }
  close(fd);
  return written == bytes.size();
}

bool IsPlainFileName(const std::wstring &name) {
  if (name.empty() || name == L"." || name == L"..") return false;
  for (wchar_t c : name) {
    if (c == L'/' || c == L'\\' || c < 0x20 || c == 0x7F) return false;
  }
  return true;
}

bool MakeOwnerOnlyFolder(const std::wstring &path) {
  const std::string folder = WideToUtf8(path);
  if (mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) return false;
  struct stat info {};
  if (lstat(folder.c_str(), &info) != 0 || !S_ISDIR(info.st_mode)) return false;
  return (info.st_mode & 077) == 0 || chmod(folder.c_str(), info.st_mode & 0700) == 0;
}

bool MakeOwnerOnlyFile(const std::wstring &path) {
  const int fd = open(WideToUtf8(path).c_str(), O_RDONLY | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
  if (fd < 0) return false;
  struct stat info {};
  const bool ownerOnly =
      fstat(fd, &info) == 0 && S_ISREG(info.st_mode) &&
      ((info.st_mode & 077) == 0 || fchmod(fd, info.st_mode & 0700) == 0);
  close(fd);
  return ownerOnly;
}
