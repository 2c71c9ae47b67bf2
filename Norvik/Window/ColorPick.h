// The colour choice of the drawing windows: the system colour dialog over a
// caller's table of custom colours, and the swatch that shows the result.
// Colours are 0xAABBGGRR (red in the low byte). UI thread only.
#pragma once

#include "soui/SWindow.h"

#include <windows.h>

#include <cstdint>

// Runs the colour dialog owned by `owner`, fully open, starting from
// `colour`, offering and updating `customColors` (16 entries, kept by the
// caller from one use to the next). Returns the colour chosen, or `colour`
// when the user cancels; opaque (alpha 0xFF) either way.
uint32_t PickOpaqueColor(HWND owner, uint32_t colour, COLORREF customColors[16]);

// Shows `colour` as the background of `swatch`: its colorBkgnd becomes
// "RGB(r,g,b,a)". A null swatch is ignored.
void ShowSwatchColor(SOUI::SWindow *swatch, uint32_t colour);
