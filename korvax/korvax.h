#ifndef KORVAX_KORVAX_H
#define KORVAX_KORVAX_H

// The whole analyzer library (C++20 or later, see export.h).
#include "korvax/base/export.h"
#include "korvax/base/base.h"
#include "korvax/lexical/lexical.h"
#include "korvax/symbols/symbols.h"
#include "korvax/model/model.h"
#include "korvax/parser/parser.h"
#include "korvax/strategy/strategy.h"
#include "korvax/service/service.h"

#endif
