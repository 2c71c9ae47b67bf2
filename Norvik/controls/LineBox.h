// SLineBox ("linebox"): a combo whose face shows a sample line in the
// current pen width and style and whose drop-down is a line list
// (LineList.h); the drawing dialogs pick a drawing's pen with it.
//
//   <linebox name="ld_style" btnSkin="sys_dropbtn" margin="1" colorBorder="#D3D3D3"
//            autoFitDropBtn="0" drawFocusRect="0" curSel="3" dropHeight="200">
//     <liststyle itemHeight="25" colorItemBkgnd="#FFFFFF" .../>
//     <items><item size="2" style="solid"/><item size="2" style="dash"/>...</items>
//   </linebox>
//
// The combo base's attributes apply (SComboBase.h). "liststyle" (any case)
// styles the list; its "wndclass" names the class to create (default
// "linelist"; a class that is no line list leaves the box without a list).
// Each "item" gives "size" (default 0) and "style" (a style word, or a
// "@string/" reference to one). "curSel" takes that item's pen without
// selecting it in the list.
//
// The list lives in the drop-down while it is open and is hot-tracking
// there: choosing a row takes its pen, repaints the face, raises
// EventCBSelChange and closes the drop-down. The box owns its list and
// destroys it with itself. UI thread only.
#pragma once

#include "soui/controls/SComboBase.h"

class SLineList;

class SLineBox : public SOUI::SComboBase {
  SOUI_CLASS_NAME(SLineBox, L"linebox")

 public:
  // The id the list carries inside the box.
  enum { kListId = -200 };

  SLineBox();
  ~SLineBox() override;

  // The list's selection and row count (-1 and 0 without a list).
  int GetCurSel() const override;
  int GetCount() const override;
  // Takes row `iSel`'s pen and repaints; the list's own selection stays.
  // TRUE whatever `iSel` is (an index outside the list changes nothing).
  BOOL SetCurSel(int iSel) override;
  // A line has no text: always empty.
  SOUI::SStringW GetLBText(int iItem) const override;
  int GetLineSize() const { return m_nLineSize; }
  // Stores the pen width; the face shows it at its next repaint.
  void SetLineSize(int size) { m_nLineSize = size; }
  int GetLineStyle() const { return m_nLineStyle; }
  // Stores the pen style; the face shows it at its next repaint.
  void SetLineStyle(int style) { m_nLineStyle = style; }
  // The drop-down's list (null when the layout named no line list).
  SLineList *GetListBox() const { return m_pList; }

  void OnCreateDropDown(SOUI::SDropDownWnd *pDropDown) override;
  void OnDestroyDropDown(SOUI::SDropDownWnd *pDropDown) override;
  // The open list's choice and its release; everything else goes on up.
  BOOL OnRelayEvent(SOUI::EventArgs &evt) override;

 protected:
  BOOL CreateListBox(pugi::xml_node xmlNode) override;
  // The drop height, or less when the rows need less.
  int GetListBoxHeight() override;
  void OnPaint(SOUI::IRenderTarget *pRT) override;

 private:
  SLineList *m_pList = nullptr;  // one reference; in the drop-down while it is open
  int m_nLineSize = 2;
  int m_nLineStyle = PS_SOLID;
};
