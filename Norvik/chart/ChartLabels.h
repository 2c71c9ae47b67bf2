// The texts and menu items the quote view's chart page is labelled and
// driven with: the K-line period labels of its titles, the indicator titles
// and the indicator names the parameter dialog is opened by, and the items
// of the chart menu ("SMENUEX:menu_chart") that mark and choose them.
//
// Codes: K-line periods 0 "1分钟" .. 13 "%d天"; main indicators 1 MA组合,
// 2 BOLL, 3 PUBU, 4 VEZ, 5 DDHX; sub indicators 0 VOL .. 11 MACD能量棒 (the
// "idx" of a sub pane). Unknown codes give empty texts and no item.
#pragma once

#include <soui/SString.h>

class CIdxConfig;

// The period's label in titles: "1分钟" ... "年线"; the custom periods 9
// and 13 are "%d分钟" and "%d天" of `customCount`.
SOUI::SStringW PeriodLabel(int period, int customCount);
// The strftime format of a bar's time on the K-line's time axis: the date
// ("%Y-%m-%d") for the day, week, month, year and N-day periods, the day
// and the minute ("%m-%d %H:%M") for the minute periods.
const wchar_t *TimeAxisFormat(int period);
// The item of the chart menu that marks `period`; 0 for none.
int PeriodMenuItem(int period);
// The period a period item of the chart menu sets on the view itself (701,
// 706, 708 to 712), or -1 when the item is not one of them.
int DirectPeriodOfItem(int item);
// The period a period item asks the main window for (702 to 705, 707, 713,
// 714: periods that need its dialogs or its own state), or -1.
int AnyPeriodOfItem(int item);

// Main indicators: the item 1211 .. 1215 of a code and back (-1: none).
int MainIndicatorMenuItem(int code);
int MainIndicatorOfItem(int item);
// "ma", "boll", "pubu"; empty for the others.
SOUI::SStringW MainIndicatorName(int code);

// Sub indicators: the code of an item 1221 .. 1223 or 1231 .. 1238, -1 for
// other items.
int SubIndicatorOfItem(int item);
// The pane title with the current parameters of `config`: "VOL", "VR(%d)",
// "MACD(%d,%d,%d)" (the long period first) ... empty for MACD能量棒.
SOUI::SStringW SubIndicatorTitle(int code, const CIdxConfig &config);
// "vol", "vr", "macd" ... empty for MACD能量棒.
SOUI::SStringW SubIndicatorName(int code);
