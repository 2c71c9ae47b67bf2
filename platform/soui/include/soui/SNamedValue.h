// The named-id table: every control name of the layouts and menus with a
// fixed integer id, so that code finds a control by name or by id. The table
// is generated at build time (soui_add_resources with NAMEDID) and handed to
// the application with SApplication::InitXmlNamedID.
#pragma once

#include <windows.h>

#include <vector>

namespace SOUI {

// One record: the name zero-terminated and zero-filled in 52 characters,
// then the value.
template <class T>
struct TNAMEDVALUE {
  wchar_t strName[52];
  T value;
};

class SNamedID {
 public:
  // Copies `count` records; when `sorted` is FALSE they are sorted here by
  // name in ascending order of character codes.
  void Init(const TNAMEDVALUE<int> *records, int count, BOOL sorted);
  // The id of `name` (exact case), 0 when the table does not have it.
  int Name2Value(LPCWSTR name) const;
  // The first name in table order whose id is `value`, or null.
  LPCWSTR Value2Name(int value) const;
  int Count() const { return static_cast<int>(m_records.size()); }

 private:
  std::vector<TNAMEDVALUE<int>> m_records;
};

}  // namespace SOUI
