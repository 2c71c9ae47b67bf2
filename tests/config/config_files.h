// Helpers of the configuration tests: a private program folder and the
// enciphered files an installation tool writes.
#pragma once

#include <string>

#include "support/scratch_folder.h"

// `bytes` in the layered form: Base64, zero-padded to the end of its last
// 16-byte block (or to `cipherBytes` when given), AES-128-CBC under the
// stored-data key with a zero IV, then two hex digits per byte.
std::string SealLayers(const std::string &bytes, bool lowerCase, size_t cipherBytes = 0);

// The raw ciphertext behind SealLayers, for tests that need its first byte.
std::string CipherOf(const std::string &bytes, size_t cipherBytes);

void WriteBytes(const std::string &path, const std::string &bytes);
std::string ReadBytes(const std::string &path);
bool FileExists(const std::string &path);
