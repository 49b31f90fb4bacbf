// The handle maps: handle to attached (permanent) object, and the
// temporary objects that FromHandle makes for handles nobody attached.
// Temporary objects own nothing: freeing them releases no handle.
#pragma once

#include "framework/afxwin.h"

#include <typeindex>

namespace dw::afx::maps {

CWnd* window(HWND hwnd);
void attach_window(HWND hwnd, CWnd* object);
void detach_window(HWND hwnd, const CWnd* object);
CWnd* temporary_window(HWND hwnd);

CDC* dc(HDC hdc);
void attach_dc(HDC hdc, CDC* object);
void detach_dc(HDC hdc, const CDC* object);
CDC* temporary_dc(HDC hdc);

CGdiObject* gdi(HGDIOBJ object);
void attach_gdi(HGDIOBJ object, CGdiObject* owner);
void detach_gdi(HGDIOBJ object, const CGdiObject* owner);
// The temporary object of class type for object, made by make when new.
CGdiObject* temporary_gdi(HGDIOBJ object, std::type_index type, CGdiObject* (*make)());

CMenu* menu(HMENU menu);
void attach_menu(HMENU menu, CMenu* object);
void detach_menu(HMENU menu, const CMenu* object);
CMenu* temporary_menu(HMENU menu);

} // namespace dw::afx::maps
