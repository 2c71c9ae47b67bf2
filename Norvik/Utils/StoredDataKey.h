// The key of the program's stored ciphertexts: the start-up configuration, the
// saved-login password and the passwords of the account table.
//
// An installation setting (the CMake cache variable STORED_DATA_KEY), kept out
// of the data it protects. It is 18 characters, ten lower-case letters and
// eight digits; its first 16 bytes are the AES-128 key of AesCbcEncrypt and
// AesCbcDecrypt. Files written under one key read back only under the same
// key. Never log it or write it anywhere.
#pragma once

#include <string>

// The key text. The returned reference stays valid for the life of the
// process; safe from any thread.
const std::string &StoredDataKey();
