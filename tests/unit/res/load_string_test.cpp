// The module table and LoadStringA over it.
#include "win32/windows.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace dw::res::modules {
// The extern is needed: a const object at namespace scope is otherwise private to its own source
// file, and this one is defined in another.
extern const Module test_resources;
}

namespace {

// Each test gets an instance of its own, so none sees a registration left by another.
class LoadString : public ::testing::Test {
  protected:
    void SetUp() override {
        m_instance = dw::res::allocate_instance();
        dw::res::register_module(m_instance, &dw::res::modules::test_resources);
    }
    void TearDown() override { dw::res::register_module(m_instance, nullptr); }

    HINSTANCE m_instance = nullptr;
};

TEST_F(LoadString, CopiesAtMostSizeMinusOneCharactersAndTerminates) {
    struct Case {
        int size;
        int result;
        const char* text;
    };
    // String 300 is "with a comma" (12 characters).
    const Case cases[] = {{64, 12, "with a comma"},
                          {13, 12, "with a comma"},
                          {12, 11, "with a comm"},
                          {5, 4, "with"},
                          {2, 1, "w"},
                          {1, 0, ""}};
    for (const Case& c : cases) {
        char buffer[80];
        // The filler shows later how far the function wrote.
        std::memset(buffer, 'X', sizeof buffer);
        // The count leaves out the terminator. Size 1 gives 0 although the string exists, so 0
        // alone does not mean absent.
        EXPECT_EQ(LoadStringA(m_instance, 300, buffer, c.size), c.result) << "size " << c.size;
        EXPECT_STREQ(buffer, c.text) << "size " << c.size;
        // For size 5 the text and its terminator fill bytes 0 to 4, and byte 5 must still be 'X'.
        // The largest size, 64, stays inside the 80 bytes.
        EXPECT_EQ(buffer[c.size], 'X') << "wrote past size " << c.size;
    }
}

TEST_F(LoadString, AnAbsentStringLoadsNothing) {
    char buffer[8] = "garbage";
    EXPECT_EQ(LoadStringA(m_instance, 999, buffer, sizeof buffer), 0);
    EXPECT_STREQ(buffer, "");
    // An instance nobody registered has no strings at all.
    std::strcpy(buffer, "garbage");
    EXPECT_EQ(LoadStringA(dw::res::allocate_instance(), 300, buffer, sizeof buffer), 0);
    EXPECT_STREQ(buffer, "");
}

TEST_F(LoadString, SizeZeroHandsOutAReadOnlyPointer) {
    const char* text = nullptr;
    // With size 0 the buffer argument is the address of a pointer. That pointer is set to the text
    // itself, and the result is still the full length.
    EXPECT_EQ(LoadStringA(m_instance, 300, reinterpret_cast<LPSTR>(&text), 0), 12);
    EXPECT_STREQ(text, "with a comma");
    // A leftover value, so that the null below must come from the call.
    text = "stale";
    EXPECT_EQ(LoadStringA(m_instance, 999, reinterpret_cast<LPSTR>(&text), 0), 0);
    EXPECT_EQ(text, nullptr);
}

TEST_F(LoadString, RejectsBadArgumentsWithoutTouchingMemory) {
    EXPECT_EQ(LoadStringA(m_instance, 300, nullptr, 10), 0);
    char buffer[4] = "abc";
    EXPECT_EQ(LoadStringA(m_instance, 300, buffer, -1), 0);
    // Bad arguments leave the buffer as it was, unlike an absent string, which empties it.
    EXPECT_STREQ(buffer, "abc");
}

TEST_F(LoadString, CopiesEmbeddedNulsAndKeysIdsBySixteenBits) {
    char buffer[32];
    EXPECT_EQ(LoadStringA(m_instance, 307, buffer, sizeof buffer), 10);
    // Eleven bytes are the 10 characters, with the NUL among them, and the terminator.
    EXPECT_EQ(std::memcmp(buffer, "NUL\0inside", 11), 0);
    // Only the low 16 bits count, so 0x10000 + 300 finds string 300.
    EXPECT_EQ(LoadStringA(m_instance, 0x10000 + 300, buffer, sizeof buffer), 12);
}

TEST_F(LoadString, NullStandsForTheProgramsInstance) {
    EXPECT_EQ(GetModuleHandleA(nullptr), dw::res::program_instance());
    EXPECT_EQ(GetModuleHandleA("other.dll"), nullptr);
    // The program's instance is shared by the whole process, so its module is kept and put back at
    // the end. The checks between are EXPECTs, which do not return early and skip that.
    const dw::res::Module* before = dw::res::find_module(nullptr);
    dw::res::register_module(dw::res::program_instance(), &dw::res::modules::test_resources);
    char buffer[32];
    EXPECT_EQ(LoadStringA(nullptr, 303, buffer, sizeof buffer), 8);
    EXPECT_STREQ(buffer, "say \"hi\"");
    dw::res::register_module(dw::res::program_instance(), before);
}

TEST(ResourceModules, InstancesAreDistinctAndLookupsMissCleanly) {
    HINSTANCE a = dw::res::allocate_instance();
    HINSTANCE b = dw::res::allocate_instance();
    EXPECT_NE(a, b);
    EXPECT_NE(a, dw::res::program_instance());
    dw::res::register_module(a, &dw::res::modules::test_resources);
    EXPECT_EQ(dw::res::find_module(a), &dw::res::modules::test_resources);
    EXPECT_EQ(dw::res::find_module(b), nullptr);
    // Names that cannot name a resource find nothing.
    const LPCSTR bad_names[] = {nullptr, MAKEINTRESOURCEA(0), "", "#", "#0", "#70000", "#12x"};
    for (LPCSTR bad : bad_names)
        EXPECT_EQ(dw::res::find_menu(a, bad), nullptr);
    EXPECT_EQ(dw::res::find_dialog(a, MAKEINTRESOURCEA(999)), nullptr);
    EXPECT_EQ(dw::res::find_dialog(a, "#10"), dw::res::find_dialog(a, MAKEINTRESOURCEA(10)));
    dw::res::register_module(a, nullptr);
    EXPECT_EQ(dw::res::find_dialog(a, MAKEINTRESOURCEA(10)), nullptr);
}

} // namespace
