// The local database "data.db" in the program folder: free functions on one
// process-wide SQLite connection.
//
// Threads: the connection belongs to the UI thread. Every function is called
// there, synchronously; nothing is locked.
//
// Conventions shared by every function below:
// - DBOpen must have returned 1 before any other function is called.
// - Every value is bound as a statement parameter, never written into the
//   statement text; texts go in and come out whole, as UTF-8 in the file.
// - Writes return bool (or nothing), lookups return bool found, lists are
//   appended to the caller's vector (not cleared first) in the order the query
//   yields the rows.
// - Failures never throw. Those a function documents as logged go to the
//   program log (glog) at error severity; a text ending with ':' is followed by
//   SQLite's error text. A query that cannot be prepared yields no rows.
// - Bulk writes are bracketed by DBBegin and DBCommit, which offer no
//   rollback, and a failed statement inside a bracket does not end the
//   transaction (DBClearCodeTable alone runs and rolls back its own).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "Utils/DBRecords.h"
#include "Utils/DrawOrderRecord.h"

// ---- Opening and transactions ----------------------------------------------

// Opens (creating when absent) "data.db" in the program folder (ProgramFolder), turns foreign
// keys on and creates the eleven tables that are missing, and the index of
// CONTRACT by COMMODITY when it is missing; existing tables and rows are kept
// as they are. A file held by another process is waited for (a few seconds).
// A file SQLite finds damaged or no database is moved aside (see
// DBDamagedFileKept) and a new one made, by one process at a time (a lock
// on "data.db.lock" beside it, held while the file is opened and checked
// and while it is replaced): another start that found the same file
// damaged waits for it and opens the new one. Returns 1 on success, 0 on
// any failure (logged; DBOpenError tells why).
int DBOpen();
// SQLite's result code of the last DBOpen's failure (SQLITE_BUSY: another
// process holds the file; SQLITE_CANTOPEN, SQLITE_READONLY, SQLITE_PERM: the
// file or folder cannot be written ...); SQLITE_OK after a success.
int DBOpenError();
// The file the last DBOpen found damaged and moved aside, kept beside the
// new one with its rows; empty when it found none.
std::wstring DBDamagedFileKept();

// Closes the connection. The program never needs it (the process end releases
// the file); it exists so that a test can open another file.
void DBClose();

// Run "begin" / "commit"; return SQLite's result code (0 success).
int DBBegin();
int DBCommit();

// ---- Reference tables: exchanges, commodities, contracts, code-table times --

// Empties EXCHANGE, CATEGORY and CONTRACT in one transaction of its own
// (UPDATETIME keeps its history). Returns SQLite's result code: 0, or the
// first step's failure (logged with SQLite's text: "clear of the code table
// is fail:" ...), after which the three tables keep every row.
int DBClearCodeTable();

// Inserts one row with the record's id. Logged on failure
// ("insert into EXCHANGE is fail:" ...).
bool DBInsertExchange(const CExchangeRecord &record);
// The three reals are stored rounded to six significant digits.
bool DBInsertCategory(const CCategoryRecord &record);
// The record's exchange number is not stored.
bool DBInsertContract(const CContractRecord &record);

// Records a completed code-table reload. Logged on failure.
void DBInsertUpdateTime(const std::wstring &time);
// Sets `time` to the greatest stored code-table time (text order); leaves it
// unchanged when none is stored.
void DBSelectLastUpdateTime(std::wstring &time);

void DBSelectExchanges(std::vector<CExchangeRecord> &records);
void DBSelectCategoriesOfExchange(const std::wstring &exchangeNo, std::vector<CCategoryRecord> &records);
// Commodities whose number contains `text` (LIKE: '%' and '_' in `text` are
// wildcards, ASCII letters match either case; an empty text matches all).
void DBSearchCategories(const std::wstring &text, std::vector<CCategoryRecord> &records);
// A contract's COMMODITY is its commodity's row ID, never COMMODITYID (the
// back-end's own number, which need not equal it): the market tree, the
// commodity drop-downs and every joined lookup below go by the row ID.

// Contracts whose COMMODITY equals `commodity`, a commodity's row ID. The
// exchange number stays empty.
void DBSelectContractsOfCommodity(int64_t commodity, std::vector<CContractRecord> &records);
// Contracts whose code or name contains `text` (LIKE, as above); fills id,
// exchange number, contract code and contract name only.
void DBSearchContracts(const std::wstring &text, std::vector<CContractRecord> &records);

// The joined lookups: true and the record filled from the first match, or
// false with the record left as it was.
bool DBSelectContractInfoById(int64_t contractId, CContractInfoRecord &record);
// The contract whose code is `contractCode` exactly, else the one contract
// whose code differs from it in ASCII case only (false when several do).
// Leaves the record's m_isMain untouched.
bool DBSelectContractDetailByCode(const std::wstring &contractCode, CContractDetailRecord &record);
// Sets m_isMain to 1 when the commodity's main contract is this contract.
bool DBSelectContractDetailById(int64_t contractId, CContractDetailRecord &record);

