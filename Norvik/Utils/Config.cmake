# The program's configuration and session state: the start-up configuration,
# the user-session record with its saved login and currency rates, the
# per-user settings, and the margin and fee cache. The currency radios are
# built with the kit's window tree.
find_package(nlohmann_json 3 REQUIRED)

add_library(norvik_config STATIC
  Configuration.cpp
  CurrencyRates.cpp
  MarginFeeCache.cpp
  SavedLogin.cpp
  UserConfig.cpp
  UserInfo.cpp
)
target_include_directories(norvik_config PUBLIC ${CMAKE_CURRENT_SOURCE_DIR}/..)
target_link_libraries(norvik_config PUBLIC norvik_utils soui nlohmann_json::nlohmann_json)
