/*
 * Keeps a separate last-error value for each thread, initially ERROR_SUCCESS.
 */
#include "win32/lasterror.h"

namespace {
thread_local DWORD t_lastError = ERROR_SUCCESS;
}

DWORD GetLastError() { return t_lastError; }

void SetLastError(DWORD errorCode) { t_lastError = errorCode; }
