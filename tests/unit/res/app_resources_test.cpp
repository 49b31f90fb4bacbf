// Dyewell's compiled resources: the three dialog templates control by
// control, the corner menu, the strings, the corner bitmaps pixel by pixel
// and the icon's images and masks.
#include "dyewell_dialogs.h"
#include "dyewell_resources.h"
#include "resource.h"
#include "win32/internal/gdi_support.h"
#include "win32/windows.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <set>
#include <span>
#include <string>
#include <vector>

// The template styles below rest on these documented values.
static_assert(WS_CHILD == 0x40000000L && WS_VISIBLE == 0x10000000L && WS_GROUP == 0x00020000L &&
              WS_TABSTOP == 0x00010000L);
// The red slider's 0x3A in the style test is these four added up: 0x2 + 0x8 + 0x10 + 0x20.
static_assert(TBS_VERT == 0x2 && TBS_BOTH == 0x8 && TBS_NOTICKS == 0x10 &&
              TBS_ENABLESELRANGE == 0x20);
static_assert(TBM_GETPOS == 0x400 && TBM_SETPOS == 1029 && TBM_SETRANGEMIN == 1031 &&
              TBM_SETRANGEMAX == 1032 && TBM_GETTHUMBRECT == 1049 && TBM_GETCHANNELRECT == 1050 &&
              TBM_SETBUDDY == 0x420 && TBM_GETBUDDY == 1057);
static_assert(EN_SETFOCUS == 0x100 && EN_KILLFOCUS == 0x200 && EN_CHANGE == 0x300 &&
              EN_UPDATE == 0x400);
// The low four bits of a button style are one number, not flags: BS_OWNERDRAW (0xB) contains all
// the bits of BS_AUTORADIOBUTTON (0x9), so code has to mask and compare them.
static_assert(BS_PUSHLIKE == 0x1000 && BS_OWNERDRAW == 0xB && BS_AUTORADIOBUTTON == 0x9 &&
              BS_VCENTER == 0xC00);
static_assert(SS_NOTIFY == 0x100 && SS_CENTERIMAGE == 0x200 && SS_ICON == 0x3 &&
              SS_NOPREFIX == 0x80);
static_assert(ES_NUMBER == 0x2000 && ES_AUTOHSCROLL == 0x80 && ES_CENTER == 0x1);
static_assert(UDS_SETBUDDYINT == 0x2 && UDS_ALIGNRIGHT == 0x4 && UDS_AUTOBUDDY == 0x10 &&
              UDS_ARROWKEYS == 0x20 && UDM_SETRANGE32 == 0x46F && UDM_GETPOS32 == 0x472);
// The tooltip notification codes are negative numbers. TTN_NEEDTEXTA is -520, which leaves 0xFDF8
// in 16 bits, so the cast is what makes it comparable here.
static_assert(static_cast<WORD>(TTN_NEEDTEXTA) == 0xFDF8 && TTM_ADDTOOLA == 0x404 &&
              TTM_RELAYEVENT == 0x407 && TTM_UPDATETIPTEXTA == 0x40C && TTF_IDISHWND == 1);
// The structure has grown over time, and its size field tells a caller's version. The oldest size
// must stay distinct from the next one, and the newest must match the structure as declared.
static_assert(TTTOOLINFOA_V1_SIZE < TTTOOLINFOA_V2_SIZE &&
              TTTOOLINFOA_V3_SIZE == sizeof(TOOLINFOA));
static_assert(DS_MODALFRAME == 0x80 && DS_SETFONT == 0x40 && DM_GETDEFID == 0x400 &&
              DC_HASDEFID == 0x534B && WS_EX_APPWINDOW == 0x40000);
static_assert(MF_SEPARATOR == 0x800 && MF_POPUP == 0x10 && TPM_RIGHTBUTTON == 2);

