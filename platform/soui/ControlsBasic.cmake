# The kit's basic controls (text, buttons, check/radio boxes, switch,
# progress, edits, combo box, spin button, date-time picker, menus),
# registered by SOUI::RegisterBasicControls.
add_library(soui_controls_basic STATIC
  src/controls/basic/BasicControls.cpp
  src/controls/basic/DrawHelpers.cpp
  src/controls/basic/SComboBase.cpp
  src/controls/basic/SComboBox.cpp
  src/controls/basic/SDateTimePicker.cpp
  src/controls/basic/SDropDownWnd.cpp
  src/controls/basic/SButtonCtrls.cpp
  src/controls/basic/SFreeMoveWindow.cpp
  src/controls/basic/SHotKeyCtrl.cpp
  src/controls/basic/SIconWnd.cpp
  src/controls/basic/SLine.cpp
  src/controls/basic/SMenuEx.cpp
  src/controls/basic/SProgress.cpp
  src/controls/basic/SRichEdit.cpp
  src/controls/basic/SShellNotifyIcon.cpp
  src/controls/basic/SSpinButtonCtrl.cpp
  src/controls/basic/SStaticCtrls.cpp
)
target_include_directories(soui_controls_basic PUBLIC include PRIVATE src src/controls/basic)
target_link_libraries(soui_controls_basic PUBLIC soui)
