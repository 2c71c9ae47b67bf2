# The kit's painting layer: render targets on Cairo with Pango text, pens,
# brushes, fonts, paths, PNG bitmaps, colour and font-descriptor texts.
pkg_check_modules(CAIRO REQUIRED IMPORTED_TARGET cairo)
pkg_check_modules(PANGOCAIRO REQUIRED IMPORTED_TARGET pangocairo)
pkg_check_modules(PIXMAN REQUIRED IMPORTED_TARGET pixman-1)

add_library(soui_render STATIC
  ${CMAKE_CURRENT_LIST_DIR}/src/render/CairoBitmap.cpp
  ${CMAKE_CURRENT_LIST_DIR}/src/render/CairoFont.cpp
  ${CMAKE_CURRENT_LIST_DIR}/src/render/CairoRenderFactory.cpp
  ${CMAKE_CURRENT_LIST_DIR}/src/render/CairoRenderTarget.cpp
  ${CMAKE_CURRENT_LIST_DIR}/src/render/color.cpp
  ${CMAKE_CURRENT_LIST_DIR}/src/render/fontdesc.cpp
  ${CMAKE_CURRENT_LIST_DIR}/src/render/LayoutCache.cpp
  ${CMAKE_CURRENT_LIST_DIR}/src/render/PathGeometry.cpp
  ${CMAKE_CURRENT_LIST_DIR}/src/render/SPath.cpp
  ${CMAKE_CURRENT_LIST_DIR}/src/render/Utf8.cpp
)
target_include_directories(soui_render PUBLIC ${CMAKE_CURRENT_LIST_DIR}/include)
target_link_libraries(soui_render PUBLIC win32 PkgConfig::CAIRO PRIVATE PkgConfig::PANGOCAIRO PkgConfig::PIXMAN)
