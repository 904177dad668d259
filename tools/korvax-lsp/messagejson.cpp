// SPDX-License-Identifier: MIT
#include "messagejson.h"

#include <string>

namespace korvaxlsp {

NestingTooDeep::NestingTooDeep()
    : std::runtime_error("the message nests arrays and objects deeper than " +
                         std::to_string(kMaxJsonNesting) + " levels")
{
}

nlohmann::json ParseMessage(std::string_view body)
{
    using json = nlohmann::json;
    // The parser itself keeps its state on the heap; only the depth of what
    // it has opened needs watching.
    const json::parser_callback_t limit = [](int depth, json::parse_event_t event, json &) {
        if ((event == json::parse_event_t::object_start || event == json::parse_event_t::array_start) &&
            depth >= kMaxJsonNesting)
            throw NestingTooDeep();
        return true;
    };
    return json::parse(body, limit);
}

} // namespace korvaxlsp
