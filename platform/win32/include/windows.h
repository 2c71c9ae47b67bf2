// The Win32 subset this system uses, implemented on Linux.
#pragma once

#include "win32/types.h"
#include "win32/codepage.h"
#include "win32/handle.h"
#include "win32/lasterror.h"
#include "win32/window.h"
#include "win32/mutex.h"
