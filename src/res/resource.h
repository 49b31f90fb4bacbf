// Numbers of Dyewell's resources and of the controls in its dialogs, shared
// by the resource script and the program. Plain #defines only: the resource
// compiler reads this file too.
#pragma once

// ---- Dialogs, menus, bitmaps and the icon ----
#define IDD_ABOUTBOX 100
#define IDD_DYEWELL_DIALOG 102
#define IDR_MAINFRAME 128
#define IDB_TOPLEFT 129
#define IDB_TOPRIGHT 130
#define IDB_BOTTOMLEFT 131
#define IDB_BOTTOMRIGHT 132
#define IDR_CORNER_MENU 133
#define IDD_OPTIONS 134

// ---- Strings (tooltips use the numbers of their controls) ----
#define IDS_ABOUTBOX 101
#define IDS_VALUE_DECIMAL 102
#define IDS_VALUE_HEX 103
#define IDS_DEC_FORMAT 104
#define IDS_HEX_FORMAT 105
#define IDS_SAMPLE_TEXT 106

// ---- The system menu's About item ----
#define IDM_ABOUTBOX 0x0010

// ---- Controls ----
#define IDC_STATIC (-1)
#define IDC_RED_SLIDER 1000
#define IDC_GREEN_SLIDER 1001
#define IDC_BLUE_SLIDER 1002
#define IDC_SAMPLE 1003
#define IDC_OPTIONS 1004
#define IDC_COPY 1006
#define IDC_FONT 1007
#define IDC_FOREGROUND 1008
#define IDC_BACKGROUND 1009
#define IDC_PICK 1010
#define IDC_HEXADECIMAL 1012
#define IDC_TOPLEFT 1016
#define IDC_TOPRIGHT 1017
#define IDC_BOTTOMLEFT 1018
#define IDC_BOTTOMRIGHT 1019
#define IDC_RESET 1020
#define IDC_WEBSAFE 1021
#define IDC_RED_EDIT 1022
#define IDC_GREEN_EDIT 1023
#define IDC_BLUE_EDIT 1024
#define IDC_DEFAULT 1025
#define IDC_SHAPE 1026
#define IDC_TEXT 1027
#define IDC_RECTANGLE 1028
#define IDC_TRIANGLE 1029
#define IDC_ELLIPSE 1030
#define IDC_SHAPE_HEIGHT 1031
#define IDC_SHAPE_WIDTH 1032
#define IDC_SHAPE_HEIGHT_SPIN 1033
#define IDC_SHAPE_WIDTH_SPIN 1034
#define IDC_SAMPLE_TEXT 1035
#define IDC_SHAPE_HEIGHT_LABEL 1037
#define IDC_SHAPE_WIDTH_LABEL 1038
#define IDC_MAGNIFY 1040
#define IDC_AUTHOR_LINK 1041
#define IDC_ICON_LINK 1042
#define IDC_PROGRAM_LINK 1043
#define IDC_MAGNIFIER_SIZE 1045
#define IDC_MAGNIFIER_PIXELS 1046
#define IDC_MAGNIFIER_SIZE_SPIN 1047
#define IDC_MAGNIFIER_PIXELS_SPIN 1048
#define IDC_DEC_FORMAT 1049
#define IDC_HEX_FORMAT 1050
#define IDC_ON_TOP 1051
#define IDC_CURSOR_COORDS 1054
#define IDC_USER_TEXT 1057

// ---- Commands of the corner menu ----
#define ID_TOP_LEFT 32771
#define ID_TOP_RIGHT 32772
#define ID_BOTTOM_LEFT 32773
#define ID_BOTTOM_RIGHT 32774
