// Counts the notifications an adapter gives the lists that show it.
#pragma once

#include "soui/controls/SAdapterBase.h"

class DataSetCounter : public SOUI::TObjRefImpl<SOUI::ILvDataSetObserver> {
 public:
  void onChanged() override { ++changed; }
  void onInvalidated() override { ++invalidated; }
  int changed = 0, invalidated = 0;
};
