/*
 * Holds the entries in one list searched from the front; Upsert changes a matching entry in place,
 * so its position stays.
 */
#include "Utils/MarginFeeCache.h"

#include <utility>

#include "Utils/TextCompare.h"

CMarginFeeCache *CMarginFeeCache::GetInstance() {
  static CMarginFeeCache *cache = new CMarginFeeCache();
  return cache;
}

CMarginFeeItem CMarginFeeCache::Find(const std::wstring &key, int type, const std::wstring &code) const {
  for (const CMarginFeeItem &item : m_items) {
    if (EqualsNoCase(item.key, key) && item.type == type && EqualsNoCase(item.code, code)) return item;
  }
  return CMarginFeeItem();
}

void CMarginFeeCache::Upsert(CMarginFeeItem item) {
  for (CMarginFeeItem &held : m_items) {
    // The code is compared exactly here but without case in Find: "cl" and "CL" make two entries,
    // and Find returns the older.
    if (EqualsNoCase(held.key, item.key) && held.type == item.type && held.code == item.code) {
      held.margin = item.margin;
      held.fee = item.fee;
      return;
    }
  }
  m_items.push_back(std::move(item));
}
