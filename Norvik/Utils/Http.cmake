# The REST services' request side: request entities, the request envelope,
# the libcurl transport, the endpoint builders and the service with its
# worker thread. Included as "Utils/Http*.h".
find_package(CURL REQUIRED)
find_package(glog REQUIRED)
find_package(nlohmann_json REQUIRED)

add_library(norvik_http STATIC
  HttpCaptcha.cpp
  HttpEndpoints.cpp
  HttpEntity.cpp
  HttpEnvelope.cpp
  HttpRequestDispatch.cpp
  HttpResult.cpp
  HttpService.cpp
  HttpSettings.cpp
  HttpTradeEndpoints.cpp
  HttpTransport.cpp
)
target_include_directories(norvik_http PUBLIC ${CMAKE_CURRENT_SOURCE_DIR}/..)
target_link_libraries(norvik_http PUBLIC norvik_utils CURL::libcurl glog::glog OpenSSL::Crypto
  nlohmann_json::nlohmann_json)
