# The update check: its HTTP client on WinINet (platform/wininet), apart from
# the REST services' libcurl transport, and the update service's query.
# Included as "Utils/<name>.h".
find_package(nlohmann_json REQUIRED)
set(NORVIK_UPDATE_SERVICE "http://127.0.0.1:8002" CACHE STRING "Base address of the update service")

add_library(norvik_update STATIC
  HttpHeader.cpp
  UpdateService.cpp
  WininetHttp.cpp
)
target_include_directories(norvik_update PUBLIC ${CMAKE_CURRENT_SOURCE_DIR}/..)
target_link_libraries(norvik_update PUBLIC wininet win32 PRIVATE norvik_utils norvik_http nlohmann_json::nlohmann_json
  OpenSSL::Crypto)
set_source_files_properties(UpdateService.cpp PROPERTIES
  COMPILE_DEFINITIONS "NORVIK_UPDATE_SERVICE=L\"${NORVIK_UPDATE_SERVICE}\"")