namespace {

using dw::res::DialogItem;
using dw::res::DialogTemplate;
namespace dyewell = dw::test::dyewell;

// One registration serves the whole suite, since the tests look resources up and change none of
// them.
class AppResources : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        s_instance = dw::res::allocate_instance();
        dw::res::register_dyewell_resources(s_instance);
    }
    // Registering null takes the module away from the instance again.
    static void TearDownTestSuite() { dw::res::register_module(s_instance, nullptr); }

    static HINSTANCE s_instance;
};

HINSTANCE AppResources::s_instance = nullptr;

TEST_F(AppResources, DialogTemplatesHoldTheirControlsInTemplateOrder) {
    for (const DialogTemplate* want : dyewell::kDialogs) {
        SCOPED_TRACE("dialog " + std::to_string(want->name.id));
        const DialogTemplate* d = dw::res::find_dialog(s_instance, MAKEINTRESOURCEA(want->name.id));
        // The lines below dereference the template, so a missing dialog has to end the test here.
        ASSERT_NE(d, nullptr);
        // EXPECT_STREQ accepts two null pointers as equal but tells null from "", so a caption
        // that is absent and one that is empty count as different.
        EXPECT_STREQ(d->caption, want->caption);
        EXPECT_EQ(d->style, want->style);
        EXPECT_EQ(d->ex_style, want->ex_style);
        EXPECT_EQ((std::array{d->x, d->y, d->cx, d->cy}),
                  (std::array{want->x, want->y, want->cx, want->cy}));
        EXPECT_STREQ(d->font_face, want->font_face);
        EXPECT_EQ(d->point_size, want->point_size);
        EXPECT_EQ(d->weight, want->weight);
        EXPECT_EQ(d->charset, want->charset);
        // The loop indexes both item lists with one counter. Unequal counts must stop the test
        // before it reads past the shorter list.
        ASSERT_EQ(d->item_count, want->item_count);
        for (UINT i = 0; i < want->item_count; ++i) {
            const DialogItem& c = want->items[i];
            const DialogItem& got = d->items[i];
            // The trace counts from 1 while the arrays count from 0: "control #1" is items[0].
            SCOPED_TRACE("control #" + std::to_string(i + 1) + ", id " + std::to_string(c.id));
            EXPECT_EQ(got.id, c.id);
            EXPECT_STREQ(got.class_name, c.class_name);
            EXPECT_EQ(got.text.id, c.text.id);
            // A control's text is either an ordinal or a string. With a nonzero ordinal, comparing
            // the ids is enough and the string is left alone.
            if (!c.text.id) {
                EXPECT_STREQ(got.text.text, c.text.text);
            }
            EXPECT_EQ((std::array{got.x, got.y, got.cx, got.cy}),
                      (std::array{c.x, c.y, c.cx, c.cy}));
            EXPECT_EQ(got.style, c.style);
            EXPECT_EQ(got.ex_style, c.ex_style);
            EXPECT_EQ(got.help_id, c.help_id);
        }
    }
}

// The numbers are written out so that this test does not depend on the style names: a wrong
// constant in the headers could change the template and the expected table alike, and only a
// literal would show it.
TEST_F(AppResources, MainWindowStylesHaveTheirDocumentedNumbers) {
    const DialogTemplate* d = dw::res::find_dialog(s_instance, MAKEINTRESOURCEA(102));
    ASSERT_NE(d, nullptr);
    // The indexes below go up to 22, so the count has to be right before any of them is used.
    ASSERT_EQ(d->item_count, std::size(dyewell::kMainItems));
    // 0x90CA00C0 is WS_POPUP (0x80000000), WS_VISIBLE (0x10000000), WS_CAPTION (0xC00000),
    // WS_SYSMENU (0x80000), WS_MINIMIZEBOX (0x20000), DS_MODALFRAME (0x80) and DS_SETFONT (0x40).
    EXPECT_EQ(d->style, 0x90CA00C0u);
    EXPECT_EQ(d->items[0].style, 0x5003003Au);  // red slider
    // Only WS_CHILD and WS_GROUP are set; the missing 0x10000000 is WS_VISIBLE.
    EXPECT_EQ(d->items[3].style, 0x40020000u);  // hidden "&R"
    // 0x5003 in the high word is child, visible, group and tab stop. The low word is BS_PUSHLIKE
    // (0x1000) with BS_AUTOCHECKBOX (3), a check box that looks like a push button and stays down.
    EXPECT_EQ(d->items[16].style, 0x50031003u); // "&Pick Colour"
    EXPECT_EQ(d->items[18].style, 0x5003000Bu); // top-left corner button
    // WS_GROUP is set without WS_TABSTOP, so the Tab key passes this control by.
    EXPECT_EQ(d->items[22].style, 0x50020301u); // the sample display
}

