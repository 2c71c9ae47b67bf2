# The local database "data.db": free functions on one process-wide SQLite
# connection, and the records they fill and read.
find_package(SQLite3 REQUIRED)
find_package(glog REQUIRED)

add_library(norvik_db STATIC
  DBManager.cpp
  DBStatement.cpp
  DBMarketTables.cpp
  DBWatchList.cpp
  DBDrawLines.cpp
  DBDrawOrders.cpp
  DBIdxParams.cpp
  DBAccounts.cpp
  DrawOrderRecord.cpp
)
target_include_directories(norvik_db PUBLIC ${CMAKE_CURRENT_SOURCE_DIR}/..)
target_link_libraries(norvik_db PUBLIC norvik_utils SQLite::SQLite3 glog::glog)
