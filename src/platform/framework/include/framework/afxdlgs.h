// The common dialogs' classes (CFontDialog); afxwin.h already has them.
#pragma once

#include "framework/afxwin.h"
