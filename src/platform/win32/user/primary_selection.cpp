/*
 * Publishes cp1252 text as the display's primary selection in UTF-8 and reads it back, remembering
 * the last publishing window.
 */
#include "win32/internal/primary_selection.h"

#include "display/display.h"
#include "win32/internal/cp1252.h"

namespace dw::user {

namespace {
HWND g_owner = nullptr;
} // namespace

void own_primary(HWND owner, std::string_view ansi) {
    g_owner = owner;
    display::current().publish_primary(cp1252::to_utf8(ansi));
}

void disown_primary(HWND owner) {
    // A former owner must not withdraw text that another window has published since.
    if (!owner || owner != g_owner)
        return;
    g_owner = nullptr;
    display::current().withdraw_primary();
}

std::string primary_text() {
    const auto utf8 = display::current().read_primary();
    return utf8 ? cp1252::from_utf8(*utf8) : std::string{};
}

} // namespace dw::user
