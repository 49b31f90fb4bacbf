// Named mutexes and registered messages are one per name for every process
// of the session.
#include "session_test.h"

using namespace dw::test;

namespace {

// CreateMutexA in a child: 'n' for a new name, 'e' for an existing one.
char create_in_child(const char* name) {
    // The Child is killed and reaped as this function returns, so the handle it opened is gone
    // before the caller goes on. A failed create gives '0', and a child that ends without a byte
    // gives 0; neither equals 'n' or 'e'.
    Child child([name](ChildLink& l) {
        HANDLE h = CreateMutexA(nullptr, FALSE, name);
        l.signal(!h ? '0' : GetLastError() == ERROR_ALREADY_EXISTS ? 'e' : 'n');
    });
    return child.wait();
}

} // namespace

// Follows one name through two handles of this process, asking a fresh child after each step: it
// stays taken until the last handle, b, is closed.
TEST(NamedMutex, MarksTheNameForEveryProcessWhileAHandleIsOpen) {
    const char* name = "{mutex-test-1}";
    HANDLE a = CreateMutexA(nullptr, FALSE, name);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_SUCCESS));
    EXPECT_EQ(create_in_child(name), 'e');
    EXPECT_EQ(create_in_child("{mutex-test-other}"), 'n');

    SetLastError(ERROR_ALREADY_EXISTS);
    HANDLE b = CreateMutexA(nullptr, TRUE, name);
    EXPECT_NE(b, a);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ALREADY_EXISTS)) << "also in this process";
    EXPECT_TRUE(CloseHandle(a));
    EXPECT_EQ(create_in_child(name), 'e') << "one handle is still open";
    EXPECT_TRUE(CloseHandle(b));
    EXPECT_EQ(create_in_child(name), 'n');
    EXPECT_EQ(create_in_child("Local\\{mutex-test-other}"), 'n') << "the child's mark died with it";

    // b was closed above, so its value no longer names an object.
    EXPECT_FALSE(CloseHandle(b));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
}

TEST(NamedMutex, TheMarkOfAKilledProcessDisappears) {
    // Only the namespace prefix may contain a backslash; the second one here makes the name
    // invalid, while the slash, colon and space are allowed.
    const char* name = "Global\\mutex/test:2 with\\odd";
    Child holder([](ChildLink& l) {
        CreateMutexA(nullptr, FALSE, "mutex/test:2 \xe9");
        l.signal();
        l.wait();
    });
    ASSERT_EQ(holder.wait(), 'r');
    EXPECT_EQ(CreateMutexA(nullptr, FALSE, name), nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_PATH_NOT_FOUND)) << "no such namespace";
    HANDLE probe = CreateMutexA(nullptr, FALSE, "Global\\mutex/test:2 \xe9");
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ALREADY_EXISTS));
    // With the probe closed, the holder's handle is the last one, so the kill alone decides
    // whether the name is free.
    CloseHandle(probe);
    holder.kill();
    HANDLE after = CreateMutexA(nullptr, FALSE, "mutex/test:2 \xe9");
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_SUCCESS));
    CloseHandle(after);
}

TEST(NamedMutex, UnnamedAndBadNames) {
    // A null and an empty name both mean an unnamed mutex, so the two calls give separate objects
    // and the second does not report an existing one.
    HANDLE a = CreateMutexA(nullptr, FALSE, nullptr);
    HANDLE b = CreateMutexA(nullptr, FALSE, "");
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    EXPECT_NE(a, b);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_SUCCESS));
    // 261 characters are one more than MAX_PATH (260).
    EXPECT_EQ(CreateMutexA(nullptr, FALSE, std::string(261, 'x').c_str()), nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILENAME_EXCED_RANGE));
    EXPECT_TRUE(CloseHandle(a));
    EXPECT_TRUE(CloseHandle(b));
    EXPECT_FALSE(CloseHandle(nullptr));
    HGLOBAL block = GlobalAlloc(GMEM_FIXED, 1);
    EXPECT_FALSE(CloseHandle(block)) << "a memory block is no kernel object";
    EXPECT_EQ(GlobalFree(block), nullptr);
}

TEST(RegisteredMessages, OneNumberPerNameInEveryProcess) {
    const UINT mine = RegisterWindowMessageA("dyewell-test-shared");
    // 0xC000 to 0xFFFF is the range Windows reserves for registered messages.
    EXPECT_GE(mine, 0xC000u);
    EXPECT_LE(mine, 0xFFFFu);
    EXPECT_EQ(RegisterWindowMessageA("DYEWELL-TEST-SHARED"), mine) << "names ignore case";

    Child other([](ChildLink& l) {
        l.send(RegisterWindowMessageA("Dyewell-Test-Shared"));
        l.send(RegisterWindowMessageA("dyewell-test-from-child"));
    });
    EXPECT_EQ(other.receive<UINT>(), mine);
    // The values arrive in the order the child sent them. The child may have exited by the time
    // its name is registered here, and the number must still hold.
    const UINT childs = other.receive<UINT>();
    EXPECT_NE(childs, mine);
    EXPECT_EQ(RegisterWindowMessageA("dyewell-test-from-child"), childs);

    SetLastError(0);
    EXPECT_EQ(RegisterWindowMessageA(""), 0u);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
    EXPECT_EQ(RegisterWindowMessageA(nullptr), 0u);
}
