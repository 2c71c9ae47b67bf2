#include "Utils/StoredDataKey.h"

#ifndef NORVIK_STORED_DATA_KEY
#error "NORVIK_STORED_DATA_KEY must come from the build setting STORED_DATA_KEY"
#endif

// The cipher helpers read 16 key bytes from the text.
static_assert(sizeof(NORVIK_STORED_DATA_KEY) - 1 >= 16, "STORED_DATA_KEY must hold at least 16 characters");

const std::string &StoredDataKey() {
  static const std::string key(NORVIK_STORED_DATA_KEY);
  return key;
}
