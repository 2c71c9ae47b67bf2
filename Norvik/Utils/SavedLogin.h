// The saved login of one trading account: "Account.json" in the account's
// folder (the user folder followed by the account).
//
// File: one compact JSON object in the system code page,
//   {"account":"<account>","passwd":"<stored password text or empty>"}
// The stored password text is the password as UTF-8 in the enciphered form
// of StoredCipherText.h. The file is created readable by its owner only.
#pragma once

#include <string>

struct CSavedLogin {
  std::wstring account;
  std::wstring password;  // empty when the password was not remembered
};

// The stored text of a password; false when it cannot be stored (its UTF-8
// form is over 1535 bytes long).
bool StoredPasswordText(const std::wstring &password, std::string &hexText);

// The password a stored text holds; empty for an empty text. A text that was
// not written by StoredPasswordText (or the earlier writer) gives rubbish.
std::wstring RecoverStoredPassword(const std::string &hexText);

// Reads the "Account.json" of an account's folder. False when the file is
// missing or is not a JSON object with a text "account"; a missing or
// non-text "passwd" gives an empty password.
bool ReadAccountFile(const std::wstring &accountFolder, CSavedLogin &login);
