/*
 * Keeps the indicator parameters in one flat array that runs parallel to a constant slot table, so
 * that a single index ties together a parameter's database names, its default and its current
 * figures. Construction copies the defaults, and loading then lays the stored figures over
 * whatever memory holds. Getters and setters address a block by its offset and go through two
 * shared helpers, one copying a block out, the other writing it to memory and then to the
 * database. Table order, block offsets and the argument order of the setters therefore have to
 * agree.
 */
#include "chart/IdxConfig.h"

#include <algorithm>
#include <cassert>

#include "Utils/DBManager.h"

namespace {

// One parameter as IDXPARAM names it, with its built-in default.
struct ParamSlot {
  // The two names together are the key for both reading and saving a row; if either changes, rows
  // saved under the old pair are no longer found.
  const wchar_t *idxName;
  const wchar_t *paramName;
  // In the order value, minimum, maximum.
  CIdxParam defaults;
};

// Every parameter in block order; a block's first slot is its offset below.
// The defaults are those the indicator dialog's pages offer.
constexpr ParamSlot kSlots[] = {
    {L"ma", L"n1", {5, 0, 300}},          {L"ma", L"n2", {10, 0, 300}},
    {L"ma", L"n3", {20, 0, 300}},         {L"ma", L"n4", {40, 0, 300}},
    {L"ma", L"n5", {60, 0, 300}},         {L"boll", L"n", {26, 5, 300}},
    {L"boll", L"m", {26, 1, 100}},        {L"boll", L"p", {2, 1, 10}},
    {L"pubu", L"m1", {4, 0, 10}},         {L"pubu", L"m2", {6, 0, 20}},
    {L"pubu", L"m3", {9, 0, 30}},         {L"pubu", L"m4", {13, 0, 30}},
    {L"pubu", L"m5", {18, 0, 30}},        {L"pubu", L"m6", {24, 0, 30}},
    {L"vr", L"n", {26, 5, 300}},          {L"macd", L"_short", {12, 1, 40}},
    {L"macd", L"_long", {26, 1, 100}},    {L"macd", L"m", {9, 1, 60}},
    {L"kdj", L"n", {9, 1, 100}},          {L"kdj", L"m1", {3, 2, 140}},
    {L"kdj", L"m2", {3, 2, 40}},          {L"rsi", L"n1", {7, 2, 100}},
    {L"rsi", L"n2", {14, 2, 100}},        {L"cci", L"n", {14, 1, 100}},
    {L"bias", L"l1", {6, 1, 100}},        {L"bias", L"l2", {12, 1, 100}},
    {L"bias", L"l3", {24, 1, 100}},       {L"wr", L"n", {14, 2, 100}},
    {L"dma", L"_short", {10, 2, 300}},    {L"dma", L"_long", {50, 10, 300}},
    {L"dma", L"m", {10, 2, 300}},         {L"psy", L"n", {12, 2, 100}},
    {L"psy", L"m", {6, 2, 100}},
};

// Offsets of the blocks in kSlots and in the stored parameters.
constexpr std::size_t kMa = 0;
// Each offset is the one before plus that block's length: MA fills slots 0 to 4, so BOLL starts at
// 5 and, with three slots, PUBU at 8.
constexpr std::size_t kBoll = 5;
constexpr std::size_t kPubu = 8;
constexpr std::size_t kVr = 14;
constexpr std::size_t kMacd = 15;
constexpr std::size_t kKdj = 18;
constexpr std::size_t kRsi = 21;
constexpr std::size_t kCci = 23;
constexpr std::size_t kBias = 24;
constexpr std::size_t kWr = 27;
constexpr std::size_t kDma = 28;
constexpr std::size_t kPsy = 31;

// A stored 0 means "not set": it leaves the current figure in place.
void MergeStored(int32_t stored, int32_t &current) {
  // With 12, 1, 40 in memory, a stored 15, 0, 60 gives 15, 1, 60.
  if (stored != 0) current = stored;
}

}  // namespace

CIdxConfig::CIdxConfig() {
  // Ties the table's length and the end of the last block (31 + 2 = 33) to the array size at
  // compile time. Swapped slots or a wrong offset in between still compile.
  static_assert(std::size(kSlots) == kParamCount && kPsy + 2 == kParamCount);
  for (std::size_t i = 0; i < kParamCount; ++i) m_params[i] = kSlots[i].defaults;
}

// Nothing is saved here, since each setter has already written its block.
CIdxConfig::~CIdxConfig() = default;

void CIdxConfig::LoadFromDb() {
  for (std::size_t i = 0; i < kParamCount; ++i) {
    // A new record for every slot, so no figures carry over from the slot before.
    CIdxParamRecord record;
    record.m_idxName = kSlots[i].idxName;
    record.m_paramName = kSlots[i].paramName;
    DBSelectIdxParam(record);
    MergeStored(record.m_value, m_params[i].m_value);
    MergeStored(record.m_min, m_params[i].m_min);
    MergeStored(record.m_max, m_params[i].m_max);
  }
}

