#pragma once
// Resource and control ids of the vocabulary tutor.

// Dialog templates
constexpr int IDD_ABOUTBOX = 100;
constexpr int IDD_VIMBLO_DIALOG = 102;
constexpr int IDD_MESSAGE = 188;

// Strings, icons
constexpr int IDS_ABOUTBOX = 101;        // "关于Korvello(&A)..."
constexpr int IDR_MAINFRAME = 236;       // the program's icon
constexpr int IDI_MESSAGE = 141;         // the message dialog's icon
constexpr int IDI_ABOUT = 128;           // named by the About box, not among the program's icons

// System menu
constexpr unsigned IDM_ABOUTBOX = 0x0010;

// Main dialog controls
constexpr int IDC_SETTINGS = 1000;       // "精灵设置"
constexpr int IDC_ORDERMODE = 1001;      // word-order mode
constexpr int IDC_AGAIN = 1002;
constexpr int IDC_SYNONYMS = 1003;
constexpr int IDC_BUTTON2 = 1004;
constexpr int IDC_ANTONYMS = 1005;
constexpr int IDC_UPDATE = 1007;         // " 在线升级", never shown
constexpr int IDC_BLACKBOARD = 1008;
constexpr int IDC_DESKSTRIP = 1009;
constexpr int IDC_FLASH = 1011;
constexpr int IDC_TOGGLEMOVIE = 1012;
constexpr int IDC_PAGEAREA = 1014;
constexpr int IDC_DESK = 1015;
constexpr int IDC_SPEAK = 1016;
constexpr int IDC_SPEAKTEXT = 1017;
constexpr int IDC_ANIMATIONS = 1018;
constexpr int IDC_PLAY = 1019;
constexpr int IDC_STOP = 1020;
constexpr int IDC_INFOLABELS = 1021;
constexpr int IDC_INFO = 1022;
constexpr int IDC_INVITE = 1023;
constexpr int IDC_Y = 1024;
constexpr int IDC_X = 1025;
constexpr int IDC_MOVE = 1026;
constexpr int IDC_GESTURE = 1027;
constexpr int IDC_SHOWTIP = 1028;
constexpr int IDC_TIPHIDETIME = 1029;
constexpr int IDC_TIPTITLE = 1030;
constexpr int IDC_TIPTEXT = 1031;
constexpr int IDC_BUTTONS = 1032;
constexpr int IDC_RADIOS = 1033;
constexpr int IDC_EVERYDAY = 1034;
constexpr int IDC_CHECKBOX = 1035;
constexpr int IDC_EDITBOX = 1036;
constexpr int IDC_PARENTS = 1037;
constexpr int IDC_ABOUT = 1039;
constexpr int IDC_COMPANIONS = 1041;
constexpr int IDC_TIPS = 1044;
constexpr int IDC_MOVIE1049 = 1049;
constexpr int IDC_MOVIE1050 = 1050;
constexpr int IDC_MOVIE1051 = 1051;
constexpr int IDC_MOVIE1052 = 1052;
constexpr int IDC_MOVIE1053 = 1053;
constexpr int IDC_MOVIE1054 = 1054;
constexpr int IDC_RESULT = 1059;

// Message dialog
constexpr int IDC_MESSAGETEXT = 1055;

// The movie control's window class: its CLSID.
inline constexpr const char* FLASH_CLASS_NAME = "{D27CDB6E-AE6D-11CF-96B8-444553540000}";
