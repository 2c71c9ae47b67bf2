// A host window off screen with Norvik's widget classes registered, in which
// the widget tests build their cells from layout XML, and the quote session
// that binding a cell to a contract goes through (made without a
// connection: subscriptions go nowhere).
#pragma once

#include "Common/QuoteTCPApi.h"
#include "widget_host_fixture.h"

class QuoteCellsFixture : public WidgetHostFixture {
 protected:
  SIZE HostSize() const override { return SIZE{200, 40}; }
  const wchar_t *HostBackground() const override { return L"#202020"; }

  CQuoteTCPApi m_session;
};