// ---- Watch list -------------------------------------------------------------

// Entries ordered by exchange number, commodity number, is-main first.
void DBSelectOptional(std::vector<COptionalRecord> &records);
// Entries with no account (NULL or empty) yet.
void DBSelectOptionalWithoutAccount(std::vector<COptionalRecord> &records);
// True when an entry with the record's five values exists.
bool DBOptionalExists(const COptionalRecord &record);
// Inserts an entry without account; logged on failure.
bool DBInsertOptional(const COptionalRecord &record);
// Inserts an entry with its account; logged on failure.
void DBInsertOptionalWithAccount(const COptionalRecord &record, const std::wstring &account);
// Gives every entry with the record's five values the account.
void DBSetOptionalAccount(const COptionalRecord &record, const std::wstring &account);
// Deletes every entry with the record's five values.
void DBDeleteOptional(const COptionalRecord &record);
void DBDeleteAllOptional();

// ---- Drawings ---------------------------------------------------------------

// The first DRAW_LINE row with the key; false (record unchanged) when none.
bool DBSelectDrawLineByKey(const std::wstring &key, CDrawLineRecord &record);
// Find or create: fills the record from the first row with the record's key,
// or inserts one and sets the record's id. False (logged) on failure.
bool DBInsertDrawLine(CDrawLineRecord &record);
// Appends the drawings of a chart; true when at least one was appended.
bool DBSelectDrawLineAtts(int64_t drawLineId, std::vector<CDrawLineAttRecord> &records);
// Inserts a drawing and sets the record's id. False (logged) on failure.
bool DBInsertDrawLineAtt(CDrawLineAttRecord &record);
// Changes show, colours, size and style (name, type and time stay).
bool DBUpdateDrawLineAtt(const CDrawLineAttRecord &record);
// Deletes a drawing with its points.
bool DBDeleteDrawLineAtt(const CDrawLineAttRecord &record);
// Deletes a chart's row with its drawings and their points.
bool DBDeleteDrawLine(const CDrawLineRecord &record);
// Appends the points of a drawing; true when at least one was appended.
bool DBSelectDrawLinePoints(int64_t drawLineAttId, std::vector<CDrawLinePointRecord> &records);
// Inserts a point (time as local time text, price to ten decimal places) and
// sets the record's id.
bool DBInsertDrawLinePoint(CDrawLinePointRecord &record);
// Changes a point's time and price.
bool DBUpdateDrawLinePoint(const CDrawLinePointRecord &record);

// ---- Draw orders (owned by the logged-in user's id) -------------------------

// Inserts the order for the account and sets the record's id.
bool DBInsertDrawOrder(int64_t accountId, CDrawOrderRecord &record);
// Changes hands, type, method, price and direction of the row with the id.
bool DBUpdateDrawOrder(const CDrawOrderRecord &record);
bool DBDeleteDrawOrder(int64_t id);
bool DBDeleteDrawOrdersOfAccount(int64_t accountId);
bool DBDeleteDrawOrdersOfContract(int64_t accountId, const std::wstring &contractKey);
// Append the account's orders (triggered 0). Always true.
bool DBSelectDrawOrdersOfAccount(int64_t accountId, std::vector<CDrawOrderRecord> &records);
bool DBSelectDrawOrdersOfContract(int64_t accountId, const std::wstring &contractKey,
                                  std::vector<CDrawOrderRecord> &records);
// Reloads the order's terms by its id (id and triggered stay). Always true,
// found or not.
bool DBSelectDrawOrder(CDrawOrderRecord &record);

// ---- Indicator parameters ---------------------------------------------------

// Sets value, minimum and maximum from the row with the record's names; the
// record keeps its values (the defaults) when there is none.
void DBSelectIdxParam(CIdxParamRecord &record);
// Updates the row with the record's names, or inserts one.
void DBSaveIdxParam(const CIdxParamRecord &record);

// ---- Follower trading accounts ----------------------------------------------
// Passwords are stored enciphered under StoredDataKey, as hexadecimal text.

void DBSelectAccounts(std::vector<CAccountRecord> &records);
bool DBAccountExists(const std::wstring &account);
// Returns the new row's id, or 0 when the insert fails.
int64_t DBInsertAccount(const CAccountRecord &record);
bool DBUpdateAccount(const CAccountRecord &record);
bool DBDeleteAccount(int64_t id);

// The stored form of an account password, and back.
std::wstring DBEncryptPassword(const std::wstring &password);
std::wstring DBDecryptPassword(const std::string &stored);
