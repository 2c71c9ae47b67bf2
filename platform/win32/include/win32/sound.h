// PlaySoundW: a WAV file, or the one system sound the program names
// ("SystemStart", a short sound of our own), played by the system's sound
// player (paplay or aplay). Where there is no player or no sound device
// nothing is heard and nothing fails. While a test's launch recorder is set
// (win32/process.h) the request is recorded instead. Any thread.
#pragma once

#include "win32/types.h"

#define SND_SYNC 0x0000u
#define SND_ASYNC 0x0001u
#define SND_NODEFAULT 0x0002u
#define SND_ALIAS 0x00010000u
#define SND_FILENAME 0x00020000u

// `sound` is a path with SND_FILENAME, an alias with SND_ALIAS; `module` must
// be null. With SND_ASYNC the call returns at once, else when the sound has
// ended. FALSE with ERROR_FILE_NOT_FOUND for a missing file or an unknown
// alias, ERROR_INVALID_PARAMETER for a null sound or neither flag.
BOOL PlaySoundW(LPCWSTR sound, HMODULE module, DWORD flags);
