# The kit's containers and list controls (tabs, split windows, scrolling
# panels, list box, list control, list views, combo view).
add_library(soui_controls_lists STATIC
  src/controls/lists/ListControlsReg.cpp
  src/controls/lists/SColorDialog.cpp
  src/controls/lists/SComboView.cpp
  src/controls/lists/SFileDialog.cpp
  src/controls/lists/SHeaderCtrl.cpp
  src/controls/lists/SItemPanel.cpp
  src/controls/lists/SListBox.cpp
  src/controls/lists/SListCtrl.cpp
  src/controls/lists/SListView.cpp
  src/controls/lists/SRowListBase.cpp
  src/controls/lists/SPanel.cpp
  src/controls/lists/SSplitWnd.cpp
  src/controls/lists/STabCtrl.cpp
)
target_include_directories(soui_controls_lists PUBLIC include PRIVATE src)
# The combo view derives from the basic controls' combo base.
target_link_libraries(soui_controls_lists PUBLIC soui_controls_basic)
