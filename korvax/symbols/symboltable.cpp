#include "korvax/symbols/symbols.h"
