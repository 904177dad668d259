// SPDX-License-Identifier: MIT
#ifndef KORVAX_SERVICE_SERVICE_P_H
#define KORVAX_SERVICE_SERVICE_P_H

// The service's own parts, one header each, for the files that use most of
// them; not part of the library's interface.

#include "korvax/service/analysis_p.h"
#include "korvax/service/features_p.h"
#include "korvax/service/forms_p.h"
#include "korvax/service/textindex_p.h"
#include "korvax/service/vocabulary_p.h"
#include "korvax/service/worker_p.h"

#endif
