// The main window with its settings store: values put into the store as
// another run (or a person with an editor) left them, the store as it is on
// disk, and closing the window as the user does.
#pragma once

#include "../../unit/kernel/registry_fixture.h"
#include "../app/main_window.h"

#include "win32/internal/registry_hive.h"
#include "win32/internal/registry_store.h"

#include <cstring>
#include <map>
#include <ostream>
#include <string>
#include <vector>

namespace dw::registry {
// Values in failure messages: the type and the bytes in hex.
inline void PrintTo(const Value& v, std::ostream* os) {
    *os << "type " << v.type << ":";
    for (uint8_t b : v.data) {
        static const char kHex[] = "0123456789abcdef";
        *os << ' ' << kHex[b >> 4] << kHex[b & 15];
    }
}
} // namespace dw::registry

namespace dw::test {

using registry::Value;

inline Value dword(DWORD v) {
    return {REG_DWORD, {BYTE(v), BYTE(v >> 8), BYTE(v >> 16), BYTE(v >> 24)}};
}
inline Value sz(const std::string& s) {
    Value v{REG_SZ, std::vector<uint8_t>(s.begin(), s.end())};
    v.data.push_back(0);
    return v;
}
inline Value binary(const void* data, size_t size) {
    const auto* p = static_cast<const uint8_t*>(data);
    return {REG_BINARY, std::vector<uint8_t>(p, p + size)};
}
inline LOGFONTA logfont(const char* face, LONG height, LONG weight = FW_NORMAL) {
    LOGFONTA lf{};
    lf.lfHeight = height;
    lf.lfWeight = weight;
    lf.lfCharSet = ANSI_CHARSET;
    std::strncpy(lf.lfFaceName, face, LF_FACESIZE - 1);
    return lf;
}

using StoredValues = std::map<std::string, Value, registry::NameLess>;

class SettingsWindow : public MainWindow {
  protected:
    static std::string hive() { return registry::hive_path("HKEY_CURRENT_USER"); }
    static std::string hive_text() { return read_file(hive()); }

    // Writes the values into the settings key as they are, type and bytes.
    static void store(const StoredValues& values) {
        HKEY key = nullptr;
        ASSERT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, kSettings, 0, nullptr, REG_OPTION_NON_VOLATILE,
                                  KEY_ALL_ACCESS, nullptr, &key, nullptr),
                  ERROR_SUCCESS);
        for (const auto& [name, v] : values)
            RegSetValueExA(key, name.c_str(), 0, v.type, v.data.data(),
                           static_cast<DWORD>(v.data.size()));
        ASSERT_EQ(RegCloseKey(key), ERROR_SUCCESS);
    }
    // The settings key as the file on disk holds it; the file must parse.
    static StoredValues on_disk() {
        const registry::ParseResult parsed = registry::parse_hive(hive_text(), "HKEY_CURRENT_USER");
        EXPECT_FALSE(parsed.damaged);
        const registry::Key* key = parsed.hive.find_key(kSettings);
        return key ? StoredValues(key->values.begin(), key->values.end()) : StoredValues{};
    }

    // The close box's way: the system command, then WM_CLOSE.
    void close_box() {
        ::PostMessageA(wnd(), WM_SYSCOMMAND, SC_CLOSE, 0);
        h.pump();
        ASSERT_FALSE(::IsWindowVisible(wnd())) << "the dialog ended";
    }

    POINT top_left() {
        RECT r = h.window_rect(wnd());
        return {r.left, r.top};
    }
    bool topmost() const { return (::GetWindowLongA(wnd(), GWL_EXSTYLE) & WS_EX_TOPMOST) != 0; }
    // Where the framework centres the window in the work area.
    POINT centred() {
        RECT r = h.window_rect(wnd());
        RECT area{};
        ::SystemParametersInfoA(SPI_GETWORKAREA, 0, &area, 0);
        return {(area.left + area.right) / 2 - (r.right - r.left) / 2,
                (area.top + area.bottom) / 2 - (r.bottom - r.top) / 2};
    }
    std::string sample_face() {
        LOGFONTA lf{};
        dlg->m_sample.GetSampleFont()->GetLogFont(&lf);
        return lf.lfFaceName;
    }
};

} // namespace dw::test
