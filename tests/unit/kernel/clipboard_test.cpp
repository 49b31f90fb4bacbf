/*
 * Exercises the Win32 clipboard calls against a headless display, which stands for the desktop's
 * side. Text set by a window is read back from the display as UTF-8, and text planted there as
 * another program's is fetched as an ANSI block. Calls that change or fetch data come between
 * OpenClipboard and CloseClipboard, and the tests check both the order and the errors outside it.
 * They also follow who owns each global block, using GlobalFree and GlobalLock as probes.
 */
#include "display/headless.h"
#include "win32/kernel.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

class ClipboardApi : public ::testing::Test {
  protected:
    void SetUp() override {
        WNDCLASSA wc{};
        wc.lpfnWndProc = DefWindowProcA;
        wc.lpszClassName = "KernelClipboardTest";
        // The class is not unregistered between tests, so registering it again can fail. The
        // result is ignored, and the window checks below catch a class that is really absent.
        RegisterClassA(&wc);
        m_first = CreateWindowExA(0, wc.lpszClassName, "first", WS_OVERLAPPED, 0, 0, 100, 100,
                                  nullptr, nullptr, nullptr, nullptr);
        m_second = CreateWindowExA(0, wc.lpszClassName, "second", WS_OVERLAPPED, 0, 0, 100, 100,
                                   nullptr, nullptr, nullptr, nullptr);
        ASSERT_NE(m_first, nullptr);
        ASSERT_NE(m_second, nullptr);
    }
    void TearDown() override {
        // A test that stops at a failed ASSERT can leave the clipboard open, which would spoil the
        // next one. When it is closed already the call just returns FALSE.
        CloseClipboard();
        DestroyWindow(m_first);
        DestroyWindow(m_second);
    }
    // The cast to a reference throws if the current display is of another kind, so a wrong setup
    // cannot go unnoticed.
    static dw::display::HeadlessDisplay& display() {
        return dynamic_cast<dw::display::HeadlessDisplay&>(dw::display::current());
    }
    // Allocates one byte more than the length for the terminating zero and returns the block
    // unlocked. The caller owns it until SetClipboardData accepts it.
    static HGLOBAL text_block(const char* text) {
        HGLOBAL h = GlobalAlloc(GMEM_DDESHARE, std::strlen(text) + 1);
        std::strcpy(static_cast<char*>(GlobalLock(h)), text);
        GlobalUnlock(h);
        return h;
    }
    HWND m_first = nullptr, m_second = nullptr;
};

} // namespace

TEST_F(ClipboardApi, TextGoesToTheDisplayAndComesBack) {
    ASSERT_TRUE(OpenClipboard(m_first));
    EXPECT_TRUE(EmptyClipboard());
    EXPECT_FALSE(IsClipboardFormatAvailable(CF_TEXT)) << "emptied";
    // Byte E9 is é in the ANSI code page, so the display must receive U+00E9 in UTF-8 and not the
    // raw byte.
    HGLOBAL block = text_block("#FF8000 \xe9");
    EXPECT_EQ(SetClipboardData(CF_TEXT, block), block);
    EXPECT_EQ(display().read_clipboard(), "#FF8000 \u00e9") << "the desktop's text is UTF-8";
    EXPECT_TRUE(IsClipboardFormatAvailable(CF_TEXT));
    EXPECT_EQ(GetClipboardData(CF_TEXT), block) << "our own text comes back as our block";
    EXPECT_TRUE(CloseClipboard());

    // Text that another program put there, in ANSI: '?' for what the code
    // page lacks, and bytes that are not UTF-8 taken as ANSI already.
    const struct {
        const char* offered;
        const char* text;
    } foreign[] = {
        {"from elsewhere", "from elsewhere"},
        {"na\u00efve \u20ac \u2603", "na\xefve \x80 ?"},
        {"caf\xe9", "caf\xe9"},
    };
    for (const auto& f : foreign) {
        // In the second case ï becomes byte EF, the euro sign byte 80, and the snowman, which the
        // page lacks, a question mark.
        display().set_foreign_clipboard(std::string(f.offered));
        ASSERT_TRUE(OpenClipboard(m_second));
        HANDLE got = GetClipboardData(CF_TEXT);
        ASSERT_NE(got, nullptr);
        EXPECT_STREQ(static_cast<const char*>(GlobalLock(got)), f.text);
        GlobalUnlock(got);
        EXPECT_TRUE(CloseClipboard());
    }
    ASSERT_TRUE(OpenClipboard(m_second));
    // The display holds text at this point, but it is offered as CF_TEXT only.
    EXPECT_EQ(GetClipboardData(CF_UNICODETEXT), nullptr);
    EXPECT_TRUE(CloseClipboard());

    display().set_foreign_clipboard(std::nullopt);
    EXPECT_FALSE(IsClipboardFormatAvailable(CF_TEXT));
}

