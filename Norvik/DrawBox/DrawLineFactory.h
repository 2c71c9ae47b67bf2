// CreateDrawLine: the drawing of a tool's type code.
#pragma once

#include <cstdint>

class CDrawLine;
class CDrawPointChange;
class CQXLine;

// A new drawing without anchors of the tool class for `type` (10001 to
// 10018), owned by the caller; null for any other code, the draw-order
// line's 10019 included (draw-order lines are made from draw orders).
CDrawLine *CreateDrawLine(int32_t type, CDrawPointChange *host, CQXLine *owner);
