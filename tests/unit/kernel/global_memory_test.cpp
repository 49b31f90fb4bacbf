/*
 * Checks global memory blocks through their handles, from allocation over locking to the free, and
 * then the bounded ANSI string helpers. Fixed blocks need no lock count, while moveable ones must
 * balance each lock with an unlock. Failures are told by the return value and, in several checks,
 * the last error.
 */
#include "win32/kernel.h"

#include <gtest/gtest.h>

#include <cstring>

TEST(GlobalMemory, BlocksAreReachedThroughTheirHandleOnly) {
    HGLOBAL h = GlobalAlloc(GMEM_DDESHARE, 12);
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(GlobalSize(h), 12u);
    char* p = static_cast<char*>(GlobalLock(h));
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(std::string(p, 12), std::string(12, '\0')) << "blocks start zeroed";
    // Eleven characters and the terminating zero fill the 12 bytes exactly.
    std::strcpy(p, "255, 128, 0");
    EXPECT_TRUE(GlobalUnlock(h)) << "a fixed block counts as locked";
    EXPECT_STREQ(static_cast<char*>(GlobalLock(h)), "255, 128, 0");
    EXPECT_EQ(GlobalFree(h), nullptr);

    // A freed handle, and one never made, find nothing.
    SetLastError(0);
    EXPECT_EQ(GlobalLock(h), nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
    EXPECT_EQ(GlobalSize(h), 0u);
    EXPECT_EQ(GlobalFree(h), h);
    EXPECT_EQ(GlobalLock(reinterpret_cast<HGLOBAL>(0x1000)), nullptr);
    EXPECT_EQ(GlobalLock(nullptr), nullptr);
}

TEST(GlobalMemory, MoveableBlocksCountTheirLocks) {
    HGLOBAL h = GlobalAlloc(GHND, 4);
    ASSERT_NE(h, nullptr);
    EXPECT_NE(GlobalLock(h), nullptr);
    EXPECT_NE(GlobalLock(h), nullptr);
    EXPECT_TRUE(GlobalUnlock(h));
    // A marker value, so that NO_ERROR below proves the call wrote it. After two locks the first
    // unlock returns TRUE with one left, the second FALSE with NO_ERROR, and the third FALSE with
    // ERROR_NOT_LOCKED.
    SetLastError(123);
    EXPECT_FALSE(GlobalUnlock(h));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(NO_ERROR)) << "unlocked now";
    EXPECT_FALSE(GlobalUnlock(h));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NOT_LOCKED));
    EXPECT_EQ(GlobalFree(h), nullptr);
    EXPECT_EQ(GlobalAlloc(GMEM_MOVEABLE, SIZE_T(-1)), nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NOT_ENOUGH_MEMORY));
}

TEST(AnsiStrings, CopyAndMeasureWithinBounds) {
    EXPECT_EQ(lstrlenA("Dyewell"), 7);
    EXPECT_EQ(lstrlenA(nullptr), 0);
    char buf[8];
    // The maximum counts the terminating zero, so 8 leaves room for seven characters.
    EXPECT_EQ(lstrcpynA(buf, "truncated", sizeof buf), buf);
    EXPECT_STREQ(buf, "truncat");
    EXPECT_STREQ(lstrcatA(lstrcpyA(buf, "ab"), "cd"), "abcd");
    EXPECT_EQ(lstrcpyA(nullptr, "x"), nullptr);
    EXPECT_EQ(lstrcpynA(buf, "x", 0), buf);
    EXPECT_STREQ(buf, "abcd") << "a zero maximum writes nothing";
}
