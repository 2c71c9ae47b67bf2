// Font descriptors, the kit's text form of a font:
//   "face:微软雅黑,size:14,bold:1,italic:0,underline:0,strike:0"
// Keys are case-insensitive and may come in any order; keys the painting
// does not use ("style", "blurStyle", "blurRadius", ...) are skipped. The
// size is in pixels at scale 100 (normal density).
#pragma once

#include <string>
#include <string_view>

namespace SOUI {

struct FontDesc {
  std::wstring face = L"微软雅黑";
  int size = 14;
  bool bold = false;
  bool italic = false;
  bool underline = false;
  bool strike = false;
};

// Reads `text` over the defaults of `desc` (keys not given keep their
// value). Returns false, leaving *desc untouched, when a part has no ':' or
// a number or flag is not a decimal integer, or a size is not positive.
bool ParseFontDesc(std::wstring_view text, FontDesc *desc);

// The installed family that stands for a face the layouts name: the Windows
// faces "微软雅黑"/"Microsoft YaHei" and "黑体"/"SimHei" are drawn with
// Noto Sans CJK SC, "宋体"/"SimSun" and "新宋体"/"NSimSun" with Noto Serif
// CJK SC; any other face is returned as it is (UTF-8).
std::string MapFontFace(std::wstring_view face);

}  // namespace SOUI
