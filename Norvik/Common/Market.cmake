# The market model (exchange, commodity and contract tree with the contracts'
# quote observers) and the observer base that views derive from.
add_library(norvik_market STATIC
  MarketModel.cpp
  QuoteNotify.cpp
)
target_link_libraries(norvik_market PUBLIC norvik_db norvik_quote_session soui norvik_quote_proto)
