# The draw-order manager: the account's draw orders, the quote-tick trigger
# that sends them as orders, and the overlays that show them.
find_package(glog REQUIRED)

add_library(norvik_draw_orders STATIC
  DrawOrderManager.cpp
  DrawOrderTrigger.cpp
)
target_include_directories(norvik_draw_orders PUBLIC ${CMAKE_CURRENT_SOURCE_DIR}/..)
target_link_libraries(norvik_draw_orders PUBLIC norvik_market norvik_http norvik_db norvik_config
  PRIVATE glog::glog)
