// The update service and the management service, as plain JSON without the
// envelope.
//
// Update service: POST "/v1/soft/getsoftlastversion" {"key"} answers the
// newest version of the product as the update check reads it, at the top
// level: {"isForce", "version", "url", "remark", "md5"}. Unless an update
// is offered the version is empty: no update. An offered version is not
// forced; its installer, a small script that installs nothing, is served by
// GET at "url" (on the update service, which the broker serves over https)
// with its MD5 digest in "md5".
//
// Management service: POST "/v1/software/get/update" {"Platform"} answers
// {"code", "msg", "data"} with the same version in "data": {"Platform",
// "Version", "IsForce", "Url", "Remark", "Md5"}.
#pragma once

#include "peers/http/HttpPeer.h"

namespace simbroker {

// The installer's path on the update service.
inline constexpr char kInstallerPath[] = "/v1/soft/download/norvik-setup.sh";
// The version offered when there is one.
inline constexpr char kOfferedVersion[] = "2.0.0";

// Installs the paths; `offerUpdate` makes both services offer kOfferedVersion.
void ServeUpdates(peers::HttpPeer &update, peers::HttpPeer &management, bool offerUpdate);

}  // namespace simbroker
