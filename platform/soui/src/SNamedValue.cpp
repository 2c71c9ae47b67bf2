/*
 * Maps names to integers and back over its own copy of a table kept in wcscmp order, which the
 * binary search by name depends on.
 */
#include "soui/SNamedValue.h"

#include <algorithm>
#include <cwchar>

namespace SOUI {
namespace {

bool NameLess(const TNAMEDVALUE<int> &a, const TNAMEDVALUE<int> &b) { return std::wcscmp(a.strName, b.strName) < 0; }

}  // namespace

// With sorted set the records must already be in NameLess order, since nothing here checks it.
void SNamedID::Init(const TNAMEDVALUE<int> *records, int count, BOOL sorted) {
  m_records.assign(records, records + (count > 0 ? count : 0));
  if (!sorted) std::stable_sort(m_records.begin(), m_records.end(), NameLess);
}

int SNamedID::Name2Value(LPCWSTR name) const {
  if (name == nullptr || *name == 0) return 0;
  auto it = std::lower_bound(m_records.begin(), m_records.end(), name,
                             [](const TNAMEDVALUE<int> &r, LPCWSTR n) { return std::wcscmp(r.strName, n) < 0; });
  // An unknown name gives 0, just like a record whose value is 0.
  if (it == m_records.end() || std::wcscmp(it->strName, name) != 0) return 0;
  return it->value;
}

LPCWSTR SNamedID::Value2Name(int value) const {
  for (const auto &r : m_records)
    if (r.value == value) return r.strName;
  return nullptr;
}

}  // namespace SOUI
