// Numbers for test.rc. Only the directives count for the resource compiler;
// the declaration below is the kind of C it has to pass over.
#pragma once
#include <stddef.h>

#define IDD_PLAIN 10
#define IDD_EXTENDED 11
#define IDR_TEST_MENU 12
#define IDB_TEST 13
#define IDS_BASE 300
#define TEST_LEVEL 2
#define TEST_FLAG
#define CHAIN_A CHAIN_B + 1
#define CHAIN_B 40
#define SELF_REFERENCE SELF_REFERENCE
#define FUNCTION_LIKE(x) ((x) + 1)

// The line is the resource compiler's test as it stands, on one line.
// clang-format off
struct not_for_the_script { const char* text = "\"; int value = 'x'; };
