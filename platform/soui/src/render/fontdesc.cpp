/*
 * Reads font descriptions made of comma-separated key:value parts and maps Windows face names to
 * installed families. Parsing works on a copy of the caller's description, so keys that are absent
 * keep their values and a malformed part changes nothing.
 */
#include "soui/render/fontdesc.h"

#include "TextScan.h"
#include "Utf8.h"

namespace SOUI {
namespace {

constexpr long kMaxFontSize = 10000;

struct FaceAlias {
  const wchar_t *windowsFace;
  const char *family;
};

// The Windows faces the layouts name, and the installed families that draw
// Chinese text in the same manner (sans for the Hei faces, serif for Song).
constexpr FaceAlias kFaceAliases[] = {
    {L"微软雅黑", "Noto Sans CJK SC"},  {L"Microsoft YaHei", "Noto Sans CJK SC"},
    {L"黑体", "Noto Sans CJK SC"},      {L"SimHei", "Noto Sans CJK SC"},
    {L"宋体", "Noto Serif CJK SC"},     {L"SimSun", "Noto Serif CJK SC"},
    {L"新宋体", "Noto Serif CJK SC"},   {L"NSimSun", "Noto Serif CJK SC"},
};

}  // namespace

bool ParseFontDesc(std::wstring_view text, FontDesc *desc) {
  FontDesc result = *desc;
  while (!text.empty()) {
    const size_t comma = text.find(L',');
    const std::wstring_view part = TrimBlanks(text.substr(0, comma));
    text = comma == std::wstring_view::npos ? std::wstring_view() : text.substr(comma + 1);
    // Empty parts are skipped, so doubled or trailing commas are accepted, but a part without a
    // colon fails the whole text.
    if (part.empty()) continue;
    const size_t colon = part.find(L':');
    if (colon == std::wstring_view::npos) return false;
    const std::wstring_view key = TrimBlanks(part.substr(0, colon));
    const std::wstring_view value = TrimBlanks(part.substr(colon + 1));
    if (EqualsNoCase(key, L"face")) {
      result.face.assign(value);
      continue;
    }
    // A key that is neither a flag nor size falls through and is ignored, whatever its value.
    bool *flag = nullptr;
    if (EqualsNoCase(key, L"bold")) flag = &result.bold;
    else if (EqualsNoCase(key, L"italic")) flag = &result.italic;
    else if (EqualsNoCase(key, L"underline")) flag = &result.underline;
    else if (EqualsNoCase(key, L"strike")) flag = &result.strike;
    long number = 0;
    if (flag) {
      // The limit of 1 admits only 0 and 1 in value, so "bold:2" is refused.
      if (!ParseDecimal(value, 1, &number)) return false;
      *flag = number != 0;
    } else if (EqualsNoCase(key, L"size")) {
      // Zero is refused here, and the upper limit keeps the later cast to int within range.
      if (!ParseDecimal(value, kMaxFontSize, &number) || number == 0) return false;
      result.size = static_cast<int>(number);
    }
  }
  *desc = std::move(result);
  return true;
}

std::string MapFontFace(std::wstring_view face) {
  face = TrimBlanks(face);
  for (const FaceAlias &alias : kFaceAliases) {
    if (EqualsNoCase(face, alias.windowsFace)) return alias.family;
  }
  // A face outside the table passes through trimmed; its length is given because a view need not
  // end in a zero.
  return WideToUtf8(face.data(), static_cast<int>(face.size()));
}

}  // namespace SOUI
