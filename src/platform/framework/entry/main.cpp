// The program's entry point: the program's look at its arguments, then the
// framework runs the application object.
#include "framework/afxwin.h"

int main(int argc, char** argv) {
    if (const std::optional<int> code = dw::afx::program_arguments(argc, argv))
        return *code;
    return AfxWinMain(argc, argv, &dw::afx::program_resources());
}
