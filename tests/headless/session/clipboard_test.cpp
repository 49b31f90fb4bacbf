// The clipboard is open for one window of the whole session at a time.
#include "session_test.h"

using namespace dw::test;

// Keeps the clipboard open in a child process and checks that a window of the test cannot open it
// until the child closes it or is killed. One-byte signals over pipes make the two take turns.
TEST(SessionClipboard, OpenInAnotherProcessMeansClosedToUsUntilItEnds) {
    Child holder([](ChildLink& l) {
        HWND w = make_window("Holder", {});
        l.signal(OpenClipboard(w) ? 'o' : 'x');
        l.wait();
        l.signal(CloseClipboard() ? 'c' : 'x');
        l.signal(OpenClipboard(w) ? 'o' : 'x');
        l.wait();
    });
    ASSERT_EQ(holder.wait(), 'o');
    HWND mine = make_window("Mine", {});
    SetLastError(0);
    EXPECT_FALSE(OpenClipboard(mine));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));

    holder.signal();
    ASSERT_EQ(holder.wait(), 'c');
    // Without this second byte the next attempt could fall into the gap between the child's close
    // and its reopening.
    ASSERT_EQ(holder.wait(), 'o');
    EXPECT_FALSE(OpenClipboard(mine)) << "open again over there";
    holder.kill();
    EXPECT_TRUE(OpenClipboard(mine)) << "its lock died with it";
    EXPECT_TRUE(CloseClipboard());
    DestroyWindow(mine);
}
