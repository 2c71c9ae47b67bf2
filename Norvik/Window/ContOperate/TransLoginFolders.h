// The trade login's folders: the brokers used before (one file per broker id
// in the BrokerId folder), the saved accounts (one folder per account in the
// User folder, holding "Account.json") and the removal of an account's
// folder.
//
// Order of use: many Linux mounts keep no access times (relatime, noatime),
// so an entry's time is the later of its access and modification times, and
// an account folder also counts the modification time of its Account.json,
// which every good login rewrites. Newest first; equal times by name.
//
// Paths are wide text, UTF-8 on disk; a folder path ends with "/".
// Stateless; any thread.
#pragma once

#include <string>
#include <vector>

// The names of the entries of `brokerIdDir` that are no folders, used last
// first. False when the folder cannot be listed.
bool ListBrokersByUse(const std::wstring &brokerIdDir, std::vector<std::wstring> *names);

// The names of the folders of `userDir` that hold an "Account.json", used
// last first. False when the folder cannot be listed.
bool ListSavedAccountsByUse(const std::wstring &userDir, std::vector<std::wstring> *names);

// Removes `path` and, when it is a folder, everything in it. Symbolic links
// are removed as links and never followed, so nothing outside the tree is
// touched. Entries that cannot be removed stay; a folder that cannot be
// listed is left as it is.
void DeleteFolderTree(const std::wstring &path);
