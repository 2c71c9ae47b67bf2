/*
 * Finds a version block in a named section of an ELF file and answers the Win32 version calls from
 * it. GetFileVersionInfoSizeW and GetFileVersionInfoW both open and parse the file anew through
 * ReadBlock, which reads by way of FileReader and checks the block with ValidBlockLength.
 * VerQueryValueW touches no file: it checks the caller's copy again and hands out pointers into
 * it. A caller therefore asks for the size, fetches the block, queries it, and keeps the buffer
 * while using the results.
 */
#include "win32/version.h"

#include <elf.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <cwctype>
#include <string>
#include <vector>

#include "filesystem_path.h"
#include "win32/error.h"

namespace {

constexpr char kSectionName[] = ".norvik_version";
constexpr unsigned char kMagic[8] = {'N', 'V', 'K', 'V', 'E', 'R', 'S', 0};
// Header layout as read below: magic at 0, whole length at 8, two 16-bit values at 12 and 14,
// character count at 16, then the text from byte 20. A text of 7 characters gives 20 + 4 * (7 + 1)
// = 52 bytes, its terminating zero included.
constexpr size_t kHeaderSize = 20;
constexpr size_t kMaxBlockSize = kHeaderSize + 4 * (win32::kVersionTextMax + 1);

static_assert(sizeof(wchar_t) == 4 && __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__,
              "the block's text is handed out as wchar_t in place");

uint16_t Le16(const unsigned char *p) { return static_cast<uint16_t>(p[0] | p[1] << 8); }
uint32_t Le32(const unsigned char *p) {
  return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 | static_cast<uint32_t>(p[2]) << 16 |
         static_cast<uint32_t>(p[3]) << 24;
}

// The block's length when `bytes` (of which `available` may be read) start
// with a valid block, else 0.
size_t ValidBlockLength(const unsigned char *bytes, size_t available) {
  if (available < kHeaderSize || std::memcmp(bytes, kMagic, sizeof(kMagic)) != 0) return 0;
  uint32_t length = Le32(bytes + 8);
  uint32_t characters = Le32(bytes + 16);
  // Comes before the length test because 4 * (characters + 1) is 32-bit arithmetic: a count of
  // 0x3FFFFFFF would wrap it to 0.
  if (characters > win32::kVersionTextMax) return 0;
  if (length != kHeaderSize + 4 * (characters + 1) || length > available) return 0;
  if (Le32(bytes + kHeaderSize + 4 * characters) != 0) return 0;
  for (uint32_t i = 0; i < characters; ++i) {
    if (Le32(bytes + kHeaderSize + 4 * i) == 0) return 0;
  }
  return length;
}

// Owns the descriptor and closes it in the destructor, so copies are forbidden: two owners would
// close it twice. Until Open succeeds the size is 0 and Read refuses any non-empty range.
class FileReader {
 public:
  explicit FileReader(int fd) : m_fd(fd) {}
  ~FileReader() {
    if (m_fd >= 0) close(m_fd);
  }
  FileReader(const FileReader &) = delete;
  FileReader &operator=(const FileReader &) = delete;

  bool Open() {
    struct stat info;
    if (m_fd < 0 || fstat(m_fd, &info) != 0 || !S_ISREG(info.st_mode)) return false;
    m_size = static_cast<uint64_t>(info.st_size);
    return true;
  }
  uint64_t Size() const { return m_size; }

  // Reads exactly `count` bytes at `offset`; false when they are not all
  // inside the file.
  bool Read(uint64_t offset, void *out, size_t count) const {
    // Written as a subtraction because offset + count could wrap for values taken from the file.
    // With a size of 100, offset 90 and count 20 fail since 20 > 10.
    if (offset > m_size || count > m_size - offset) return false;
    auto *to = static_cast<unsigned char *>(out);
    while (count > 0) {
      ssize_t got = pread(m_fd, to, count, static_cast<off_t>(offset));
      if (got < 0 && errno == EINTR) continue;
      if (got <= 0) return false;
      to += got;
      offset += static_cast<uint64_t>(got);
      count -= static_cast<size_t>(got);
    }
    return true;
  }

