// Number formatting shared by every price display and order, the address
// look-up sent with the trade login, and two small file helpers.
//
// All functions are reentrant and keep no state, apart from the look-up host
// setting.
#pragma once

#include <string>

// The number of decimal places of a tick size or price: 0 for a whole number;
// otherwise the digits after the point of its "%.10f" text without trailing
// zeros (at most 10).
int DecimalPlaces(double value);

// A wide printf format ("%.Nf") for prices written with as many decimals as
// `numericText` has after its first "." (trailing zeros not counted); "%.0f"
// when the text has no point.
std::wstring PriceFormatFromText(const std::wstring &numericText);

// The price format for the decimals of a tick size: 0.2 gives "%.1f", 0.05
// gives "%.2f", 1 gives "%.0f".
std::wstring PriceFormatFromTick(double tick);

// The format of a price an order carries or a trader edits: the tick's
// (PriceFormatFromTick) for a tick above 0. A tick of 0 is one not known,
// and no rounding is right without it: the price is printed as it is
// ("%.15g", which gives back every decimal text of up to 15 digits).
std::wstring OrderPriceFormat(double tick);

// Rounds half away from zero at `decimals` places: 2.5 -> 3, -2.5 -> -3,
// 2.675 at 2 -> 2.68. Works on the double as stored, so 1.005 at 2 gives 1.0
// (the double nearest 1.005 lies below it). Gives 0 when `decimals` is
// negative. Scales in 64-bit integers, so prices of any size a contract can
// have round exactly; a value so large that the scaled double has no
// fraction left is returned as it is.
double RoundHalfUp(double value, int decimals);

// The whole number of `tick`s nearest `price` (half away from zero), with
// the tick's decimals: 3503 on a tick of 2 gives 3504, 3500.37 on a tick of
// 0.2 gives 3500.4. Without a known tick (0 or less) no rounding is right:
// the price stands as it is.
double RoundToTick(double price, double tick);

// `price` rounded half up to the tick's decimals, which takes away a
// computed price's binary error; as it is without a known tick.
double RoundToTickDecimals(double price, double tick);

// The host name of the public service whose address the trade login sends as
// its client address. A deployment setting; "localhost" until set. Set it at
// start-up, before the first login.
void SetLookupHost(const std::string &hostName);
std::string GetLookupHost();

// Resolves the look-up host through the system resolver (IPv4 only) and stores
// the dotted text of the first address in `address`, printing "addr:<text>"
// on standard output. Blocks for the resolution. On failure prints
// "gethostbyname error: <reason>" on standard error and returns false with
// `address` unchanged. An answer without an address also returns true and
// leaves `address` unchanged.
bool ResolveLookupHost(std::string &address);

// Reads a file as text in the system code page: 1024-byte blocks, each up to
// its first zero byte, converted to wide text. `maxBytes` -1 reads the whole
// file; otherwise at most `maxBytes` rounded up to whole blocks (1500 reads up
// to 2048 bytes). A character split between two blocks is kept whole. Gives
// an empty text for a null path or a file that cannot be opened; stops at a
// read error or the end of the file.
std::wstring ReadFileToWide(const wchar_t *path, int maxBytes);

// Writes `text`, converted to the system code page, at the end of the file,
// creating it owner-only when missing; with `deleteFirst` the file is removed first, so
// its content is replaced. True when every byte was written; false for a null
// path or a file that cannot be opened.
bool AppendTextToFile(const wchar_t *path, const std::wstring &text, bool deleteFirst);

// True when `name` may name a file or folder directly inside a program
// folder: not empty, not "." or "..", and free of path separators ("/" and
// "\") and control characters. Names that come from a server or the user
// (accounts, broker ids) pass this before they reach a path.
bool IsPlainFileName(const std::wstring &name);

// Creates the folder `path` (its parent must exist) or, when it exists
// already, takes away every right of others on it: only its owner may list
// or enter it. For the folders that hold an account's secrets. True when the
// folder exists owner-only afterwards.
bool MakeOwnerOnlyFolder(const std::wstring &path);

// Creates the file `path` empty, or takes away every right of others on an
// existing one: only its owner may read or write it. True when the file
// exists owner-only afterwards.
bool MakeOwnerOnlyFile(const std::wstring &path);
