// The main window's current K-line period and custom count: set by its
// period buttons, its period radios and its answer to a period chosen by
// dialog; read by a quote view when it puts a contract on its K-line chart.
// They live beside each quote view's own period, which its chart page and
// menu use. UI thread only.
#pragma once

extern int CurrentKlinePeriod;  // a K-line period code, 0 ("1分钟") at start
extern int CurrentPeriodCount;  // N of the custom periods 9 and 13
