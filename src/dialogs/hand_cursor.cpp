/*
 * Copies the system's hand, since the loaded one is shared and must not be destroyed.
 */
#include "dialogs/hand_cursor.h"

HCURSOR CopyHandCursor() {
    HCURSOR hand = ::LoadCursorA(nullptr, IDC_HAND);
    return hand ? ::CopyIcon(hand) : nullptr;
}