 private:
  int m_fd;
  uint64_t m_size = 0;
};

// Finds the version section of a 64-bit little-endian ELF file and reads the
// block at its start into `block`. Sets the last error and returns false when
// there is none.
bool ReadBlock(LPCWSTR path, std::vector<unsigned char> &block) {
  std::string fsPath;
  if (!win32::ToFileSystemPath(path, fsPath)) return false;
  int fd;
  do {
    fd = open(fsPath.c_str(), O_RDONLY | O_CLOEXEC);
  } while (fd < 0 && errno == EINTR);
  if (fd < 0) {
    win32::SetLastErrorFromErrno(errno, fsPath);
    return false;
  }
  FileReader file(fd);
  if (!file.Open()) {
    SetLastError(ERROR_ACCESS_DENIED);
    return false;
  }

  Elf64_Ehdr header;
  if (!file.Read(0, &header, sizeof(header)) || std::memcmp(header.e_ident, ELFMAG, SELFMAG) != 0 ||
      header.e_ident[EI_CLASS] != ELFCLASS64 || header.e_ident[EI_DATA] != ELFDATA2LSB ||
      header.e_shentsize != sizeof(Elf64_Shdr)) {
    SetLastError(ERROR_BAD_FORMAT);
    return false;
  }
  // Set ahead of time: each plain return false below reports this error.
  SetLastError(ERROR_RESOURCE_TYPE_NOT_FOUND);
  if (header.e_shnum == 0 || header.e_shstrndx == SHN_UNDEF || header.e_shstrndx >= header.e_shnum) return false;

  // The section table is read whole: at most 65279 entries of 64 bytes.
  std::vector<Elf64_Shdr> sections(header.e_shnum);
  if (!file.Read(header.e_shoff, sections.data(), sections.size() * sizeof(Elf64_Shdr))) return false;
  const Elf64_Shdr &names = sections[header.e_shstrndx];
  if (names.sh_type != SHT_STRTAB) return false;

  for (const Elf64_Shdr &section : sections) {
    if (section.sh_type != SHT_PROGBITS || section.sh_name >= names.sh_size) continue;
    // Our name with its terminating zero must fit inside the name table.
    if (names.sh_size - section.sh_name < sizeof(kSectionName) || names.sh_offset > UINT64_MAX - section.sh_name)
      continue;
    // The terminating zero is compared too, 16 bytes in all, so a longer name that merely starts
    // with ours does not match.
    char name[sizeof(kSectionName)];
    if (!file.Read(names.sh_offset + section.sh_name, name, sizeof(name))) continue;
    if (std::memcmp(name, kSectionName, sizeof(kSectionName)) != 0) continue;
    // The cap keeps a huge sh_size from deciding the allocation. The section may run on past the
    // block; what was read beyond it is cut off by the resize below.
    size_t available = static_cast<size_t>(std::min<uint64_t>(section.sh_size, kMaxBlockSize));
    std::vector<unsigned char> bytes(available);
    if (!file.Read(section.sh_offset, bytes.data(), available)) return false;
    size_t length = ValidBlockLength(bytes.data(), available);
    if (length == 0) return false;
    bytes.resize(length);
    block = std::move(bytes);
    return true;
  }
  return false;
}

// Compares a wide text with an ASCII one, ignoring letter case.
bool EqualsNoCase(const wchar_t *text, size_t length, const char *ascii) {
  if (std::strlen(ascii) != length) return false;
  for (size_t i = 0; i < length; ++i) {
    if (std::towlower(static_cast<wint_t>(text[i])) != std::towlower(static_cast<unsigned char>(ascii[i])))
      return false;
  }
  return true;
}

// The value of a hexadecimal digit, or -1.
int HexDigit(wchar_t c) {
  if (c >= L'0' && c <= L'9') return c - L'0';
  if (c >= L'a' && c <= L'f') return c - L'a' + 10;
  if (c >= L'A' && c <= L'F') return c - L'A' + 10;
  return -1;
}

}  // namespace

DWORD GetFileVersionInfoSizeW(LPCWSTR path, LPDWORD handle) {
  if (handle != nullptr) *handle = 0;
  std::vector<unsigned char> block;
  if (!ReadBlock(path, block)) return 0;
  return static_cast<DWORD>(block.size());
}

