/*
 * Describes three dialogs as data. Each builder fills a DialogTemplate with caption, size, style,
 * font and a list of controls made through ctl. Each public accessor builds its template on the
 * first call and returns a reference to that same object from then on. Whatever ctl does not take
 * as a parameter, such as an icon id or a window class name, is set on the entry separately, so
 * the order of steps inside a builder matters.
 */
#include "dialogtemplates.h"

#include "resource.h"

using namespace ui;

namespace {

// Shorthands for the control tables. An entry without V lacks WS_VISIBLE and so starts hidden, as
// IDC_UPDATE does with TAB alone.
constexpr quint32 V = WS_VISIBLE;
constexpr quint32 TAB = WS_TABSTOP;
constexpr quint32 GRP = WS_GROUP;

// Fills one control entry. The caption is decoded as UTF-8, so the Chinese literals must also be
// compiled as UTF-8. The text is copied into a QString here, which lets a caller pass a pointer
// into a temporary buffer.
ControlTemplate ctl(int id, ControlKind kind, const char* caption, int x, int y, int cx, int cy,
                    quint32 style, quint32 exStyle = 0)
{
    ControlTemplate c;
    c.id = id;
    c.kind = kind;
    c.caption = QString::fromUtf8(caption);
    c.x = x;
    c.y = y;
    c.cx = cx;
    c.cy = cy;
    c.style = style;
    c.exStyle = exStyle;
    return c;
}

DialogTemplate makeMain()
{
    DialogTemplate t;
    t.id = IDD_VIMBLO_DIALOG;
    t.caption = QString::fromUtf8(" Korvello2.0-Quorin ") + QString::fromUtf8(MAKER_ADDRESS);
    t.x = 0;
    t.y = 0;
    t.cx = 550;
    t.cy = 357;
    // Unlike the two small dialogs, this one carries WS_VISIBLE and a minimise box. DS_SETFONT
    // says that the template names its own font, so it belongs with fontFace and pointSize.
    t.style = WS_POPUP | WS_VISIBLE | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | DS_MODALFRAME | DS_SETFONT;
    t.exStyle = WS_EX_APPWINDOW;
    t.fontFace = QString::fromUtf8("宋体");
    t.pointSize = 9;

    using K = ControlKind;
    // Base styles for the edit fields that start hidden; V is left out on purpose of the name.
    // IDC_RESULT is visible and spells out its own styles instead.
    const quint32 editHidden = ES_AUTOHSCROLL | WS_BORDER | TAB;
    // ES_NUMBER limits typing to digits under the Windows rules, but not pasted text, so code
    // reading these fields should still check the number.
    const quint32 numHidden = ES_NUMBER | ES_AUTOHSCROLL | WS_BORDER | TAB;
    // The right-hand buttons end at 413 + 135 = 548 across and 314 + 40 = 354 down, just inside
    // the 550 by 357 dialog, so there is hardly room to enlarge them. Many hidden entries overlap
    // the visible IDC_RESULT, which covers 138 by 198 from the top left corner; giving them V
    // would put them on the same area. Labels and group boxes share IDC_STATIC, so a lookup by
    // that id cannot tell them apart.
    t.controls = {
        ctl(IDC_EVERYDAY, K::PushButton, "日常词汇", 413, 3, 135, 40, V | TAB),
        ctl(IDC_SYNONYMS, K::PushButton, "同义词汇", 413, 47, 135, 40, V | TAB),
        ctl(IDC_ANTONYMS, K::PushButton, "反义词汇", 413, 91, 135, 40, V | TAB),
        ctl(IDC_TOGGLEMOVIE, K::PushButton, "讨厌唱歌", 412, 135, 135, 40, V | TAB),
        ctl(IDC_TIPS, K::PushButton, "相关提示", 413, 180, 135, 40, V | TAB),
        ctl(IDC_ORDERMODE, K::PushButton, "随机选词", 413, 225, 135, 40, V | TAB),
        ctl(IDC_SETTINGS, K::PushButton, "精灵设置", 413, 270, 135, 40, V | TAB),
        ctl(IDC_INVITE, K::PushButton, "邀请精灵", 413, 314, 133, 40, V | TAB),
        ctl(IDC_UPDATE, K::PushButton, " 在线升级", 256, 147, 135, 42, TAB),
        ctl(IDC_PARENTS, K::PushButton, "家长告知", 7, 312, 134, 41, V | TAB),
        ctl(IDC_MOVIE1053, K::AutoRadioButton, "Radio5", 402, 6, 10, 10, V),
        ctl(IDC_MOVIE1052, K::AutoRadioButton, "Radio4", 402, 36, 12, 10, V),
        ctl(IDC_MOVIE1054, K::AutoRadioButton, "Radio6", 402, 66, 10, 10, V),
        ctl(IDC_MOVIE1049, K::AutoRadioButton, "", 144, 6, 12, 8, V | BS_RIGHT),
        ctl(IDC_MOVIE1050, K::AutoRadioButton, "", 144, 36, 8, 10, V | BS_RIGHT),
        ctl(IDC_MOVIE1051, K::AutoRadioButton, "", 144, 66, 10, 10, V | BS_RIGHT),
        ctl(IDC_SPEAK, K::PushButton, "说话", 5, 100, 37, 13, TAB),
        ctl(IDC_SPEAKTEXT, K::Edit, "", 5, 70, 20, 21, ES_MULTILINE | ES_WANTRETURN | editHidden),
        ctl(IDC_ANIMATIONS, K::ListBox, "", 7, 21, 15, 20,
            LBS_SORT | LBS_NOTIFY | LBS_NOINTEGRALHEIGHT | WS_VSCROLL | WS_BORDER | TAB),
        ctl(IDC_PLAY, K::PushButton, "播放", 5, 45, 37, 13, TAB),
        ctl(IDC_STATIC, K::Static, "动作:", 7, 0, 67, 8, GRP),
        ctl(IDC_STOP, K::PushButton, "停止", 45, 45, 37, 13, TAB),
        ctl(IDC_STATIC, K::Static, "话语：", 5, 60, 46, 8, GRP),
        ctl(IDC_INFOLABELS, K::Static, "版本:\n初始:\n显示:\n位置\n名称:\n描述:", 81, 9, 21, 40, GRP),
        ctl(IDC_INFO, K::Static, "", 83, 7, 25, 35, GRP),
        ctl(IDC_Y, K::Edit, "", 60, 125, 26, 12, numHidden),
        ctl(IDC_X, K::Edit, "", 20, 125, 26, 12, numHidden),
        ctl(IDC_MOVE, K::PushButton, "移动", 66, 140, 37, 13, TAB),
        ctl(IDC_STATIC, K::Static, "x:", 10, 127, 8, 8, GRP),
        ctl(IDC_STATIC, K::Static, "y:", 48, 127, 8, 8, GRP),
        ctl(IDC_GESTURE, K::PushButton, "手势", 10, 140, 37, 13, TAB),
        ctl(IDC_SHOWTIP, K::PushButton, "提示", 95, 105, 37, 13, TAB),
        ctl(IDC_TIPHIDETIME, K::Edit, "", 87, 73, 26, 12, numHidden),
        ctl(IDC_STATIC, K::Static, "隐藏时间：", 37, 75, 47, 8, GRP),
        ctl(IDC_STATIC, K::GroupBox, "提示", 30, 65, 110, 37, 0),
        ctl(IDC_STATIC, K::GroupBox, "提示窗", 0, 160, 150, 55, 0),
        ctl(IDC_STATIC, K::Static, "标题:", 3, 171, 20, 8, GRP),
        ctl(IDC_TIPTITLE, K::Edit, "", 28, 170, 37, 12, editHidden),
        ctl(IDC_STATIC, K::Static, "文本:", 4, 184, 20, 8, GRP),
        ctl(IDC_TIPTEXT, K::Edit, "", 28, 183, 27, 12, editHidden),
        ctl(IDC_STATIC, K::Static, "按钮数：", 75, 168, 35, 8, GRP),
        ctl(IDC_STATIC, K::Static, "单选框数：", 70, 183, 25, 8, GRP),
        ctl(IDC_BUTTONS, K::Edit, "", 120, 168, 21, 12, editHidden),
        ctl(IDC_RADIOS, K::Edit, "", 110, 183, 21, 12, editHidden),
        ctl(IDC_CHECKBOX, K::AutoCheckBox, "复选框", 10, 200, 46, 9, TAB),
        ctl(IDC_EDITBOX, K::AutoCheckBox, "文本框", 61, 200, 42, 9, TAB),
        ctl(IDOK, K::PushButton, "退出", 85, 25, 37, 13, TAB),
        ctl(IDC_STATIC, K::GroupBox, "位置", 0, 115, 150, 41, 0),
        ctl(IDC_ABOUT, K::PushButton, "关于", 90, 40, 37, 13, TAB),
        ctl(IDC_AGAIN, K::PushButton, "Again", 105, 195, 35, 15, TAB),
        ctl(IDC_BUTTON2, K::PushButton, "Button2", 85, 0, 35, 15, TAB),
        ctl(IDC_BLACKBOARD, K::PushButton, "Welcome !", 156, 204, 241, 57, V | BS_FLAT | TAB),
        ctl(IDC_DESKSTRIP, K::PushButton, "", 156, 299, 241, 9, V | WS_DISABLED | TAB),
        ctl(IDC_PAGEAREA, K::Static, "", 0, 204, 139, 101, GRP),
        ctl(IDC_DESK, K::PushButton, "", 247, 269, 55, 40, V | WS_DISABLED | TAB),
        ctl(IDC_COMPANIONS, K::PushButton, "Button4", 70, 220, 40, 10, TAB),
        ctl(IDC_RESULT, K::Edit, "", 0, 0, 138, 198, V | ES_MULTILINE | WS_VSCROLL | WS_BORDER | TAB,
            WS_EX_ACCEPTFILES),
        ctl(IDC_FLASH, K::Custom, "", 156, 0, 240, 198, V | TAB),
    };
    // last() finds the entry by position, so IDC_FLASH must remain the final one. A control added
    // after it would receive the class name, and the K::Custom entry would be left without it.
    t.controls.last().className = QString::fromLatin1(FLASH_CLASS_NAME);
    return t;
}

// CMessage ties IDC_MESSAGETEXT to its m_strMessage, so both must keep using the same id; "Static"
// is only the text the control is created with.
DialogTemplate makeMessage()
{
    DialogTemplate t;
    t.id = IDD_MESSAGE;
    t.caption = QString::fromUtf8("Korvello2.0-提示小朋友");
    t.x = 0;
    t.y = 0;
    t.cx = 207;
    t.cy = 82;
    t.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT;
    t.fontFace = QString::fromUtf8("宋体");
    t.pointSize = 9;
    using K = ControlKind;
    ControlTemplate icon = ctl(IDC_STATIC, K::Icon, "", 5, 10, 20, 20, V | SS_SUNKEN,
                               WS_EX_CLIENTEDGE | WS_EX_DLGMODALFRAME);
    // The braced list below copies the entry, so iconId has to be set before that; a later change
    // to this local would not reach the template.
    icon.iconId = IDI_MESSAGE;
    // The joined QByteArray is a temporary that lives until the end of this statement, long enough
    // because ctl converts the text at once.
    t.controls = {
        ctl(IDC_MESSAGETEXT, K::Static, "Static", 43, 20, 153, 30, V | GRP),
        icon,
        ctl(IDC_STATIC, K::Static, (QByteArray("Quorin  ") + MAKER_ADDRESS).constData(), 9, 67, 126, 10, V | GRP),
        ctl(IDC_STATIC, K::EtchedHorz, "", 5, 56, 194, 1, V),
        ctl(IDOK, K::PushButton, "确定", 149, 63, 50, 18, V | TAB),
    };
    return t;
}

DialogTemplate makeAbout()
{
    DialogTemplate t;
    t.id = IDD_ABOUTBOX;
    t.caption = QString::fromUtf8("关于Korvello");
    t.x = 0;
    t.y = 0;
    t.cx = 187;
    t.cy = 75;
    t.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT;
    t.fontFace = QString::fromUtf8("宋体");
    t.pointSize = 9;
    using K = ControlKind;
    // As in makeMessage, the icon is a local entry first, because ctl has no parameter for iconId.
    ControlTemplate icon = ctl(IDC_STATIC, K::Icon, "", 5, 10, 20, 20, V | SS_SUNKEN,
                               WS_EX_CLIENTEDGE | WS_EX_DLGMODALFRAME);
    icon.iconId = IDI_ABOUT;
    // SS_NOPREFIX makes an ampersand in the product line show as itself instead of marking the
    // next letter as a shortcut.
    t.controls = {
        icon,
        ctl(IDC_STATIC, K::Static, "Korvello2.0 版", 40, 10, 119, 8, V | SS_NOPREFIX | GRP),
        ctl(IDC_STATIC, K::Static, "Quorin  2008", 40, 30, 135, 10, V | GRP),
        ctl(IDOK, K::PushButton, "确定", 120, 45, 50, 15, V | TAB),
    };
    return t;
}

} // namespace

const DialogTemplate& MainDialogTemplate()
{
    // A local static is initialised once, even if several threads call at the same time, and lives
    // until the program ends, so callers may keep the reference. Being const, it gives each dialog
    // the same starting data.
    static const DialogTemplate t = makeMain();
    return t;
}

const DialogTemplate& MessageDialogTemplate()
{
    // CMessage's constructor passes this template to its base class, so constructing the first
    // message box builds it.
    static const DialogTemplate t = makeMessage();
    return t;
}

const DialogTemplate& AboutDialogTemplate()
{
    static const DialogTemplate t = makeAbout();
    return t;
}
