// One REST request from id and entity to reply: reads the entity's fields as
// the id needs, calls the id's endpoint builder and wraps the reply with its
// extras (description texts, DrawOrderId, Tag, the stop-profit/stop-loss
// query's "src"). The REST worker calls it once per queued request, on its
// own thread.
#pragma once

#include "Utils/HttpEntity.h"
#include "Utils/HttpRequestId.h"
#include "Utils/HttpResult.h"

// Returns the new reply, which the caller owns; null when no request was made:
// `requestId` outside 0 to kLastHttpRequestId, or the id reads an entity and
// `entity` is null or not of the class the id needs. The entity stays the
// caller's. Ids 3 and 7 read no entity.
//
// Extras written into the reply:
//   9-13, 22, 23  Text[0] order description, Text[1] DrawOrderId
//   26, 27        Text[0] cancel description
//   35, 36, 37    Text[0] rule description
//   38            Text[0] record id ("%lld")
//   8             Text[0] Param1;  29: Text[0] Param2
//   30-33         Value = the entity's Tag
//   34            Body = the reply with member "src" (the asked contract and
//                 side) added, keys sorted; an empty Body when the reply is
//                 not a JSON object
HttpResult *CallRequest(int requestId, CHttpHttpEntity *entity);
