// Version information read back from program files: this test program
// carries a block (see CMakeLists.txt), and small ELF files built here break
// the file or the block one way at a time.
#include <windows.h>

#include <elf.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

namespace {

// The version this test program was built with.
constexpr wchar_t kOwnVersion[] = L"1.2.3.4";

// Builds the string from the returned length rather than by looking for the terminator.
std::wstring OwnPath() {
  wchar_t path[MAX_PATH];
  DWORD n = GetModuleFileNameW(nullptr, path, MAX_PATH);
  return std::wstring(path, n);
}

// Reads in binary mode so no byte is changed. A file that cannot be opened gives an empty string,
// which the caller has to check for.
std::string ReadAll(const std::filesystem::path &path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// Overwrites bytes in place and never grows the string, so offset plus the size of T must lie
// within it. Callers name T to fix the field width, and memcpy allows offsets that are not aligned
// for T. The value is stored in the host's byte order.
template <class T>
void Put(std::string &bytes, size_t offset, T value) {
  std::memcpy(bytes.data() + offset, &value, sizeof(value));
}

// A block as the layout table in win32/version.h draws it.
std::string Block(WORD language, WORD codePage, const std::wstring &text) {
  std::string block(20 + 4 * (text.size() + 1), '\0');
  // Seven letters and the literal's own zero make up the eight bytes.
  std::memcpy(block.data(), "NVKVERS", 8);
  Put<uint32_t>(block, 8, static_cast<uint32_t>(block.size()));
  Put<uint16_t>(block, 12, language);
  Put<uint16_t>(block, 14, codePage);
  // Counts characters without the terminator, whereas the length at offset 8 is in bytes and
  // covers the whole block.
  Put<uint32_t>(block, 16, static_cast<uint32_t>(text.size()));
  // Copies wchar_t as it lies in memory, which relies on it being four bytes wide. The terminator
  // is already there from the zero fill.
  std::memcpy(block.data() + 20, text.data(), 4 * text.size());
  return block;
}

// Where BuildElf put things, for the cases that break them.
struct ElfLayout {
  // Counted in bytes from the start of the file, as are namesOffset and sectionsOffset.
  size_t blockOffset;
  size_t namesOffset;
  size_t versionNameOffset;  // inside the name table
  size_t sectionsOffset;     // the table: null, the version section, the names
};

// A 64-bit little-endian ELF file with a section `sectionName` holding
// `content` and a section-name table; no program headers.
std::string BuildElf(const std::string &content, const std::string &sectionName = ".norvik_version",
                     ElfLayout *layout = nullptr) {
  // The length 11 is given because the literal holds zeros and would otherwise end at the first
  // one. The table thus has the empty name at 0, ".shstrtab" at 1 and the version section's name
  // at 11.
  const std::string names = std::string("\0.shstrtab\0", 11) + sectionName + '\0';
  ElfLayout at;
  at.blockOffset = sizeof(Elf64_Ehdr);
  at.namesOffset = at.blockOffset + content.size();
  at.versionNameOffset = 11;
  // Rounds up to a multiple of 8 for the section headers. With a 52-byte block the names start at
  // 64 + 52 = 116 and take 27 bytes, so 143 becomes 144.
  at.sectionsOffset = (at.namesOffset + names.size() + 7) / 8 * 8;

  Elf64_Ehdr header{};
  std::memcpy(header.e_ident, ELFMAG, SELFMAG);
  header.e_ident[EI_CLASS] = ELFCLASS64;
  header.e_ident[EI_DATA] = ELFDATA2LSB;
  header.e_ident[EI_VERSION] = EV_CURRENT;
  header.e_type = ET_EXEC;
  header.e_machine = EM_X86_64;
  header.e_version = EV_CURRENT;
  header.e_ehsize = sizeof(Elf64_Ehdr);
  header.e_shoff = at.sectionsOffset;
  header.e_shentsize = sizeof(Elf64_Shdr);
  header.e_shnum = 3;
  // Index of the name table in the sections array below; it must change if the entries are
  // reordered.
  header.e_shstrndx = 2;

  // Entry 0 stays all zero, as ELF reserves it for the null section.
  Elf64_Shdr sections[3]{};
  sections[1].sh_name = static_cast<Elf64_Word>(at.versionNameOffset);
  sections[1].sh_type = SHT_PROGBITS;
  sections[1].sh_flags = SHF_ALLOC;
  sections[1].sh_offset = at.blockOffset;
  sections[1].sh_size = content.size();
  // Offset 1 in the name table, where ".shstrtab" begins.
  sections[2].sh_name = 1;
  sections[2].sh_type = SHT_STRTAB;
  sections[2].sh_offset = at.namesOffset;
  sections[2].sh_size = names.size();

  // The zero fill also covers the gap left by rounding up the table offset.
  std::string file(at.sectionsOffset + sizeof(sections), '\0');
  std::memcpy(file.data(), &header, sizeof(header));
  std::memcpy(file.data() + at.blockOffset, content.data(), content.size());
  std::memcpy(file.data() + at.namesOffset, names.data(), names.size());
  std::memcpy(file.data() + at.sectionsOffset, sections, sizeof(sections));
  if (layout != nullptr) *layout = at;
  return file;
}

// Turns a section index and an offset within its header into a file offset for Put. For sh_size of
// section 1 with the table at 144, that is 144 + 64 + 32 = 240.
size_t SectionField(const ElfLayout &at, int index, size_t fieldOffset) {
  return at.sectionsOffset + index * sizeof(Elf64_Shdr) + fieldOffset;
}

// Gives each test a scratch folder and the helpers to write a file there and query its version.
// The process id in the folder name keeps test programs running at the same time apart.
class VersionInfoTest : public ::testing::Test {
 protected:
  void SetUp() override {
    m_folder = std::filesystem::temp_directory_path() / ("win32ver" + std::to_string(getpid()));
    std::filesystem::create_directories(m_folder);
  }
  void TearDown() override {
    // The overload taking an error code does not throw when removal fails, so cleanup cannot fail
    // a test.
    std::error_code ignored;
    std::filesystem::remove_all(m_folder, ignored);
  }

  std::wstring Write(const std::string &name, const std::string &bytes) {
    // Replaces an earlier file of the same name. The stream is a temporary, so it is flushed and
    // closed at the end of this statement, before a caller opens the path.
    std::ofstream(m_folder / name, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return (m_folder / name).wstring();
  }

  // The file's version text through the calls a program makes, or nothing
  // when the size call answers 0.
  static std::optional<std::wstring> VersionOf(const std::wstring &path, WORD language = 0x0804,
                                               WORD codePage = 0x04B0) {
    // A nonzero start shows that the size call really writes 0 here, even when it finds no
    // version.
    DWORD handle = 7;
    DWORD size = GetFileVersionInfoSizeW(path.c_str(), &handle);
    EXPECT_EQ(handle, 0u);
    if (size == 0) return std::nullopt;
    std::vector<unsigned char> block(size + 1);
    if (!GetFileVersionInfoW(path.c_str(), 0, size, block.data())) return std::nullopt;
    wchar_t query[64];
    // Four hex digits each for language and code page: the defaults give "080404B0".
    swprintf(query, 64, L"\\StringFileInfo\\%04X%04X\\FileVersion", language, codePage);
    LPVOID value = nullptr;
    UINT length = 0;
    if (!VerQueryValueW(block.data(), query, &value, &length)) return std::nullopt;
    // The reported length includes the terminator, which the string must not contain.
    return std::wstring(static_cast<const wchar_t *>(value), length - 1);
  }

  std::filesystem::path m_folder;
};

}  // namespace

TEST_F(VersionInfoTest, ReadsTheBlockTheBuildPutIntoThisProgram) {
  const std::wstring self = OwnPath();
  DWORD size = GetFileVersionInfoSizeW(self.c_str(), nullptr);
  ASSERT_EQ(size, 20u + 4 * (std::wcslen(kOwnVersion) + 1));
  std::vector<unsigned char> block(size + 1, 0);
  ASSERT_TRUE(GetFileVersionInfoW(self.c_str(), 0, size, block.data()));

  LPVOID value = nullptr;
  UINT length = 0;
  ASSERT_TRUE(VerQueryValueW(block.data(), L"\\VarFileInfo\\Translation", &value, &length));
  // Bytes here, not characters: one pair of 16-bit words, language first and code page second.
  ASSERT_EQ(length, 4u);
  const WORD *pair = static_cast<const WORD *>(value);
  EXPECT_EQ(pair[0], 0x0804);
  EXPECT_EQ(pair[1], 0x04B0);

  struct Query {
    const wchar_t *subBlock;
    bool found;
  };
  const Query queries[] = {
      {L"\\StringFileInfo\\080404B0\\FileVersion", true},
      {L"\\StringFileInfo\\080404b0\\fileversion", true},
      {L"\\StringFileInfo\\040904B0\\FileVersion", false},  // a pair the block does not hold
      {L"\\StringFileInfo\\080404B0\\ProductVersion", false},
      {L"\\StringFileInfo\\0804-4B0\\FileVersion", false},
      {L"\\StringFileInfo\\080404B0\\FileVersion\\", false},
      {L"\\", false},
      {L"", false},
  };
  for (const Query &q : queries) {
    SCOPED_TRACE(testing::PrintToString(std::wstring(q.subBlock)));
    // Cleared for each query, since a hit leaves a pointer behind that would hide whether the next
    // miss returns null.
    value = nullptr;
    length = 0;
    ASSERT_EQ(VerQueryValueW(block.data(), q.subBlock, &value, &length), q.found ? TRUE : FALSE);
    if (!q.found) {
      EXPECT_EQ(value, nullptr);
      continue;
    }
    // For a text value the length counts characters, terminator included, so 8 here.
    EXPECT_EQ(length, std::wcslen(kOwnVersion) + 1);
    EXPECT_STREQ(static_cast<const wchar_t *>(value), kOwnVersion);
  }
}

TEST_F(VersionInfoTest, RefusesABufferSmallerThanTheBlock) {
  const std::wstring self = OwnPath();
  DWORD size = GetFileVersionInfoSizeW(self.c_str(), nullptr);
  ASSERT_GT(size, 0u);
  // The fill pattern shows whether a refused call wrote anything: the buffer must come back
  // unchanged.
  std::vector<unsigned char> block(size, 0xAB);
  EXPECT_FALSE(GetFileVersionInfoW(self.c_str(), 0, size - 1, block.data()));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INSUFFICIENT_BUFFER));
  EXPECT_EQ(block, std::vector<unsigned char>(size, 0xAB));
}

