// The GDI object classes. Each owns the object it creates or attaches and
// deletes it in its destructor; FromHandle gives the attached object of a
// handle, or a temporary one that owns nothing (stock objects, the objects
// that SelectObject hands back).
#pragma once

#include "framework/defs.h"

class CDC;

class CGdiObject {
  public:
    CGdiObject();
    virtual ~CGdiObject();
    CGdiObject(const CGdiObject&) = delete;
    CGdiObject& operator=(const CGdiObject&) = delete;

    HGDIOBJ m_hObject;

    operator HGDIOBJ() const { return m_hObject; }
    HGDIOBJ GetSafeHandle() const { return m_hObject; }

    static CGdiObject* FromHandle(HGDIOBJ object);
    BOOL Attach(HGDIOBJ object);
    HGDIOBJ Detach();
    BOOL DeleteObject();
    int GetObject(int size, LPVOID buffer) const;
    UINT GetObjectType() const;
    // Attaches a stock object, which deleting leaves alone.
    BOOL CreateStockObject(int index);

  protected:
    // The temporary object of the class T for object.
    template <class T> static T* typed_from_handle(HGDIOBJ object);

  private:
    HGDIOBJ m_hRegistered;
};

class CPen : public CGdiObject {
  public:
    CPen() = default;
    CPen(int style, int width, COLORREF color);
    static CPen* FromHandle(HPEN pen);
    BOOL CreatePen(int style, int width, COLORREF color);
    BOOL CreatePenIndirect(const LOGPEN* logpen);
    operator HPEN() const { return static_cast<HPEN>(m_hObject); }
    int GetLogPen(LOGPEN* logpen) const;
};

class CBrush : public CGdiObject {
  public:
    CBrush() = default;
    explicit CBrush(COLORREF color);
    static CBrush* FromHandle(HBRUSH brush);
    BOOL CreateSolidBrush(COLORREF color);
    BOOL CreateSysColorBrush(int index);
    operator HBRUSH() const { return static_cast<HBRUSH>(m_hObject); }
    int GetLogBrush(LOGBRUSH* logbrush) const;
};

class CFont : public CGdiObject {
  public:
    static CFont* FromHandle(HFONT font);
    BOOL CreateFontIndirect(const LOGFONTA* logfont);
    BOOL CreateFont(int height, int width, int escapement, int orientation, int weight, BYTE italic,
                    BYTE underline, BYTE strike_out, BYTE charset, BYTE out_precision,
                    BYTE clip_precision, BYTE quality, BYTE pitch_and_family, LPCSTR face);
    operator HFONT() const { return static_cast<HFONT>(m_hObject); }
    // The font's description; the size of a LOGFONT when it worked, else 0.
    int GetLogFont(LOGFONTA* logfont) const;
};

class CBitmap : public CGdiObject {
  public:
    static CBitmap* FromHandle(HBITMAP bitmap);
    BOOL CreateCompatibleBitmap(CDC* dc, int width, int height);
    BOOL CreateBitmap(int width, int height, UINT planes, UINT bits_per_pixel, const void* bits);
    // Bitmap id of the resource module.
    BOOL LoadBitmap(UINT id);
    BOOL LoadBitmap(LPCSTR name);
    // The same with the bitmap's greys mapped to the system's 3-D colours.
    BOOL LoadMappedBitmap(UINT id);
    operator HBITMAP() const { return static_cast<HBITMAP>(m_hObject); }
    int GetBitmap(BITMAP* info) const;
};

class CRgn : public CGdiObject {
  public:
    static CRgn* FromHandle(HRGN region);
    BOOL CreateRectRgn(int left, int top, int right, int bottom);
    BOOL CreateRectRgnIndirect(LPCRECT rect);
    operator HRGN() const { return static_cast<HRGN>(m_hObject); }
};
