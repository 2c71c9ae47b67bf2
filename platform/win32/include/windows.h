// The Win32 subset this system uses, implemented on Linux.
#pragma once

#include "win32/types.h"
#include "win32/codepage.h"
#include "win32/critical_section.h"
#include "win32/debug_output.h"
#include "win32/error.h"
#include "win32/event.h"
#include "win32/file.h"
#include "win32/filesystem.h"
#include "win32/guid.h"
#include "win32/handle.h"
#include "win32/module_path.h"
#include "win32/systemtime.h"
#include "win32/thread.h"
#include "win32/waitable.h"
