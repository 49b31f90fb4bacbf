/*
 * Registers the instance message once and hands out its number.
 */
#include "app/instance.h"

#include "framework/afxwin.h"

const UINT& WM_INSTANCE_QUERY() {
    static const UINT message = ::RegisterWindowMessageA(kInstanceName);
    return message;
}
