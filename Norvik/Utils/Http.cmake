# The REST services' request side: request entities, the request envelope,
# the libcurl transport and the endpoint builders. Included as
# "Utils/Http*.h".
find_package(CURL REQUIRED)
find_package(glog REQUIRED)

add_library(norvik_http STATIC
  HttpEntity.cpp
  HttpEnvelope.cpp
  HttpSettings.cpp
  HttpTransport.cpp
)
target_include_directories(norvik_http PUBLIC ${CMAKE_CURRENT_SOURCE_DIR}/..)
target_link_libraries(norvik_http PUBLIC norvik_utils CURL::libcurl glog::glog OpenSSL::Crypto)
