// Reads the statements of a resource script: DIALOG and DIALOGEX with their
// optional statements and controls, MENU, STRINGTABLE, and BITMAP, ICON and
// CURSOR files. Control statements get the class and default styles the
// Windows resource compiler gives them.
#pragma once

#include "model.h"
#include "preprocessor.h"

namespace rc {

Script parse_script(Preprocessor& in);

} // namespace rc
