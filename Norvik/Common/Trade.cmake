# The trade session and the schema of the trade push server's messages
# (package QX_TRADE_SDK).
find_package(Protobuf REQUIRED)
find_package(glog REQUIRED)

add_library(norvik_trade_proto STATIC proto.proto)
protobuf_generate(TARGET norvik_trade_proto LANGUAGE cpp
  IMPORT_DIRS ${CMAKE_CURRENT_SOURCE_DIR}
  PROTOC_OUT_DIR ${CMAKE_CURRENT_BINARY_DIR})
# The generated code lies in the build tree's Common folder and is included
# as "Common/proto.pb.h", like every other header of the folder.
target_include_directories(norvik_trade_proto PUBLIC ${CMAKE_CURRENT_BINARY_DIR}/..)
target_link_libraries(norvik_trade_proto PUBLIC protobuf::libprotobuf)

# The decoder of the server's replies and pushes, apart from the session so
# that the fuzz target can drive it without a client.
add_library(norvik_trade_decoder STATIC TradePushDecoder.cpp)
target_include_directories(norvik_trade_decoder PUBLIC ${CMAKE_CURRENT_SOURCE_DIR}/..)
target_link_libraries(norvik_trade_decoder PUBLIC norvik_events PRIVATE norvik_trade_proto norvik_config glog::glog)

add_library(norvik_trade STATIC TradeTCPApi.cpp)
target_link_libraries(norvik_trade PUBLIC norvik_trade_decoder QXTradeApi protobuf::libprotobuf
  PRIVATE norvik_trade_proto norvik_config glog::glog)
