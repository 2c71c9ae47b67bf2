// The kit's core in one include.
#pragma once

#include "soui/EventArgs.h"
#include "soui/EventMap.h"
#include "soui/SApplication.h"
#include "soui/SEventSet.h"
#include "soui/SMessageLoop.h"
#include "soui/SNotifyCenter.h"
#include "soui/SObjRef.h"
#include "soui/SObject.h"
#include "soui/SSingleton.h"
#include "soui/SString.h"
#include "soui/TAutoEventMapReg.h"
