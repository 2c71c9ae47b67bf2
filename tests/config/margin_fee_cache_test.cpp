/*
 * Fixes how the margin and fee cache tells its entries apart. Upsert replaces the amounts of an
 * entry with the same exchange, type and code, or else adds one, and Find looks an entry up by the
 * same three values. The two compare differently: both ignore letter case in the exchange, but for
 * the code only Find does.
 */
#include "Utils/MarginFeeCache.h"

#include <gtest/gtest.h>

// The cache is one process-wide object that is never emptied, so every case
// works with commodity codes of its own.
namespace {

CMarginFeeItem Item(const wchar_t *key, int type, const wchar_t *code, double margin, double fee) {
  CMarginFeeItem item;
  item.key = key;
  item.type = type;
  item.code = code;
  item.margin = margin;
  item.fee = fee;
  return item;
}

// Find reports a miss through an item with empty texts and zeros, so callers have to look at its
// contents.
void ExpectEmpty(const CMarginFeeItem &item) {
  EXPECT_TRUE(item.key.empty());
  EXPECT_EQ(item.type, 0);
  EXPECT_TRUE(item.code.empty());
  EXPECT_EQ(item.margin, 0);
  EXPECT_EQ(item.fee, 0);
}

}  // namespace

TEST(MarginFeeCacheTest, IsOneObject) {
  EXPECT_EQ(CMarginFeeCache::GetInstance(), CMarginFeeCache::GetInstance());
}

TEST(MarginFeeCacheTest, UnknownCommodityGivesEmptyEntry) {
  ExpectEmpty(CMarginFeeCache::GetInstance()->Find(L"SHFE", 70, L"nothing-here"));
}

TEST(MarginFeeCacheTest, SecondReportOfACommodityReplacesItsAmounts) {
  CMarginFeeCache *cache = CMarginFeeCache::GetInstance();
  cache->Upsert(Item(L"SHFE", 70, L"cu", 5000, 3));
  // Find takes the first match, so if this were added as a second entry, the old 5000 would still
  // come back.
  cache->Upsert(Item(L"SHFE", 70, L"cu", 5200, 3.5));
  CMarginFeeItem found = cache->Find(L"SHFE", 70, L"cu");
  EXPECT_EQ(found.key, L"SHFE");
  EXPECT_EQ(found.margin, 5200);
  EXPECT_EQ(found.fee, 3.5);
}

TEST(MarginFeeCacheTest, FindIgnoresLetterCaseButNotType) {
  CMarginFeeCache *cache = CMarginFeeCache::GetInstance();
  cache->Upsert(Item(L"SHFE", 70, L"al", 5000, 3));
  CMarginFeeItem found = cache->Find(L"shfe", 70, L"AL");
  // The item carries the spelling it was stored with, not the one asked for.
  EXPECT_EQ(found.key, L"SHFE");
  EXPECT_EQ(found.code, L"al");
  EXPECT_EQ(found.margin, 5000);
  EXPECT_EQ(found.fee, 3);
  ExpectEmpty(cache->Find(L"SHFE", 71, L"al"));
}

TEST(MarginFeeCacheTest, CodesDifferingInCaseAreTwoEntries) {
  CMarginFeeCache *cache = CMarginFeeCache::GetInstance();
  cache->Upsert(Item(L"DCE", 70, L"zn", 1000, 1));
  cache->Upsert(Item(L"DCE", 70, L"ZN", 2000, 2));
  // Find takes the first match ignoring case, so the first entry answers for
  // both spellings; the second still exists and kept its own figures.
  EXPECT_EQ(cache->Find(L"DCE", 70, L"ZN").margin, 1000);
  // If Upsert ignored case as Find does, this would overwrite the first entry and the next line
  // would find 2500.
  cache->Upsert(Item(L"DCE", 70, L"ZN", 2500, 2));
  EXPECT_EQ(cache->Find(L"DCE", 70, L"zn").margin, 1000);
}

TEST(MarginFeeCacheTest, SameCodeOnTwoExchangesIsTwoEntries) {
  CMarginFeeCache *cache = CMarginFeeCache::GetInstance();
  cache->Upsert(Item(L"SHFE", 70, L"sc", 9000, 20));
  cache->Upsert(Item(L"INE", 70, L"sc", 8000, 10));
  CMarginFeeItem shfe = cache->Find(L"SHFE", 70, L"sc");
  CMarginFeeItem ine = cache->Find(L"INE", 70, L"sc");
  EXPECT_EQ(shfe.margin, 9000);
  EXPECT_EQ(shfe.fee, 20);
  EXPECT_EQ(ine.key, L"INE");
  EXPECT_EQ(ine.margin, 8000);
  EXPECT_EQ(ine.fee, 10);
}

TEST(MarginFeeCacheTest, SameCodeOfAnotherTypeIsAnotherEntry) {
  CMarginFeeCache *cache = CMarginFeeCache::GetInstance();
  cache->Upsert(Item(L"CZCE", 70, L"sr", 3000, 2));
  // Were the type left out of the comparison, this would replace the 3000 above with 100.
  cache->Upsert(Item(L"CZCE", 79, L"sr", 100, 1));
  EXPECT_EQ(cache->Find(L"CZCE", 70, L"sr").margin, 3000);
  EXPECT_EQ(cache->Find(L"CZCE", 79, L"sr").margin, 100);
}

TEST(MarginFeeCacheTest, ExchangeCaseDoesNotSplitAnEntry) {
  CMarginFeeCache *cache = CMarginFeeCache::GetInstance();
  cache->Upsert(Item(L"GFEX", 70, L"si", 4000, 2));
  // Only the amounts are taken over: the entry keeps its first spelling, GFEX. A separate entry
  // would leave 4000 as the answer.
  cache->Upsert(Item(L"gfex", 70, L"si", 4100, 2.5));
  CMarginFeeItem found = cache->Find(L"GFEX", 70, L"si");
  EXPECT_EQ(found.key, L"GFEX");
  EXPECT_EQ(found.margin, 4100);
  EXPECT_EQ(found.fee, 2.5);
}
