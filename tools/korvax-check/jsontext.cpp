// SPDX-License-Identifier: MIT
#include "jsontext.h"

#include "textencoding.h"

#include <cstdio>

namespace korvaxcheck {

nlohmann::ordered_json JsonString(std::string_view text)
{
    return nlohmann::ordered_json(ToUtf8(text));
}

std::string JsonText(const nlohmann::ordered_json &document)
{
    const std::string dumped = document.dump(2);
    // Outside strings a document holds only ASCII without controls, so
    // these bytes all stand inside strings.
    std::string text;
    text.reserve(dumped.size() + 1);
    for (std::size_t i = 0; i < dumped.size(); ++i) {
        const auto byte = static_cast<unsigned char>(dumped[i]);
        const bool bC1 = byte == 0xC2 && i + 1 < dumped.size() &&
                         static_cast<unsigned char>(dumped[i + 1]) >= 0x80 &&
                         static_cast<unsigned char>(dumped[i + 1]) <= 0x9F;
        if (byte == 0x7F || bC1) {
            const unsigned int code = byte == 0x7F ? 0x7F
                                                   : static_cast<unsigned char>(dumped[++i]);
            char escape[8];
            std::snprintf(escape, sizeof escape, "\\u%04x", code);
            text += escape;
        } else {
            text += dumped[i];
        }
    }
    text += '\n';
    return text;
}

nlohmann::ordered_json Counts(const ErrorTally &tally)
{
    nlohmann::ordered_json frequent = nlohmann::ordered_json::array();
    for (const ErrorTally::Frequent &f : tally.MostFrequent())
        frequent.push_back({{"message", JsonString(f.message)}, {"count", f.count}});
    return {{"errors", tally.Errors()}, {"distinct", tally.Distinct()}, {"mostFrequent", frequent}};
}

} // namespace korvaxcheck