// Reads the file again, so the block may have grown since GetFileVersionInfoSizeW; the length test
// catches that before the copy. A null buffer gives the same error as a short one.
BOOL GetFileVersionInfoW(LPCWSTR path, DWORD, DWORD length, LPVOID data) {
  std::vector<unsigned char> block;
  if (!ReadBlock(path, block)) return FALSE;
  if (data == nullptr || length < block.size()) {
    SetLastError(ERROR_INSUFFICIENT_BUFFER);
    return FALSE;
  }
  std::memcpy(data, block.data(), block.size());
  return TRUE;
}

// Answers two queries, matched without regard to letter case. Translation gives 4 bytes, the two
// 16-bit values at 12; FileVersion gives the text, with a length in characters that counts the
// zero. Both results point into `block`, so they are not to be freed and last only as long as it
// does.
BOOL VerQueryValueW(LPCVOID block, LPCWSTR subBlock, LPVOID *value, UINT *length) {
  if (block == nullptr || subBlock == nullptr || value == nullptr || length == nullptr) return FALSE;
  auto *bytes = static_cast<const unsigned char *>(block);
  // The block came whole from GetFileVersionInfoW: its own length bounds it.
  if (std::memcmp(bytes, kMagic, sizeof(kMagic)) != 0) return FALSE;
  if (ValidBlockLength(bytes, Le32(bytes + 8)) == 0) return FALSE;

  const std::wstring query(subBlock);
  if (EqualsNoCase(query.data(), query.size(), "\\VarFileInfo\\Translation")) {
    *value = const_cast<unsigned char *>(bytes + 12);
    *length = 4;
    return TRUE;
  }
  // "\StringFileInfo\" + 8 hex digits + "\FileVersion"
  const char kPrefix[] = "\\StringFileInfo\\";
  const char kSuffix[] = "\\FileVersion";
  const size_t prefix = sizeof(kPrefix) - 1;
  const size_t suffix = sizeof(kSuffix) - 1;
  if (query.size() != prefix + 8 + suffix || !EqualsNoCase(query.data(), prefix, kPrefix) ||
      !EqualsNoCase(query.data() + prefix + 8, suffix, kSuffix))
    return FALSE;
  uint32_t pair = 0;
  for (size_t i = 0; i < 8; ++i) {
    int digit = HexDigit(query[prefix + i]);
    if (digit < 0) return FALSE;
    pair = pair << 4 | static_cast<uint32_t>(digit);
  }
  // For "040904b0" the pair is 0x040904B0, which matches a block holding 0x0409 at 12 and 0x04B0
  // at 14. A query for another pair fails.
  if (pair != (static_cast<uint32_t>(Le16(bytes + 12)) << 16 | Le16(bytes + 14))) return FALSE;
  *value = const_cast<unsigned char *>(bytes + kHeaderSize);
  *length = Le32(bytes + 16) + 1;
  return TRUE;
}

// Takes the first of the three variables that is set and not empty; a locale missing from the
// table, such as "C" or "de_DE", gives 0x0409.
LANGID GetUserDefaultLangID() {
  const char *locale = nullptr;
  for (const char *name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    locale = std::getenv(name);
    if (locale != nullptr && *locale != '\0') break;
  }
  if (locale == nullptr) return 0x0409;
  struct Known {
    const char *prefix;
    LANGID id;
  };
  static const Known kKnown[] = {
      {"zh_CN", 0x0804}, {"zh_TW", 0x0404}, {"zh_HK", 0x0C04}, {"zh_SG", 0x1004},
      {"en_US", 0x0409}, {"en_GB", 0x0809}, {"ja_JP", 0x0411}, {"ko_KR", 0x0412},
  };
  for (const Known &known : kKnown) {
    size_t n = std::strlen(known.prefix);
    // The name must end right after the prefix or go on with a charset or modifier: "zh_CN.UTF-8"
    // gives 0x0804.
    if (std::strncmp(locale, known.prefix, n) == 0 && (locale[n] == '\0' || locale[n] == '.' || locale[n] == '@'))
      return known.id;
  }
  return 0x0409;
}