TEST_F(AppResources, CornerMenuListsTheFourCorners) {
    const dw::res::MenuTemplate* menu = dw::res::find_menu(s_instance, MAKEINTRESOURCEA(133));
    ASSERT_NE(menu, nullptr);
    // The resource's top level is a single popup, and the four commands are its children. Code
    // that wants the list has to go one level down.
    ASSERT_EQ(menu->item_count, 1u);
    const dw::res::MenuItem& popup = menu->items[0];
    EXPECT_EQ(popup.flags, static_cast<UINT>(MF_POPUP));
    // The ids lie above 32767 and would turn negative in a signed 16-bit variable. The four
    // underlined letters L, T, B and R differ, so each key picks one corner.
    const std::pair<WORD, const char*> items[] = {{32771, "Top &Left"},
                                                  {32772, "&Top Right"},
                                                  {32773, "&Bottom Left"},
                                                  {32774, "Bottom &Right"}};
    ASSERT_EQ(popup.item_count, std::size(items));
    for (size_t i = 0; i < std::size(items); ++i) {
        EXPECT_EQ(popup.items[i].id, items[i].first);
        EXPECT_STREQ(popup.items[i].text, items[i].second);
        // MF_STRING is 0, so this demands that no flag is set: nothing greyed, checked or breaking
        // the column.
        EXPECT_EQ(popup.items[i].flags, static_cast<UINT>(MF_STRING));
    }
}

TEST_F(AppResources, StringsReadAsTheyStand) {
    // Texts are compared byte for byte, spelling included, so a change of wording in the script
    // needs the same change here.
    const std::pair<UINT, const char*> strings[] = {
        {1, "Save and apply settings"},
        {2, "Use old settings"},
        {101, "&About Dyewell..."},
        {102, "%d"},
        {103, "%02X"},
        {104, "%r, %g, %b"},
        {105, "%02R%02G%02B"},
        {106, "AaBbYyZz"},
        {1006, "Copy colour values to the clipboard"},
        {1021, "Restrict the avalable colours to the 216 websafe colours"},
        {1030, "Use a ellipse to show the foreground colour in the sample display"},
        {1031, "The height in pixels of the shape in the sample diplay"},
        {1054, "Use the cursor's current screen position"},
    };
    for (const auto& [id, text] : strings) {
        char buffer[128];
        // The result counts characters without the terminator, 2 for "%d". A text cut off by the
        // buffer would give a smaller number than strlen.
        EXPECT_EQ(LoadStringA(s_instance, id, buffer, sizeof buffer),
                  static_cast<int>(strlen(text)));
        EXPECT_STREQ(buffer, text) << "string " << id;
    }
}

TEST_F(AppResources, EveryNumberedControlHasATooltipExceptTheOnesWithout) {
    // The up-downs and the two shape labels of the options dialog show no
    // tip, and the About box has no string tooltips at all.
    const std::set<DWORD> without = {1033, 1034, 1037, 1038, 1047, 1048, 1041, 1042, 1043};
    for (const DialogTemplate* dialog : dyewell::kDialogs) {
        for (const DialogItem& c : std::span(dialog->items, dialog->item_count)) {
            // Controls with this id have no number of their own to look a string up by.
            if (c.id == dyewell::kNone)
                continue;
            // A tip is the string whose id equals the control's id: string 1006 belongs to control
            // 1006.
            bool has_string = dw::res::find_string(s_instance, c.id) != nullptr;
            // The comparison works both ways. A new control without a string fails, and so does a
            // listed one that gains a string.
            EXPECT_EQ(has_string, !without.count(c.id)) << "control " << c.id;
        }
    }
}