// The block length is a template argument, so a getter whose array size differs from it does not
// compile; a wrong offset would.
template <std::size_t N>
std::array<CIdxParam, N> CIdxConfig::CopyBlock(std::size_t first) const {
  assert(first + N <= kParamCount);
  std::array<CIdxParam, N> block;
  std::copy_n(m_params.begin() + first, N, block.begin());
  return block;
}

void CIdxConfig::StoreBlock(std::size_t first, std::initializer_list<CIdxParam> params) {
  assert(first + params.size() <= kParamCount);
  // Memory is updated first because the loop below builds its rows from it.
  std::copy(params.begin(), params.end(), m_params.begin() + first);
  // The index runs over absolute slots, so names and figures match: for KDJ it takes 18, 19 and
  // 20.
  for (std::size_t i = first; i < first + params.size(); ++i) {
    CIdxParamRecord record;
    record.m_idxName = kSlots[i].idxName;
    record.m_paramName = kSlots[i].paramName;
    record.m_value = m_params[i].m_value;
    record.m_min = m_params[i].m_min;
    record.m_max = m_params[i].m_max;
    DBSaveIdxParam(record);
  }
}

std::array<CIdxParam, 5> CIdxConfig::GetMa() const { return CopyBlock<5>(kMa); }
std::array<CIdxParam, 3> CIdxConfig::GetBoll() const { return CopyBlock<3>(kBoll); }
std::array<CIdxParam, 6> CIdxConfig::GetPubu() const { return CopyBlock<6>(kPubu); }
std::array<CIdxParam, 1> CIdxConfig::GetVr() const { return CopyBlock<1>(kVr); }
std::array<CIdxParam, 3> CIdxConfig::GetMacd() const { return CopyBlock<3>(kMacd); }
std::array<CIdxParam, 3> CIdxConfig::GetKdj() const { return CopyBlock<3>(kKdj); }
std::array<CIdxParam, 2> CIdxConfig::GetRsi() const { return CopyBlock<2>(kRsi); }
std::array<CIdxParam, 1> CIdxConfig::GetCci() const { return CopyBlock<1>(kCci); }
std::array<CIdxParam, 3> CIdxConfig::GetBias() const { return CopyBlock<3>(kBias); }
std::array<CIdxParam, 1> CIdxConfig::GetWr() const { return CopyBlock<1>(kWr); }
std::array<CIdxParam, 3> CIdxConfig::GetDma() const { return CopyBlock<3>(kDma); }
std::array<CIdxParam, 2> CIdxConfig::GetPsy() const { return CopyBlock<2>(kPsy); }

void CIdxConfig::SetMa(CIdxParam n1, CIdxParam n2, CIdxParam n3, CIdxParam n4, CIdxParam n5) {
  StoreBlock(kMa, {n1, n2, n3, n4, n5});
}
void CIdxConfig::SetBoll(CIdxParam n, CIdxParam m, CIdxParam p) { StoreBlock(kBoll, {n, m, p}); }
void CIdxConfig::SetPubu(CIdxParam m1, CIdxParam m2, CIdxParam m3, CIdxParam m4, CIdxParam m5, CIdxParam m6) {
  StoreBlock(kPubu, {m1, m2, m3, m4, m5, m6});
}
void CIdxConfig::SetVr(CIdxParam n) { StoreBlock(kVr, {n}); }
// Position alone picks the slot: the short period goes to slot 15, stored as _short, and the long
// one to 16, stored as _long.
void CIdxConfig::SetMacd(CIdxParam shortPeriod, CIdxParam longPeriod, CIdxParam m) {
  StoreBlock(kMacd, {shortPeriod, longPeriod, m});
}
void CIdxConfig::SetKdj(CIdxParam n, CIdxParam m1, CIdxParam m2) { StoreBlock(kKdj, {n, m1, m2}); }
void CIdxConfig::SetRsi(CIdxParam n1, CIdxParam n2) { StoreBlock(kRsi, {n1, n2}); }
void CIdxConfig::SetCci(CIdxParam n) { StoreBlock(kCci, {n}); }
void CIdxConfig::SetBias(CIdxParam l1, CIdxParam l2, CIdxParam l3) { StoreBlock(kBias, {l1, l2, l3}); }
void CIdxConfig::SetWr(CIdxParam n) { StoreBlock(kWr, {n}); }
void CIdxConfig::SetDma(CIdxParam shortPeriod, CIdxParam longPeriod, CIdxParam m) {
  StoreBlock(kDma, {shortPeriod, longPeriod, m});
}
void CIdxConfig::SetPsy(CIdxParam n, CIdxParam m) { StoreBlock(kPsy, {n, m}); }
