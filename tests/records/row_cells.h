// A row window in a widget host that an adapter fills from a template, and
// the texts of its cells: what the record-list tests share.
#pragma once

#include "soui/SWindow.h"
#include "widget_host_fixture.h"

#include <string>

class RowCellsFixture : public WidgetHostFixture {
 protected:
  void SetUp() override {
    WidgetHostFixture::SetUp();
    Build(L"<window name='row' pos='0,0,300,20'/>");
    m_row = m_host->FindChildByName(L"row");
  }
  // Has `adapter` fill the row window with its row `position` from `templ`
  // (the first fill builds the window's cells).
  template <class Adapter>
  SOUI::SWindow *Fill(Adapter *adapter, const char *templ, int position = 0) {
    pugi::xml_document doc;
    EXPECT_TRUE(doc.load_string(templ));
    adapter->getView(position, m_row, doc.document_element());
    return m_row;
  }
  // The text of the cell `name`, or "<none>" when the template has none.
  std::wstring Cell(const wchar_t *name) const {
    SOUI::SWindow *cell = m_row->FindChildByName(name);
    return cell != nullptr ? cell->GetWindowText().c_str() : L"<none>";
  }

  SOUI::SWindow *m_row = nullptr;
};