// A 4-bit DIB as the resource holds it: the header, 16 palette entries,
// bottom-up rows of 32-bit alignment.
struct Dib {
    // A view into the module's data, not a copy. The accessors below check no bounds, so a test
    // has to check the size before it reads pixels.
    std::span<const uint8_t> bytes;
    uint32_t u32(size_t at) const {
        // Little-endian, lowest byte first: 28 00 00 00 reads as 40. The top byte is widened to
        // unsigned first, so that a value of 0x80 or more does not make the result negative.
        return bytes[at] | bytes[at + 1] << 8 | bytes[at + 2] << 16 | uint32_t{bytes[at + 3]} << 24;
    }
    int32_t width() const { return static_cast<int32_t>(u32(4)); }
    // In an icon this counts the colour rows and the mask rows together, 32 for a 16-pixel image.
    // That is why index() is told the number of rows instead of using this.
    int32_t height() const { return static_cast<int32_t>(u32(8)); }
    int bit_count() const { return bytes[14] | bytes[15] << 8; }
    // A zero in the header means the full palette, which is 16 entries at 4 bits per pixel.
    uint32_t colours() const { return u32(32) ? u32(32) : 16; }
    // The pixel's palette index; rows are stored bottom-up.
    int index(int x, int y, int rows) const {
        // Rows are padded to whole 32-bit units: 11 pixels are 44 bits, (44 + 31) / 32 gives 2
        // units, so 8 bytes.
        size_t stride = (static_cast<size_t>(width()) * 4 + 31) / 32 * 4;
        // Pixels start after the 40-byte header and the palette, at 104 for 16 colours. The top
        // row of an 11-row image is stored last, at 104 + 10 * 8 = 184.
        size_t row = 40 + colours() * 4 + static_cast<size_t>(rows - 1 - y) * stride;
        uint8_t pair = bytes[row + static_cast<size_t>(x) / 2];
        // Two pixels share a byte and the left one has the high half: x = 3 is the low half of
        // byte 1.
        return x % 2 == 0 ? pair >> 4 : pair & 0x0F;
    }
    COLORREF palette(int index) const {
        size_t at = 40 + static_cast<size_t>(index) * 4;
        // Palette entries are stored blue, green, red and a spare byte, while RGB takes red first.
        return RGB(bytes[at + 2], bytes[at + 1], bytes[at]);
    }
};

TEST_F(AppResources, CornerBitmapsAreBlackTrianglesOnGrey) {
    struct Corner {
        WORD id;
        bool right, bottom; // where the right angle points
    };
    for (Corner c : {Corner{129, false, false}, Corner{130, true, false}, Corner{131, false, true},
                     Corner{132, true, true}}) {
        SCOPED_TRACE("bitmap " + std::to_string(c.id));
        Dib dib{dw::res::find_binary(s_instance, dw::res::Type::Bitmap, MAKEINTRESOURCEA(c.id))};
        // 40 + 64 + 88 = 192 bytes, all that the reads below can touch. An absent bitmap comes
        // back as an empty span and stops here too.
        ASSERT_GE(dib.bytes.size(), 40u + 16 * 4 + 11 * 8);
        ASSERT_EQ(dib.u32(0), 40u);
        ASSERT_EQ(dib.width(), 11);
        // The positive height also says that the rows run bottom-up, as index() assumes; a
        // top-down bitmap would have -11.
        ASSERT_EQ(dib.height(), 11);
        ASSERT_EQ(dib.bit_count(), 4);
        ASSERT_EQ(dib.u32(16), 0u); // uncompressed
        int black = 0;
        for (int y = 0; y < 11; ++y) {
            for (int x = 0; x < 11; ++x) {
                // Distance from the legs: both legs are 7 pixels, in 2..8.
                int from_x = c.right ? 8 - x : x - 2;
                int from_y = c.bottom ? 8 - y : y - 2;
                // The sloping side: the row at the leg has 7 black pixels (from_x 0 to 6), the
                // next 6, and the last 1.
                bool inside = from_x >= 0 && from_y >= 0 && from_x + from_y <= 6;
                COLORREF colour = dib.palette(dib.index(x, y, 11));
                EXPECT_EQ(colour, inside ? RGB(0, 0, 0) : RGB(192, 192, 192))
                    << "pixel " << x << "," << y;
                black += inside;
            }
        }
        // 7 + 6 + 5 + 4 + 3 + 2 + 1 = 28. The sum is taken over the expected shape, so it confirms
        // the formula above, while the pixels are checked one by one in the loop.
        EXPECT_EQ(black, 28);
        // The right angle itself is black, the far corner of the field grey.
        int ax = c.right ? 8 : 2, ay = c.bottom ? 8 : 2;
        EXPECT_EQ(dib.palette(dib.index(ax, ay, 11)), RGB(0, 0, 0));
        // Mirrored through the centre, (2, 2) becomes (8, 8). There both distances are 6, and 12
        // is well past the slope.
        EXPECT_EQ(dib.palette(dib.index(10 - ax, 10 - ay, 11)), RGB(192, 192, 192));
    }
}

