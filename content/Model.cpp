/*
 * Orders typed values by kind before content, and looks up table columns by name, the first match
 * winning.
 */
#include "content/Model.h"

#include <tuple>

namespace content {

bool Value::operator<(const Value& o) const {
    return std::tie(kind, i, r, s) < std::tie(o.kind, o.i, o.r, o.s);
}

int Table::col(const std::string& name) const {
    for (std::size_t k = 0; k < columns.size(); ++k)
        if (columns[k] == name) return static_cast<int>(k);
    return -1;
}

}  // namespace content
