// SPDX-License-Identifier: MIT
#ifndef KORVAX_BASE_BASE_H
#define KORVAX_BASE_BASE_H

// The platform layer: object root and run-time class records, exceptions,
// path splitting, 32-bit number conversion, the random generator and the
// whole-text file input, whole files read with their faults told apart,
// fixed-size digests of texts.
#include "korvax/base/export.h"
#include "korvax/base/object.h"
#include "korvax/base/digest.h"
#include "korvax/base/exception.h"
#include "korvax/base/limitedstream.h"
#include "korvax/base/path.h"
#include "korvax/base/platform.h"
#include "korvax/base/number.h"
#include "korvax/base/random.h"
#include "korvax/base/sourcespan.h"
#include "korvax/base/statelock.h"
#include "korvax/base/textinput.h"
#include "korvax/base/wholefile.h"

#endif