// One image of the application icon: its directory entry's size and where
// the image lies in the file.
struct IconEntry {
    int size = 0;
    Dib dib;
    // Whether the AND mask lets the desktop through at (x, y).
    bool transparent(int x, int y) const {
        // Half a byte per pixel with no padding term. This holds because the widths are multiples
        // of 8, whose rows fill whole 32-bit units: 24 pixels are exactly 12 bytes.
        const size_t xor_size = static_cast<size_t>(size) * size / 2;
        // The mask has one bit per pixel and its own padding: 16, 24 and 32 pixels take 4 bytes a
        // row, 48 pixels take 8.
        const size_t stride = (static_cast<size_t>(size) + 31) / 32 * 4;
        const size_t row = 40 + 16 * 4 + xor_size + static_cast<size_t>(size - 1 - y) * stride;
        // The leftmost pixel is the highest bit, and a set bit means transparent. For x = 10 this
        // tests 0x20 in byte 1.
        return dib.bytes[row + static_cast<size_t>(x) / 8] & (0x80 >> (x % 8));
    }
};

// Splits an icon file into its images. The entries point into the given bytes, which must outlive
// them. Data that is no icon gives an empty list, which the callers catch by checking the number
// of entries.
std::vector<IconEntry> icon_entries(std::span<const uint8_t> ico) {
    auto u16 = [&](size_t at) { return ico[at] | ico[at + 1] << 8; };
    auto u32 = [&](size_t at) { return u16(at) | static_cast<uint32_t>(u16(at + 2)) << 16; };
    std::vector<IconEntry> out;
    // The length is tested first, so the type field is read only when the 6-byte header is there.
    // Type 1 is an icon.
    if (ico.size() < 6 || u16(2) != 1)
        return out;
    for (int e = 0; e < u16(4); ++e) {
        const size_t entry = 6 + 16 * static_cast<size_t>(e);
        // The expectations here cannot be ASSERTs, because those return without a value and this
        // function has one to return.
        EXPECT_EQ(ico[entry], ico[entry + 1]) << "a square image";
        const uint32_t bytes = u32(entry + 8), offset = u32(entry + 12);
        EXPECT_LE(static_cast<size_t>(offset) + bytes, ico.size());
        // The check is repeated because EXPECT_LE goes on after a failure, and subspan past the
        // end is undefined. The sum is made in size_t, so that two large 32-bit numbers do not
        // wrap round where size_t is wider.
        if (static_cast<size_t>(offset) + bytes > ico.size())
            return {};
        out.push_back({ico[entry], Dib{ico.subspan(offset, bytes)}});
    }
    return out;
}

// The sizes the icon carries: the caption and taskbar's 16, 24 and 48 for
// larger screens and the desktop's 48, and the classic 32.
constexpr int kIconSizes[] = {16, 24, 32, 48};