TEST_F(VersionInfoTest, ABuiltFileWithAValidBlockIsRead) {
  // Uses a language and code page other than the defaults, so the pair must come from the block
  // and not from a constant.
  EXPECT_EQ(VersionOf(Write("ok", BuildElf(Block(0x0409, 0x04E4, L"10.20.30.40"))), 0x0409, 0x04E4),
            std::optional<std::wstring>(L"10.20.30.40"));
  // Section padding after the block is not part of it.
  std::wstring padded = Write("padded", BuildElf(Block(0x0804, 0x04B0, L"1.0.0.1") + std::string(12, '\0')));
  // The section holds 64 bytes, but the size reported is the 52 the block states for itself.
  EXPECT_EQ(GetFileVersionInfoSizeW(padded.c_str(), nullptr), 20u + 4 * 8);
  EXPECT_EQ(VersionOf(padded), std::optional<std::wstring>(L"1.0.0.1"));
}

TEST_F(VersionInfoTest, FilesWithoutAValidBlockHaveNone) {
  const std::string good = Block(0x0804, 0x04B0, L"1.0.0.1");
  ElfLayout at;
  // Here the block starts at 64, the names at 116 and the section table at 144; the cases below
  // aim their changes through these offsets.
  const std::string elf = BuildElf(good, ".norvik_version", &at);
  // Each case changes its own copy of the good file, so a refusal can be traced to that one
  // change.
  auto broken = [&](const std::function<void(std::string &)> &change) {
    std::string file = elf;
    change(file);
    return file;
  };
  // One character over the limit, so the block is well formed apart from its length.
  std::string tooLongText(win32::kVersionTextMax + 1, '1');
  std::string self = ReadAll(std::filesystem::path(OwnPath()));
  // Guards against an unread program: the header copy and the cuts below need the bytes to be
  // there.
  ASSERT_GT(self.size(), 4096u);
  Elf64_Ehdr selfHeader;
  // Supplies e_shoff, so the real program can be cut exactly at its section table, or 100 bytes
  // into it, which is partway through the second 64-byte entry.
  std::memcpy(&selfHeader, self.data(), sizeof(selfHeader));

  struct Case {
    const char *name;
    std::string bytes;
    // ERROR_BAD_FORMAT goes with files whose ELF header is unusable; ERROR_RESOURCE_TYPE_NOT_FOUND
    // goes with those whose header passes but which yield no valid block.
    DWORD error;
  };
  // Some values are chosen to fail narrowly. A name table of 20 bytes still holds the start of the
  // name at 11 but not its end at 27. A text length of 6 is one less than the real 7. Block offset
  // 24 is the second character, after the 20-byte header and the first. The section table offset
  // near the top of 64 bits makes offset plus table size overflow, so a bounds check that simply
  // adds them would let it through.
  const Case cases[] = {
      {"empty file", "", ERROR_BAD_FORMAT},
      {"text file", "FileVersion 1.0.0.1\n", ERROR_BAD_FORMAT},
      {"header cut short", elf.substr(0, 40), ERROR_BAD_FORMAT},
      {"32-bit class", broken([](std::string &f) { f[EI_CLASS] = ELFCLASS32; }), ERROR_BAD_FORMAT},
      {"big-endian", broken([](std::string &f) { f[EI_DATA] = ELFDATA2MSB; }), ERROR_BAD_FORMAT},
      {"odd section entry size",
       broken([](std::string &f) { Put<uint16_t>(f, offsetof(Elf64_Ehdr, e_shentsize), 40); }), ERROR_BAD_FORMAT},
      {"no such section", BuildElf(good, ".rodata"), ERROR_RESOURCE_TYPE_NOT_FOUND},
      {"longer section name", BuildElf(good, ".norvik_version2"), ERROR_RESOURCE_TYPE_NOT_FOUND},
      {"shorter section name", BuildElf(good, ".norvik_versio"), ERROR_RESOURCE_TYPE_NOT_FOUND},
      {"no sections", broken([](std::string &f) { Put<uint16_t>(f, offsetof(Elf64_Ehdr, e_shnum), 0); }),
       ERROR_RESOURCE_TYPE_NOT_FOUND},
      {"section table past the end",
       broken([&](std::string &f) { Put<uint64_t>(f, offsetof(Elf64_Ehdr, e_shoff), f.size() - 8); }),
       ERROR_RESOURCE_TYPE_NOT_FOUND},
      {"section table offset wraps",
       broken([&](std::string &f) { Put<uint64_t>(f, offsetof(Elf64_Ehdr, e_shoff), ~uint64_t{0} - 16); }),
       ERROR_RESOURCE_TYPE_NOT_FOUND},
      {"name table index out of range",
       broken([](std::string &f) { Put<uint16_t>(f, offsetof(Elf64_Ehdr, e_shstrndx), 3); }),
       ERROR_RESOURCE_TYPE_NOT_FOUND},
      {"name table is not a string table",
       broken([&](std::string &f) { Put<uint32_t>(f, SectionField(at, 2, offsetof(Elf64_Shdr, sh_type)), SHT_PROGBITS); }),
       ERROR_RESOURCE_TYPE_NOT_FOUND},
      {"name table past the end",
       broken([&](std::string &f) { Put<uint64_t>(f, SectionField(at, 2, offsetof(Elf64_Shdr, sh_offset)), f.size()); }),
       ERROR_RESOURCE_TYPE_NOT_FOUND},
      {"name runs off the name table",
       broken([&](std::string &f) { Put<uint64_t>(f, SectionField(at, 2, offsetof(Elf64_Shdr, sh_size)), 20); }),
       ERROR_RESOURCE_TYPE_NOT_FOUND},
      {"name offset past the name table",
       broken([&](std::string &f) { Put<uint32_t>(f, SectionField(at, 1, offsetof(Elf64_Shdr, sh_name)), 0xFFFFFFF0u); }),
       ERROR_RESOURCE_TYPE_NOT_FOUND},
      {"section data past the end",
       broken([&](std::string &f) { Put<uint64_t>(f, SectionField(at, 1, offsetof(Elf64_Shdr, sh_offset)), f.size() - 10); }),
       ERROR_RESOURCE_TYPE_NOT_FOUND},
      {"section shorter than its block",
       broken([&](std::string &f) { Put<uint64_t>(f, SectionField(at, 1, offsetof(Elf64_Shdr, sh_size)), good.size() - 4); }),
       ERROR_RESOURCE_TYPE_NOT_FOUND},
      {"section without contents",
       broken([&](std::string &f) { Put<uint32_t>(f, SectionField(at, 1, offsetof(Elf64_Shdr, sh_type)), SHT_NOBITS); }),
       ERROR_RESOURCE_TYPE_NOT_FOUND},
      {"wrong magic", broken([&](std::string &f) { f[at.blockOffset] = 'X'; }), ERROR_RESOURCE_TYPE_NOT_FOUND},
      {"block length off by four",
       broken([&](std::string &f) { Put<uint32_t>(f, at.blockOffset + 8, static_cast<uint32_t>(good.size() - 4)); }),
       ERROR_RESOURCE_TYPE_NOT_FOUND},
      {"text length disagrees",
       broken([&](std::string &f) { Put<uint32_t>(f, at.blockOffset + 16, 6); }), ERROR_RESOURCE_TYPE_NOT_FOUND},
      {"text without its zero",
       broken([&](std::string &f) { Put<uint32_t>(f, at.blockOffset + good.size() - 4, L'9'); }),
       ERROR_RESOURCE_TYPE_NOT_FOUND},
      {"zero inside the text",
       broken([&](std::string &f) { Put<uint32_t>(f, at.blockOffset + 24, 0); }), ERROR_RESOURCE_TYPE_NOT_FOUND},
      {"text too long",
       BuildElf(Block(0x0804, 0x04B0, std::wstring(tooLongText.begin(), tooLongText.end()))),
       ERROR_RESOURCE_TYPE_NOT_FOUND},
      {"program cut inside its header", self.substr(0, 63), ERROR_BAD_FORMAT},
      {"program cut before its section table", self.substr(0, selfHeader.e_shoff), ERROR_RESOURCE_TYPE_NOT_FOUND},
      {"program cut inside its section table", self.substr(0, selfHeader.e_shoff + 100),
       ERROR_RESOURCE_TYPE_NOT_FOUND},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    std::wstring path = Write("case", c.bytes);
    // Reset so that the code checked below comes from this call and not from the case before.
    SetLastError(ERROR_SUCCESS);
    EXPECT_EQ(GetFileVersionInfoSizeW(path.c_str(), nullptr), 0u);
    EXPECT_EQ(GetLastError(), c.error);
    // Far larger than the 52-byte good block, so a refusal of its broken copies cannot be blamed
    // on the buffer.
    std::vector<unsigned char> block(1024, 0);
    EXPECT_FALSE(GetFileVersionInfoW(path.c_str(), 0, static_cast<DWORD>(block.size()), block.data()));
  }
}

