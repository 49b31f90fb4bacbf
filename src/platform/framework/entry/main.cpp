// The program's entry point: the framework runs the application object.
#include "framework/afxwin.h"

int main(int argc, char** argv) {
    return AfxWinMain(argc, argv, &dw::afx::program_resources());
}
