// The style sheet every page starts from: what a browser's own sheet gives
// the common elements (blocks, headings, lists, tables, emphasis).
#pragma once

namespace wke {

extern const char kDefaultStyle[];

}  // namespace wke
