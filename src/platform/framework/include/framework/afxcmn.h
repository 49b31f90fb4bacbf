// The common controls' classes (CSliderCtrl, CSpinButtonCtrl,
// CToolTipCtrl); afxwin.h already has them.
#pragma once

#include "framework/afxwin.h"
