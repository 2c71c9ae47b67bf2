# The update check's HTTP client on WinINet (platform/wininet), apart from
# the REST services' libcurl transport. Included as "Utils/<name>.h".
add_library(norvik_update STATIC
  HttpHeader.cpp
  WininetHttp.cpp
)
target_include_directories(norvik_update PUBLIC ${CMAKE_CURRENT_SOURCE_DIR}/..)
target_link_libraries(norvik_update PUBLIC wininet win32)
