// SPDX-License-Identifier: MIT
#ifndef KORVAX_TESTS_SERVICE_ANNOTATIONS_H
#define KORVAX_TESTS_SERVICE_ANNOTATIONS_H

// A script with its positions marked in its own text: "^" is the cursor,
// "[[" and "]]" enclose a range. The marks are taken out of the text.

#include "korvax/service/service.h"

#include <string>
#include <vector>

namespace servicetest {

struct Annotated {
    std::string text;
    korvax::service::Position cursor;
    std::vector<korvax::service::Range> ranges;
};

Annotated Annotate(const std::string &marked);

} // namespace servicetest

#endif