TEST_F(AppResources, IconHoldsEverySizeWithMasks) {
    auto ico = dw::res::find_binary(s_instance, dw::res::Type::Icon, MAKEINTRESOURCEA(128));
    const std::vector<IconEntry> entries = icon_entries(ico);
    ASSERT_EQ(entries.size(), std::size(kIconSizes));
    struct Probe {
        int x, y;
        bool transparent;
        COLORREF colour;
    };
    // Per size: a corner that lets the desktop through, a pixel of the
    // swatch's red square and one of its yellow square.
    const std::array<Probe, 3> probes[] = {
        {Probe{0, 0, true, 0}, Probe{1, 10, false, RGB(255, 0, 0)},
         Probe{10, 13, false, RGB(255, 255, 0)}},
        {Probe{0, 0, true, 0}, Probe{3, 15, false, RGB(255, 0, 0)},
         Probe{12, 21, false, RGB(255, 255, 0)}},
        {Probe{0, 0, true, 0}, Probe{5, 20, false, RGB(255, 0, 0)},
         Probe{16, 28, false, RGB(255, 255, 0)}},
        {Probe{0, 0, true, 0}, Probe{5, 30, false, RGB(255, 0, 0)},
         Probe{25, 43, false, RGB(255, 255, 0)}},
    };
    // The entry's position selects its size and its probes, so the images have to stand in the
    // file in the order of kIconSizes.
    for (size_t e = 0; e < entries.size(); ++e) {
        const IconEntry& entry = entries[e];
        const int size = kIconSizes[e];
        SCOPED_TRACE("entry " + std::to_string(e) + ", " + std::to_string(size) + " px");
        ASSERT_EQ(entry.size, size);
        const Dib& dib = entry.dib;
        EXPECT_EQ(dib.width(), size);
        EXPECT_EQ(dib.height(), 2 * size); // colour and AND mask
        EXPECT_EQ(dib.bit_count(), 4);
        const size_t xor_size = static_cast<size_t>(size) * size / 2;
        const size_t mask_stride = (static_cast<size_t>(size) + 31) / 32 * 4;
        // For 16 pixels: 40 + 64 + 128 + 4 * 16 = 296 bytes, with nothing before, between or after
        // the parts.
        ASSERT_EQ(dib.bytes.size(), 40 + 16 * 4 + xor_size + mask_stride * size);
        for (const Probe& p : probes[e]) {
            EXPECT_EQ(entry.transparent(p.x, p.y), p.transparent) << p.x << "," << p.y;
            // Under a transparent mask bit the colour has to be black. Drawing combines the image
            // with the background by XOR, so another colour would tint what should show through.
            EXPECT_EQ(dib.palette(dib.index(p.x, p.y, size)),
                      p.transparent ? RGB(0, 0, 0) : p.colour)
                << p.x << "," << p.y;
        }
    }
}

// What an image of the icon shows over a background: its pixels, and the
// background where the mask lets it through.
COLORREF shown(const IconEntry& entry, int x, int y, COLORREF background) {
    return entry.transparent(x, y) ? background
                                   : entry.dib.palette(entry.dib.index(x, y, entry.size));
}