TEST_F(VersionInfoTest, MissingFilesAndFoldersHaveNone) {
  const std::wstring missing = (m_folder / "missing").wstring();
  EXPECT_EQ(GetFileVersionInfoSizeW(missing.c_str(), nullptr), 0u);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
  // A folder and an empty path must answer 0 as well; which error they set is not pinned down.
  EXPECT_EQ(GetFileVersionInfoSizeW(m_folder.wstring().c_str(), nullptr), 0u);
  EXPECT_EQ(GetFileVersionInfoSizeW(L"", nullptr), 0u);
}

TEST(UserDefaultLangIdTest, FollowsTheLocaleSettingsInOrder) {
  struct Case {
    const char *all;
    const char *messages;
    const char *lang;
    // The low ten bits are the language and the rest the regional variant: 0x0804 is variant 2 of
    // language 4, and 0x0C04 is variant 3 of the same language.
    LANGID id;
  };
  // LC_ALL wins over LC_MESSAGES, which wins over LANG, and an empty value counts as unset. The
  // encoding after the dot does not matter. "zh_CNX" must not match on its first five letters;
  // like "C" and no setting at all, it falls back to 0x0409.
  const Case cases[] = {
      {nullptr, nullptr, "zh_CN.UTF-8", 0x0804},
      {nullptr, nullptr, "zh_TW.Big5", 0x0404},
      {nullptr, nullptr, "zh_HK", 0x0C04},
      {nullptr, nullptr, "en_GB.UTF-8", 0x0809},
      {nullptr, nullptr, "ja_JP.eucJP", 0x0411},
      {nullptr, nullptr, "zh_CNX", 0x0409},
      {nullptr, nullptr, "C", 0x0409},
      {nullptr, nullptr, nullptr, 0x0409},
      {nullptr, "ko_KR.UTF-8", "zh_CN.UTF-8", 0x0412},
      {"zh_CN.GBK", "ko_KR.UTF-8", "en_US.UTF-8", 0x0804},
      {"", "", "zh_SG.UTF-8", 0x1004},
  };
  const char *names[] = {"LC_ALL", "LC_MESSAGES", "LANG"};
  // An optional keeps unset apart from set but empty, and holds a copy because later setenv calls
  // may invalidate the pointer from getenv.
  std::optional<std::string> saved[3];
  for (int i = 0; i < 3; ++i) {
    if (const char *v = std::getenv(names[i])) saved[i] = v;
  }
  for (const Case &c : cases) {
    // A null pointer must not reach the trace message, and one case has no LANG.
    SCOPED_TRACE(c.lang ? c.lang : "(none)");
    // Same order as names, since the loop pairs the two arrays by index.
    const char *values[] = {c.all, c.messages, c.lang};
    for (int i = 0; i < 3; ++i) {
      if (values[i] != nullptr) {
        setenv(names[i], values[i], 1);
      } else {
        // Removed rather than left alone, so neither the caller's environment nor the case before
        // leaks into this one.
        unsetenv(names[i]);
      }
    }
    EXPECT_EQ(GetUserDefaultLangID(), c.id);
  }
  // Variables that were unset at the start are removed again, not left behind as empty strings.
  for (int i = 0; i < 3; ++i) {
    if (saved[i]) {
      setenv(names[i], saved[i]->c_str(), 1);
    } else {
      unsetenv(names[i]);
    }
  }
}