TEST_F(ClipboardApi, OnlyOneWindowHasItOpen) {
    EXPECT_TRUE(OpenClipboard(m_first));
    EXPECT_TRUE(OpenClipboard(m_first)) << "the window that has it may open it again";
    // Cleared first, so that the error read below must come from the refused call.
    SetLastError(0);
    EXPECT_FALSE(OpenClipboard(m_second));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
    EXPECT_FALSE(OpenClipboard(nullptr));
    // One close is enough after two opens by the same window: opens are not counted, and m_second
    // gets in at once.
    EXPECT_TRUE(CloseClipboard());
    EXPECT_TRUE(OpenClipboard(m_second));
    EXPECT_TRUE(CloseClipboard());

    EXPECT_FALSE(CloseClipboard());
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_CLIPBOARD_NOT_OPEN));
    EXPECT_FALSE(EmptyClipboard());
    HGLOBAL block = text_block("x");
    EXPECT_EQ(SetClipboardData(CF_TEXT, block), nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_CLIPBOARD_NOT_OPEN));
    EXPECT_EQ(GetClipboardData(CF_TEXT), nullptr);
    // The refused SetClipboardData did not take the block, so the caller can still free it.
    // GlobalFree returns null on success and the handle on failure.
    EXPECT_EQ(GlobalFree(block), nullptr);
    EXPECT_FALSE(OpenClipboard(reinterpret_cast<HWND>(0x7700)));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_WINDOW_HANDLE));
}

TEST_F(ClipboardApi, TheClipboardOwnsWhatItIsGiven) {
    ASSERT_TRUE(OpenClipboard(m_first));
    EmptyClipboard();
    HGLOBAL block = text_block("255, 128, 0");
    ASSERT_EQ(SetClipboardData(CF_TEXT, block), block);
    EXPECT_EQ(GlobalFree(block), block) << "the application cannot free the clipboard's block";
    EXPECT_STREQ(static_cast<const char*>(GlobalLock(block)), "255, 128, 0");
    GlobalUnlock(block);

    // Replacing the data frees the old block.
    HGLOBAL next = text_block("0, 0, 0");
    ASSERT_EQ(SetClipboardData(CF_TEXT, next), next);
    // A lock that fails is how the test sees that the handle is dead. The pointer from the earlier
    // lock must not be used to find out.
    EXPECT_EQ(GlobalLock(block), nullptr);
    EmptyClipboard();
    EXPECT_EQ(GlobalLock(next), nullptr);

    // A format the desktop cannot carry is refused, and the block stays the caller's.
    HGLOBAL other = text_block("u");
    EXPECT_EQ(SetClipboardData(CF_UNICODETEXT, other), nullptr);
    EXPECT_EQ(GlobalFree(other), nullptr);
    CloseClipboard();

    // What GetClipboardData hands out lasts until the clipboard is closed.
    display().set_foreign_clipboard(std::string("theirs"));
    ASSERT_TRUE(OpenClipboard(m_first));
    HANDLE got = GetClipboardData(CF_TEXT);
    ASSERT_NE(got, nullptr);
    // The block made for foreign text belongs to the clipboard as well, so the caller cannot free
    // it and has to copy the text before closing.
    EXPECT_EQ(GlobalFree(got), got);
    CloseClipboard();
    EXPECT_EQ(GlobalLock(got), nullptr);
}
