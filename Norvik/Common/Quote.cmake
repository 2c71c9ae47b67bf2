# The quote session and the schema of the quote server's pushes (package quote).
find_package(Protobuf REQUIRED)

add_library(norvik_quote_proto STATIC quote.proto)
protobuf_generate(TARGET norvik_quote_proto LANGUAGE cpp
  IMPORT_DIRS ${CMAKE_CURRENT_SOURCE_DIR}
  PROTOC_OUT_DIR ${CMAKE_CURRENT_BINARY_DIR})
# The generated code lies in the build tree's Common folder and is included
# as "Common/quote.pb.h", like every other header of the folder.
target_include_directories(norvik_quote_proto PUBLIC ${CMAKE_CURRENT_BINARY_DIR}/..)
target_link_libraries(norvik_quote_proto PUBLIC protobuf::libprotobuf)

# The push decoder (gzip and protobuf), on its own for the fuzz target.
find_package(ZLIB REQUIRED)
add_library(norvik_quote_push STATIC QuotePush.cpp)
target_link_libraries(norvik_quote_push
  PUBLIC norvik_quote_proto norvik_utils soui
  PRIVATE ZLIB::ZLIB)

# The quote session: subscriptions and the events it fires.
find_package(nlohmann_json 3 REQUIRED)
find_package(glog REQUIRED)
add_library(norvik_quote_session STATIC QuoteTCPApi.cpp)
target_link_libraries(norvik_quote_session
  PUBLIC norvik_events norvik_quote_push norvik_quote_proto norvik_utils soui QXTradeApi
  PRIVATE nlohmann_json::nlohmann_json glog::glog)
