// CContractsCbvAdapter: the rows of the contract search combo view
// (ComboView2.h): first the commodities matching the typed text (mode 0),
// then the contracts of the commodity chosen (mode 1). The combo view
// creates it and hands it to its list view, which holds it.
//
// Row windows come from the list's template; the texts named "txt_id"
// ("%d" of the id's low 32 bits), "txt_code" and "txt_name" are set where
// the template has them. Each row window carries the mode it was filled in
// as its user data, and its click goes to the owner's OnRowClick.
// Changing rows never notifies the list: the owner does, once per batch.
// UI thread only.
#pragma once

#include "soui/controls/SAdapterBase.h"

#include <cstdint>
#include <string>
#include <vector>

namespace SOUI {
class SComboView2;
}

class CContractsCbvAdapter : public SOUI::SAdapterBase {
 public:
  enum Mode { kCommodities = 0, kContracts = 1 };
  struct Row {
    int64_t id = 0;  // a commodity row's id or a contract's id, from 32 bits
    std::wstring code;
    std::wstring name;
  };

  // `owner` outlives the adapter (its list view holds the adapter).
  explicit CContractsCbvAdapter(SOUI::SComboView2 *owner) : m_owner(owner) {}

  int getCount() override { return static_cast<int>(m_rows.size()); }
  void getView(int position, SOUI::SWindow *pItem, pugi::xml_node xmlTemplate) override;
  // A contract's code; a commodity row has no text of its own.
  SOUI::SStringW getItemDesc(int position) override;

  int GetMode() const { return m_mode; }
  void SetMode(int mode) { m_mode = mode; }
  void Clear() { m_rows.clear(); }
  void AddRow(const Row &row) { m_rows.push_back(row); }
  // The row at `position`, or null outside the rows.
  const Row *GetRow(int position) const;

 private:
  SOUI::SComboView2 *m_owner;
  int m_mode = kCommodities;
  std::vector<Row> m_rows;
};
