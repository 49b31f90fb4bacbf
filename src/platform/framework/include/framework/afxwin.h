// The framework: everything an application includes, under the classic
// umbrella name. Application classes derive from CWinApp, CDialog, CWnd
// and the control classes, and bind their messages in message maps.
#pragma once

#include "framework/defs.h"

#include "framework/app.h"
#include "framework/cmdtarget.h"
#include "framework/common_controls.h"
#include "framework/controls.h"
#include "framework/cstring.h"
#include "framework/dc.h"
#include "framework/dialog.h"
#include "framework/font_dialog.h"
#include "framework/gdi_objects.h"
#include "framework/geometry.h"
#include "framework/menu.h"
#include "framework/message_map.h"
#include "framework/wnd.h"

#include "framework/message_entries.h"
