// Where each bar lies in the K-line price area: every bar item is w pixels
// wide and followed by a divider of d pixels, so bar i starts at i x p
// (p = w + d, the pitch) in the content, and the content is count x p - d
// wide. w and d are layout sizes converted at the locator's scale, which is
// the chart's zoom (100 = the sizes as written; the view keeps it within 20
// to 700). The heights are the widths: the view lays its items out across.
// Reference counted; UI thread only.
#pragma once

#include <soui/SwndLayout.h>
#include <soui/controls/SAdapterBase.h>

namespace SOUI {

class SKlViewItemLocator : public TObjRefImpl<IListViewItemLocator> {
 public:
  SKlViewItemLocator(const SLayoutSize &itemHeight, const SLayoutSize &itemWidth, const SLayoutSize &divider);

  void SetAdapter(ILvAdapter *pAdapter) override;
  void OnDataSetChanged() override {}
  BOOL IsFixHeight() const override { return TRUE; }
  int GetItemHeight(int) const override { return ItemPixels(); }
  void SetItemHeight(int, int) override {}
  // count x w - d: the heights' sum as the list base class adds them.
  int GetTotalHeight() override;
  int Item2Position(int iItem) override { return iItem * Pitch(); }
  // The bar at content x `position`, within 0 .. count; -1 without adapter.
  int Position2Item(int position) override;
  int GetScrollLineSize() const override { return Pitch(); }
  int GetDividerSize() const override { return m_divider.ToPixels(m_scale); }
  void SetScale(int scale) override { m_scale = scale; }
  BOOL IsFixWidth() const override { return TRUE; }
  int GetItemWidth(int) const override { return ItemPixels(); }
  void SetItemWidth(int, int) override {}
  // count x p - d; 0 without bars.
  int GetTotalWidth() override;

  int GetScale() const { return m_scale; }

 private:
  int ItemPixels() const { return m_itemWidth.ToPixels(m_scale); }
  int Pitch() const { return ItemPixels() + GetDividerSize(); }
  int Count() const;

  SLayoutSize m_itemHeight;
  SLayoutSize m_itemWidth;
  SLayoutSize m_divider;
  int m_scale = 100;
  SAutoRefPtr<ILvAdapter> m_adapter;
};

}  // namespace SOUI
