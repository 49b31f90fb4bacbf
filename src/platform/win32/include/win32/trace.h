// The trace channels (display/trace.h), under the name the layer uses.
#pragma once

#include "display/trace.h"
