// The follower windows' account store over Pellar's own database
// (CQXDatabase), so that they list and keep the accounts of this instance's
// "-account". UI thread only.
#pragma once

#include "Window/MAccounts/AccountStore.h"

// The process's store; lives for the whole process.
IAccountStore &QXAccountStore();