// Asked for one of its sizes, the loader takes that image as it stands:
// every pixel and every transparent one of the file, nothing scaled.
TEST_F(AppResources, EachIconSizeLoadsItsOwnImage) {
    auto ico = dw::res::find_binary(s_instance, dw::res::Type::Icon, MAKEINTRESOURCEA(128));
    const std::vector<IconEntry> entries = icon_entries(ico);
    ASSERT_EQ(entries.size(), std::size(kIconSizes));
    for (const IconEntry& entry : entries) {
        // Both kinds of handle are tried, a private icon and the shared one, and they must hold
        // the same pixels.
        for (UINT flags : {0u, static_cast<UINT>(LR_SHARED)}) {
            SCOPED_TRACE(std::to_string(entry.size) + " px, flags " + std::to_string(flags));
            HICON icon = static_cast<HICON>(LoadImageA(s_instance, MAKEINTRESOURCEA(128),
                                                       IMAGE_ICON, entry.size, entry.size, flags));
            ASSERT_NE(icon, nullptr);
            int w = 0, h = 0;
            std::vector<uint32_t> argb;
            ASSERT_TRUE(dw::gdi::icon_argb(icon, w, h, argb));
            ASSERT_EQ(w, entry.size);
            ASSERT_EQ(h, entry.size);
            // Mismatches are counted, so a wrong image gives one failure and not up to 2304 of
            // them.
            int wrong = 0;
            for (int y = 0; y < h; ++y) {
                for (int x = 0; x < w; ++x) {
                    // Transparent pixels come out black, whatever their colour.
                    const COLORREF c = shown(entry, x, y, RGB(0, 0, 0));
                    const uint32_t alpha = entry.transparent(x, y) ? 0 : 0xFF000000u;
                    // The order of colours is turned round: a COLORREF has red in its lowest byte,
                    // the icon's pixels have it in bits 16 to 23. Opaque red is 0xFFFF0000 here.
                    const uint32_t want =
                        alpha | GetRValue(c) << 16 | GetGValue(c) << 8 | GetBValue(c);
                    const uint32_t got = argb[static_cast<size_t>(y) * w + x];
                    // A pixel with zero alpha counts as 0 whatever colour it carries. One with
                    // partial alpha is compared as it is and fails, since the file has only opaque
                    // and transparent pixels.
                    wrong += (got >> 24 ? got : 0) != want;
                }
            }
            EXPECT_EQ(wrong, 0);
            // A shared icon belongs to the system and must not be destroyed by its user.
            if (!flags)
                DestroyIcon(icon);
        }
    }
}

// The window's icon is LoadIconA's, 32 pixels at 96 dpi; drawn at another
// size (the caption's 16 pixels, larger screens' 24 and 48) it shows the
// image made for that size.
TEST_F(AppResources, TheLoadedIconDrawsEachSizeFromItsOwnImage) {
    auto ico = dw::res::find_binary(s_instance, dw::res::Type::Icon, MAKEINTRESOURCEA(128));
    const std::vector<IconEntry> entries = icon_entries(ico);
    ASSERT_EQ(entries.size(), std::size(kIconSizes));
    // LoadIconA hands out a shared icon, so the cleanup below leaves it alone.
    HICON icon = LoadIconA(s_instance, MAKEINTRESOURCEA(128));
    int w = 0, h = 0;
    std::vector<uint32_t> argb;
    ASSERT_TRUE(dw::gdi::icon_argb(icon, w, h, argb));
    EXPECT_EQ(w, 32);
    HDC screen = GetDC(nullptr);
    HDC dc = CreateCompatibleDC(screen);
    // Made to match the screen, not the new memory DC: that one starts with a monochrome bitmap
    // and would lose the colours. 48 pixels hold the largest image.
    HBITMAP bitmap = CreateCompatibleBitmap(screen, 48, 48);
    HGDIOBJ old = SelectObject(dc, bitmap);
    // Anything but black will do. Transparent pixels are black in the file, so on a black
    // background an ignored mask would go unnoticed.
    const COLORREF background = RGB(255, 0, 255);
    HBRUSH brush = CreateSolidBrush(background);
    for (const IconEntry& entry : entries) {
        SCOPED_TRACE(std::to_string(entry.size) + " px");
        const RECT all{0, 0, 48, 48};
        // Wipes the image drawn before, which would otherwise show through the transparent pixels
        // of this one.
        FillRect(dc, &all, brush);
        ASSERT_TRUE(DrawIconEx(dc, 0, 0, icon, entry.size, entry.size, 0, nullptr, DI_NORMAL));
        int wrong = 0;
        for (int y = 0; y < entry.size; ++y)
            for (int x = 0; x < entry.size; ++x)
                wrong += GetPixel(dc, x, y) != shown(entry, x, y, background);
        EXPECT_EQ(wrong, 0);
    }
    DeleteObject(brush);
    // The bitmap has to be out of the DC before it can be deleted, so the old one goes back first.
    SelectObject(dc, old);
    DeleteObject(bitmap);
    DeleteDC(dc);
    ReleaseDC(nullptr, screen);
}

} // namespace
