// Norvik's installation settings (Utils/InstallSettingsFile.h), applied at
// start-up through the settings' setters.
#pragma once

#include "Utils/InstallSettingsFile.h"

#include <string>

// Reads the settings file at `path` and, only when the whole file is good,
// applies every key it holds. True when the file was applied or does not
// exist; false, with `error` naming the fault (never a value), otherwise.
// Call before the REST service starts.
bool ApplyInstallSettings(const std::wstring &path, std::string *error);
