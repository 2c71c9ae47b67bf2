// The parameters of the twelve configurable chart indicators: the main-chart
// indicators MA组合, BOLL and PUBU and the sub-chart indicators VR, MACD, KDJ,
// RSI, CCI, BIAS, WR, DMA and PSY.
//
// Every parameter carries its current value and the range the indicator
// dialog offers for it. The object starts with the built-in defaults;
// LoadFromDb merges the rows kept in the local database table IDXPARAM into
// them, and each setter changes one block in memory and writes it back to
// IDXPARAM at once, one row per parameter, so that later runs load it.
//
// Lifetime: the program's start-up creates the one instance with new (the
// constructor registers it as the kit singleton, reached through
// getSingleton) and shutdown deletes it after the main window is gone.
// Threads: UI thread only, like the database functions it calls; no lock.
#pragma once

#include <soui/SSingleton.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <initializer_list>

// One indicator parameter: its value and the range of the dialog's field,
// stored as PARAMVALUE, PARAMMIN and PARAMMAX of IDXPARAM.
struct CIdxParam {
  int32_t m_value = 0;
  int32_t m_min = 0;
  int32_t m_max = 0;
};

class CIdxConfig : public SOUI::SSingleton<CIdxConfig> {
 public:
  // Sets every parameter to its built-in default; touches no database.
  CIdxConfig();
  virtual ~CIdxConfig();

  // Looks each parameter up in IDXPARAM under its indicator's and its own
  // name. A stored value, minimum or maximum replaces the current one only
  // when it is not 0, each on its own: 0 means "not set" in that table, so a
  // missing row, a failed read or a stored 0 keeps what is in memory.
  // Needs the database open (DBOpen); a closed one changes nothing.
  void LoadFromDb();

  // Each getter returns a copy of its block, the parameters in this order;
  // none reads the database. Index the array with the names below.
  std::array<CIdxParam, 5> GetMa() const;    // n1, n2, n3, n4, n5
  std::array<CIdxParam, 3> GetBoll() const;  // n, m, p
  std::array<CIdxParam, 6> GetPubu() const;  // m1 .. m6
  std::array<CIdxParam, 1> GetVr() const;    // n
  std::array<CIdxParam, 3> GetMacd() const;  // _short, _long, m
  std::array<CIdxParam, 3> GetKdj() const;   // n, m1, m2
  std::array<CIdxParam, 2> GetRsi() const;   // n1, n2
  std::array<CIdxParam, 1> GetCci() const;   // n
  std::array<CIdxParam, 3> GetBias() const;  // l1, l2, l3
  std::array<CIdxParam, 1> GetWr() const;    // n
  std::array<CIdxParam, 3> GetDma() const;   // _short, _long, m
  std::array<CIdxParam, 2> GetPsy() const;   // n, m

  // Each setter takes its block's parameters in the getter's order, keeps
  // them as given (nothing is checked against its range, nor the minimum
  // against the maximum) and then saves each as its IDXPARAM row, updating
  // the row when it exists and inserting it otherwise. A failed write is
  // logged by the database layer; memory keeps the new values for this run
  // and the next run loads what the table still holds. Nobody is notified.
  void SetMa(CIdxParam n1, CIdxParam n2, CIdxParam n3, CIdxParam n4, CIdxParam n5);
  void SetBoll(CIdxParam n, CIdxParam m, CIdxParam p);
  void SetPubu(CIdxParam m1, CIdxParam m2, CIdxParam m3, CIdxParam m4, CIdxParam m5, CIdxParam m6);
  void SetVr(CIdxParam n);
  void SetMacd(CIdxParam shortPeriod, CIdxParam longPeriod, CIdxParam m);
  void SetKdj(CIdxParam n, CIdxParam m1, CIdxParam m2);
  void SetRsi(CIdxParam n1, CIdxParam n2);
  void SetCci(CIdxParam n);
  void SetBias(CIdxParam l1, CIdxParam l2, CIdxParam l3);
  void SetWr(CIdxParam n);
  void SetDma(CIdxParam shortPeriod, CIdxParam longPeriod, CIdxParam m);
  void SetPsy(CIdxParam n, CIdxParam m);

 private:
  // How many parameters the twelve blocks hold together.
  static constexpr std::size_t kParamCount = 33;

  template <std::size_t N>
  std::array<CIdxParam, N> CopyBlock(std::size_t first) const;
  void StoreBlock(std::size_t first, std::initializer_list<CIdxParam> params);

  // All blocks back to back, in the order of the getters above.
  std::array<CIdxParam, kParamCount> m_params;
};
