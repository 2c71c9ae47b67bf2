/*
 * Defines the two shared period values, both zero at program start.
 */
#include "chart/CurrentPeriod.h"

int CurrentKlinePeriod = 0;
int CurrentPeriodCount = 0;
