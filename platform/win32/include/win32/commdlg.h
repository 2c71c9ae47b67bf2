// The common dialogs' structures and flags: the file-open dialog and the
// colour picker. The dialogs themselves are the kit's
// (soui/controls/SCommonDialogs.h); only the flags listed are read.
#pragma once

#include "win32/gdi.h"
#include "win32/types.h"

struct HWND__;
typedef HWND__ *HWND;
typedef HMODULE HINSTANCE;

// OPENFILENAMEW.Flags
#define OFN_READONLY 0x00000001
#define OFN_HIDEREADONLY 0x00000004
#define OFN_NOCHANGEDIR 0x00000008
#define OFN_PATHMUSTEXIST 0x00000800
#define OFN_FILEMUSTEXIST 0x00001000
#define OFN_EXPLORER 0x00080000

// CommDlgExtendedError
#define CDERR_STRUCTSIZE 0x0001
#define CDERR_INITIALIZATION 0x0002
#define FNERR_BUFFERTOOSMALL 0x3003

struct OPENFILENAMEW {
  DWORD lStructSize;
  HWND hwndOwner;
  HINSTANCE hInstance;
  // Pairs of a description and its patterns ("*.wav;*.mp3"), each ended by
  // a null character, the list by a second one.
  LPCWSTR lpstrFilter;
  LPWSTR lpstrCustomFilter;
  DWORD nMaxCustFilter;
  DWORD nFilterIndex;  // 1-based; 0 takes the first pair
  // In: the initial file name (or empty). Out: the chosen path.
  LPWSTR lpstrFile;
  DWORD nMaxFile;  // characters, the terminating null included
  LPWSTR lpstrFileTitle;
  DWORD nMaxFileTitle;
  LPCWSTR lpstrInitialDir;
  LPCWSTR lpstrTitle;
  DWORD Flags;
  WORD nFileOffset;
  WORD nFileExtension;
  LPCWSTR lpstrDefExt;
  LPARAM lCustData;
  void *lpfnHook;
  LPCWSTR lpTemplateName;
  void *pvReserved;
  DWORD dwReserved;
  DWORD FlagsEx;
};
typedef OPENFILENAMEW *LPOPENFILENAMEW;
typedef OPENFILENAMEW OPENFILENAME;

// CHOOSECOLORW.Flags
#define CC_RGBINIT 0x00000001
#define CC_FULLOPEN 0x00000002
#define CC_PREVENTFULLOPEN 0x00000004
#define CC_ANYCOLOR 0x00000100

struct CHOOSECOLORW {
  DWORD lStructSize;
  HWND hwndOwner;
  HWND hInstance;
  COLORREF rgbResult;  // in with CC_RGBINIT: the colour first selected
  COLORREF *lpCustColors;  // the caller's 16 custom colours, updated in place
  DWORD Flags;
  LPARAM lCustData;
  void *lpfnHook;
  LPCWSTR lpTemplateName;
};
typedef CHOOSECOLORW *LPCHOOSECOLORW;
typedef CHOOSECOLORW CHOOSECOLOR;
