// The saved login of one trading account: "Account.json" in the account's
// folder (the user folder followed by the account).
//
// File: one compact JSON object in the system code page,
//   {"account":"<account>","passwd":"<stored password text or empty>"}
// The stored password text is the password as UTF-8 in the enciphered form
// of StoredCipherText.h. The file is created readable by its owner only.
#pragma once

#include <string>

// What "passwd" of a saved login holds.
enum class SavedPasswordState {
  kNotRemembered,  // an empty text: the user did not ask to keep it
  kRemembered,     // a stored text that read back into `password`
  kUnreadable      // missing, not a text, or a text that does not read back
};

struct CSavedLogin {
  std::wstring account;
  std::wstring password;  // empty unless remembered
  SavedPasswordState passwordState = SavedPasswordState::kUnreadable;
};

// The stored text of a password; false when it cannot be stored (its UTF-8
// form is over 1535 bytes long).
bool StoredPasswordText(const std::wstring &password, std::string &hexText);

// Reads a non-empty stored text back into `password`. Accepts only what a
// writer of ours can have produced: hex digits alone, an even number of them,
// at most kStoredHexDigitsMax, deciphering to a zero-terminated Base64 text of
// a UTF-8 password. Texts of the earlier writer, which dropped the digits of
// the ciphertext's leading zero bytes, are read with those bytes put back.
// False (and `password` unchanged) for anything else.
bool RecoverStoredPassword(const std::string &hexText, std::wstring &password);

// Reads the text of an "Account.json" (UTF-8), as ReadAccountFile does.
bool ReadAccountText(const std::string &utf8, CSavedLogin &login);

// Reads the "Account.json" of an account's folder. False when the file is
// missing or is not a JSON object with a text "account"; otherwise the state
// of "passwd" tells an empty text (not remembered) from one that is missing,
// no text or unreadable.
bool ReadAccountFile(const std::wstring &accountFolder, CSavedLogin &login);
