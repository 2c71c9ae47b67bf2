// The follower accounts' table "account" on a given SQLite connection.
//
// Norvik keeps the table in its data.db (DBSelectAccounts and the rest of
// DBManager.h run these on the process-wide connection); the multi-account
// program keeps the same table in a database of its own. Both run the same
// statements and store passwords in the same enciphered form, so either
// program reads what the other wrote.
//
// Conventions as in DBManager.h: values are bound, never written into the
// statement text; a null or failing connection behaves like a failed
// statement (no rows, false, 0). The caller's thread owns the connection.
#pragma once

#include <sqlite3.h>

#include <cstdint>
#include <string>
#include <vector>

#include "Utils/DBRecords.h"

// Appends one record per row, passwords deciphered (an empty stored password
// reads as empty); leaves `records` unchanged when the query cannot run.
void AccountTableSelect(sqlite3 *db, std::vector<CAccountRecord> &records);
bool AccountTableExists(sqlite3 *db, const std::wstring &account);
// Returns the new row's id, or 0 when the insert fails.
int64_t AccountTableInsert(sqlite3 *db, const CAccountRecord &record);
// Rewrites the row with the record's id.
bool AccountTableUpdate(sqlite3 *db, const CAccountRecord &record);
bool AccountTableDelete(sqlite3 *db, int64_t id);
