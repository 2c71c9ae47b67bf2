#include "DrawBox/QXLine.h"

#include <atltime.h>

#include "Common/AppEvents.h"
#include "Utils/DBManager.h"
#include "Window/DrawDlg.h"
#include "controls/DrawPointChange.h"

namespace {

template <class Event>
void Register(SOUI::SEventSet *events) {
  events->addEvent(Event::EventID, Event::GetClassName());
}

std::wstring Now() { return CTime::GetCurrentTime().Format(L"%Y-%m-%d %H:%M:%S"); }

}  // namespace

CQXLine::CQXLine() {
  SOUI::SEventSet *events = GetEventSet();
  Register<EventDrawOrder>(events);
  Register<EventDrawOrderFail>(events);
  Register<EventDrawOrderUpdate>(events);
  Register<EventDrawOrderAtt>(events);
  Register<EventDrawOrderDelete>(events);
  Register<EventDrawOrderDeleteAll>(events);
}

CQXLine::~CQXLine() = default;

void CQXLine::RecomputeAll() {
  for (const std::unique_ptr<CDrawLine> &drawing : m_drawings) drawing->Recompute(true);
}

void CQXLine::InsertDrawing(CDrawLineAttRecord &attributes) {
  m_drawingSet.m_key = m_host->GetDrawKey().str();
  m_drawingSet.m_createTime = Now();
  if (!DBInsertDrawLine(m_drawingSet)) return;
  const CDrawLineAttRecord palette = CDrawDlg::GetInstance()->GetAttributes();
  attributes.m_drawLineId = m_drawingSet.m_id;
  attributes.m_selectColor = palette.m_selectColor;
  attributes.m_color = palette.m_color;
  attributes.m_size = palette.m_size;
  attributes.m_style = palette.m_style;
  attributes.m_show = 1;
  attributes.m_createTime = Now();
  DBInsertDrawLineAtt(attributes);
}

void CQXLine::AppendDrawing(CDrawLine *drawing) { m_drawings.emplace_back(drawing); }
