/*
 * Finds a header's value by scanning the stored lines of an answer.
 */
#include "engine/io/HttpResponse.h"

#include <strings.h>

namespace engine {
namespace network {

std::string HttpResponse::getResponseHeader(const std::string& name) const {
    for (const auto& line : _headers) {
        auto colon = line.find(':');
        // The colon's position is compared first: "Content" (7) cannot match "Content-Type:" (12).
        if (colon != name.size() || strncasecmp(line.c_str(), name.c_str(), name.size()) != 0) continue;
        auto begin = line.find_first_not_of(" \t", colon + 1);
        if (begin == std::string::npos) return {};
        return line.substr(begin, line.find_last_not_of(" \t") + 1 - begin);
    }
    return {};
}

}  // namespace network
}  // namespace engine
