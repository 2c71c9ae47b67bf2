# The application events (header only): the event classes and their payload
# records, shared by the sessions, the widgets and the windows.
add_library(norvik_events INTERFACE)
target_link_libraries(norvik_events INTERFACE norvik_utils soui norvik_quote_proto)
