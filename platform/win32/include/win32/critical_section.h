// Critical sections: process-local locks that the owning thread may enter
// again (recursive), as on Windows. The structure lives wherever the caller
// puts it; Initialize before first use, Delete after last use, and a thread
// leaves as often as it entered.
#pragma once

#include <pthread.h>

#include "win32/types.h"

typedef struct _CRITICAL_SECTION {
  pthread_mutex_t mutex;
} CRITICAL_SECTION, *LPCRITICAL_SECTION;

void InitializeCriticalSection(LPCRITICAL_SECTION section);
// The spin count is a Windows tuning hint; the lock here spins in the C
// library as it sees fit. Always TRUE.
BOOL InitializeCriticalSectionAndSpinCount(LPCRITICAL_SECTION section, DWORD spinCount);
void EnterCriticalSection(LPCRITICAL_SECTION section);
// TRUE when entered without waiting.
BOOL TryEnterCriticalSection(LPCRITICAL_SECTION section);
void LeaveCriticalSection(LPCRITICAL_SECTION section);
void DeleteCriticalSection(LPCRITICAL_SECTION section);
