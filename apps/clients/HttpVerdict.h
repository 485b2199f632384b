#pragma once

#include <string>
#include <vector>

#include "apps/clients/HttpSession.h"
#include "apps/clients/ITransport.h"

namespace apps::clients {

// Judges an HTTP answer by its status: 2xx accepted; no answer, 408, 429 and 5xx tried again;
// 3xx, 401, 403 and 404 (credentials or endpoint wrong) halt delivery with everything kept; any
// other status rejects the batch as malformed. what names the request in the reason.
DeliveryResult JudgeAnswer(const HttpResponse& response, const std::string& what);
// The text with every occurrence of the secrets replaced by "***".
std::string Redact(std::string text, const std::vector<std::string>& secrets);

}  // namespace apps::clients
