/*
 * Fills a GUID with 16 bytes from the kernel's random source and prints a GUID as braced text.
 */
#include "win32/guid.h"

#include <sys/random.h>

#include <cerrno>
#include <cwchar>

HRESULT CoCreateGuid(GUID *guid) {
  if (guid == nullptr) return E_INVALIDARG;
  BYTE bytes[16];
  size_t got = 0;
  // getrandom may deliver fewer bytes than asked or be interrupted by a signal, so each pass asks
  // for the rest.
  while (got < sizeof bytes) {
    const ssize_t n = getrandom(bytes + got, sizeof bytes - got, 0);
    if (n < 0) {
      if (errno == EINTR) continue;
      return E_FAIL;
    }
    got += static_cast<size_t>(n);
  }
  guid->Data1 = static_cast<DWORD>(bytes[0]) << 24 | static_cast<DWORD>(bytes[1]) << 16 |
                static_cast<DWORD>(bytes[2]) << 8 | bytes[3];
  guid->Data2 = static_cast<WORD>(bytes[4] << 8 | bytes[5]);
  // Version 4 (random) in the top nibble of Data3, variant 10xx in Data4[0].
  guid->Data3 = static_cast<WORD>(((bytes[6] & 0x0F) | 0x40) << 8 | bytes[7]);
  // Keeps six random bits under the fixed top two: 0xFF becomes 0xBF and 0x00 becomes 0x80.
  guid->Data4[0] = static_cast<BYTE>((bytes[8] & 0x3F) | 0x80);
  for (int i = 1; i < 8; ++i) guid->Data4[i] = bytes[8 + i];
  return S_OK;
}

int StringFromGUID2(REFGUID guid, LPOLESTR text, int size) {
  // 32 hex digits, 4 hyphens, 2 braces and the terminator, which the returned count includes.
  constexpr int kLength = 39;
  if (text == nullptr || size < kLength) return 0;
  swprintf(text, static_cast<size_t>(size), L"{%08X-%04X-%04X-%02X%02X-%02X%02X%02X%02X%02X%02X}",
           static_cast<unsigned>(guid.Data1), static_cast<unsigned>(guid.Data2), static_cast<unsigned>(guid.Data3),
           guid.Data4[0], guid.Data4[1], guid.Data4[2], guid.Data4[3], guid.Data4[4], guid.Data4[5], guid.Data4[6],
           guid.Data4[7]);
  return kLength;
}
