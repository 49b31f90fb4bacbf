// Dialog templates written in a test, in the compiled form the resource
// compiler makes (dw::res::DialogTemplate):
//
//   TestTemplate t("Caption", 0, 0, 200, 100);
//   t.add(WC_BUTTONA, IDOK, "OK", 10, 10, 50, 14, BS_DEFPUSHBUTTON | WS_TABSTOP | WS_GROUP);
//   HWND dlg = CreateDialogIndirectParamA(nullptr, t.get(), nullptr, proc, 0);
//
// Controls get WS_CHILD | WS_VISIBLE as the resource compiler gives them;
// pass hidden = true for a control without WS_VISIBLE.
#pragma once

#include "win32/dialogs.h"
#include "win32/gdi.h"

#include <deque>
#include <string>
#include <vector>

namespace dw::test {

class TestTemplate {
  public:
    static constexpr DWORD kPopup = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | WS_VISIBLE;

    TestTemplate(const char* caption, short x, short y, short cx, short cy, DWORD style = kPopup,
                 const char* face = "MS Sans Serif", WORD points = 8) {
        m_t.style = style | (face ? DS_SETFONT : 0);
        m_t.x = x;
        m_t.y = y;
        m_t.cx = cx;
        m_t.cy = cy;
        m_t.caption = keep(caption);
        m_t.font_face = face ? keep(face) : nullptr;
        m_t.point_size = points;
        m_t.weight = FW_NORMAL;
        m_t.charset = DEFAULT_CHARSET;
    }

    TestTemplate& add(const char* cls, DWORD id, const char* text, short x, short y, short cx,
                      short cy, DWORD style, DWORD ex_style = 0, bool hidden = false) {
        res::DialogItem item{};
        item.id = id;
        item.class_name = keep(cls);
        item.text = {0, keep(text)};
        item.x = x;
        item.y = y;
        item.cx = cx;
        item.cy = cy;
        item.style = style | WS_CHILD | (hidden ? 0 : WS_VISIBLE);
        item.ex_style = ex_style;
        m_items.push_back(item);
        return *this;
    }

    // A control whose text is a resource number (an icon's, say).
    TestTemplate& add_numbered(const char* cls, DWORD id, WORD text_id, short x, short y, short cx,
                               short cy, DWORD style) {
        add(cls, id, "", x, y, cx, cy, style);
        m_items.back().text = {text_id, nullptr};
        return *this;
    }

    res::DialogTemplate& raw() { return m_t; }

    const res::DialogTemplate* get() {
        m_t.items = m_items.data();
        m_t.item_count = static_cast<UINT>(m_items.size());
        return &m_t;
    }

  private:
    const char* keep(const char* s) { return m_strings.emplace_back(s ? s : "").c_str(); }

    res::DialogTemplate m_t{};
    std::vector<res::DialogItem> m_items;
    std::deque<std::string> m_strings; // a deque keeps the pointers valid
};

} // namespace dw::test
