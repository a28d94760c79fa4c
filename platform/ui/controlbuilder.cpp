/*
 * Builds the Qt widget for one control of a dialog template. createControl maps the rectangle to
 * pixels, picks a builder by kind and then applies what all kinds share: id, styles, kind name,
 * geometry, focus, enabled state, drops and visibility. The builders translate only the style bits
 * special to their kind, so a shared setting made in one of them, or in a custom factory, is
 * overwritten afterwards. The icon builder alone may also change the rectangle.
 */
#include "ui/controlbuilder.h"

#include <QCheckBox>
#include <QFile>
#include <QFrame>
#include <QGroupBox>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>

#include "ui/controlfactory.h"
#include "ui/dialogtemplate.h"
#include "ui/multilineedit.h"
#include "ui/styles.h"
#include "ui/windowstyle.h"

namespace ui {
namespace {

constexpr int kIconSize = 32;

// Asks for all bits of the mask, which matters for styles made of several: WS_CAPTION includes
// WS_BORDER, so a border alone must not count as a caption. A mask of 0 is true for every style.
// Numbered fields such as the static types need masking and comparing instead.
bool has(quint32 style, quint32 bit) { return (style & bit) == bit; }

bool framed(const ControlTemplate& tpl)
{
    return has(tpl.style, WS_BORDER) || has(tpl.exStyle, WS_EX_CLIENTEDGE) ||
           has(tpl.exStyle, WS_EX_STATICEDGE);
}

// For multi-line edits the style alone decides: the bar is there or not, whatever the text's
// length. List boxes show theirs only when needed.
Qt::ScrollBarPolicy scrollPolicy(quint32 style, quint32 bit)
{
    return has(style, bit) ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff;
}

Qt::Alignment editAlignment(quint32 style)
{
    // The alignment is a number in the two lowest bits, not a set of flags. ES_LEFT is 0 and so
    // falls to the default, as does the unused value 3.
    switch (style & 0x3) {
    case ES_CENTER:
        return Qt::AlignHCenter;
    case ES_RIGHT:
        return Qt::AlignRight;
    default:
        return Qt::AlignLeft;
    }
}

QWidget* createButton(const ControlTemplate& tpl, QWidget* parent)
{
    switch (tpl.kind) {
    case ControlKind::AutoRadioButton: {
        auto radio = new QRadioButton(tpl.caption, parent);
        radio->setAutoExclusive(false);  // groups come from WS_GROUP, not from the parent
        if (has(tpl.style, BS_LEFTTEXT))
            radio->setLayoutDirection(Qt::RightToLeft);
        return radio;
    }
    case ControlKind::AutoCheckBox: {
        auto box = new QCheckBox(tpl.caption, parent);
        if (has(tpl.style, BS_LEFTTEXT))
            box->setLayoutDirection(Qt::RightToLeft);
        return box;
    }
    // Takes both push button kinds; they differ only in which one starts as the dialog's default.
    default: {
        auto button = new QPushButton(tpl.caption, parent);
        button->setAutoDefault(true);  // a focused push button takes Enter
        button->setDefault(tpl.kind == ControlKind::DefPushButton);
        button->setFlat(has(tpl.style, BS_FLAT));
        return button;
    }
    }
}

QWidget* createStatic(const ControlTemplate& tpl, QWidget* parent)
{
    auto label = new QLabel(parent);
    // Plain text is set before the caption, so that a caption like "<b>" shows as written and is
    // not taken for markup.
    label->setTextFormat(Qt::PlainText);
    label->setText(tpl.caption);
    // The type is a number in the low bits, and testing it with has() would go wrong: SS_ICON is 3
    // and contains the bits of both SS_CENTER (1) and SS_RIGHT (2).
    const quint32 type = tpl.style & SS_TYPEMASK;
    label->setWordWrap(type != SS_LEFTNOWORDWRAP);
    Qt::Alignment horizontal = Qt::AlignLeft;
    if (type == SS_CENTER)
        horizontal = Qt::AlignHCenter;
    else if (type == SS_RIGHT)
        horizontal = Qt::AlignRight;
    label->setAlignment(horizontal |
                        (has(tpl.style, SS_CENTERIMAGE) ? Qt::AlignVCenter : Qt::AlignTop));
    if (has(tpl.style, SS_SUNKEN) || framed(tpl))
        label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    return label;
}

// `geometry` comes in as the template's rectangle in pixels and leaves with a new size when the
// icon is found; its position stays. Without an icon the label is empty and keeps the template's
// size.
QWidget* createIcon(const ControlTemplate& tpl, QWidget* parent, QRect* geometry)
{
    auto label = new QLabel(parent);
    label->setAlignment(Qt::AlignCenter);
    const bool sunken = has(tpl.style, SS_SUNKEN) || has(tpl.exStyle, WS_EX_CLIENTEDGE);
    if (sunken)
        label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    if (has(tpl.exStyle, WS_EX_DLGMODALFRAME))
        label->setLineWidth(2);
    const QString path = iconResourcePath(tpl.iconId);
    if (tpl.iconId != 0 && QFile::exists(path)) {
        const QIcon icon(path);
        label->setPixmap(icon.pixmap(kIconSize, kIconSize));
        // An icon static takes the icon's size plus its frame, as the classic control does.
        const int frame = label->frameWidth();
        // The frame counts on both sides, so it must be set up before this point: a frame 1 wide
        // gives 34 by 34, one 2 wide gives 36 by 36, and no frame gives 32 by 32.
        geometry->setSize(QSize(kIconSize + 2 * frame, kIconSize + 2 * frame));
    }
    return label;
}

QWidget* createEdit(const ControlTemplate& tpl, QWidget* parent)
{
    // The multi-line edit is a different widget and returns early; alignment, password and digit
    // styles are applied to the single-line edit only.
    if (has(tpl.style, ES_MULTILINE)) {
        auto edit = new MultiLineEdit(has(tpl.style, ES_WANTRETURN), parent);
        edit->setPlainText(tpl.caption);
        edit->setReadOnly(has(tpl.style, ES_READONLY));
        // Without ES_AUTOHSCROLL the classic multi-line edit wraps its lines.
        edit->setLineWrapMode(has(tpl.style, ES_AUTOHSCROLL) ? QPlainTextEdit::NoWrap
                                                              : QPlainTextEdit::WidgetWidth);
        // These bars are fixed on or off by the style, unlike those of a list box.
        edit->setVerticalScrollBarPolicy(scrollPolicy(tpl.style, WS_VSCROLL));
        edit->setHorizontalScrollBarPolicy(scrollPolicy(tpl.style, WS_HSCROLL));
        if (!framed(tpl))
            edit->setFrameStyle(QFrame::NoFrame);
        return edit;
    }
    auto edit = new QLineEdit(tpl.caption, parent);
    edit->setReadOnly(has(tpl.style, ES_READONLY));
    edit->setAlignment(editAlignment(tpl.style) | Qt::AlignVCenter);
    edit->setFrame(framed(tpl));
    // The validator belongs to the edit and is deleted with it. Its pattern also matches an empty
    // text, so the field can be cleared.
    if (has(tpl.style, ES_PASSWORD))
        edit->setEchoMode(QLineEdit::Password);
    if (has(tpl.style, ES_NUMBER))
        edit->setValidator(
            new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), edit));
    return edit;
}

QWidget* createListBox(const ControlTemplate& tpl, QWidget* parent)
{
    auto list = new QListWidget(parent);
    // In a sorted list an item moves to its sorted place as it is added, so its row need not be
    // the order of adding.
    list->setSortingEnabled(has(tpl.style, LBS_SORT));
    list->setVerticalScrollBarPolicy(has(tpl.style, WS_VSCROLL) ? Qt::ScrollBarAsNeeded
                                                                 : Qt::ScrollBarAlwaysOff);
    list->setHorizontalScrollBarPolicy(has(tpl.style, WS_HSCROLL) ? Qt::ScrollBarAsNeeded
                                                                   : Qt::ScrollBarAlwaysOff);
    // The first style that matches wins, so LBS_NOSEL overrides the other two. With none of them
    // the list keeps Qt's default of one selected item.
    if (has(tpl.style, LBS_NOSEL))
        list->setSelectionMode(QAbstractItemView::NoSelection);
    else if (has(tpl.style, LBS_EXTENDEDSEL))
        list->setSelectionMode(QAbstractItemView::ExtendedSelection);
    else if (has(tpl.style, LBS_MULTIPLESEL))
        list->setSelectionMode(QAbstractItemView::MultiSelection);
    if (!framed(tpl))
        list->setFrameStyle(QFrame::NoFrame);
    return list;
}

// Kinds that only show something never take the focus, even when their template carries
// WS_TABSTOP. Custom controls fall under the default, whatever policy their factory gave them.
Qt::FocusPolicy focusPolicyFor(const ControlTemplate& tpl)
{
    switch (tpl.kind) {
    case ControlKind::Static:
    case ControlKind::Icon:
    case ControlKind::EtchedHorz:
    case ControlKind::GroupBox:
        return Qt::NoFocus;
    default:
        // Without WS_TABSTOP a control still takes the focus when clicked, but Tab passes it by.
        return has(tpl.style, WS_TABSTOP) ? Qt::StrongFocus : Qt::ClickFocus;
    }
}

} // namespace

const char* const kControlKindProperty = "ctrlKind";

// The switch has no default, so compilers that check enum switches can point out a new kind
// without a name. A value outside the enum gives an empty string.
QString controlKindName(ControlKind kind)
{
    switch (kind) {
    case ControlKind::PushButton:
        return QStringLiteral("PushButton");
    case ControlKind::DefPushButton:
        return QStringLiteral("DefPushButton");
    case ControlKind::AutoRadioButton:
        return QStringLiteral("AutoRadioButton");
    case ControlKind::AutoCheckBox:
        return QStringLiteral("AutoCheckBox");
    case ControlKind::GroupBox:
        return QStringLiteral("GroupBox");
    case ControlKind::Static:
        return QStringLiteral("Static");
    case ControlKind::Icon:
        return QStringLiteral("Icon");
    case ControlKind::EtchedHorz:
        return QStringLiteral("EtchedHorz");
    case ControlKind::Edit:
        return QStringLiteral("Edit");
    case ControlKind::ListBox:
        return QStringLiteral("ListBox");
    case ControlKind::Custom:
        return QStringLiteral("Custom");
    }
    return QString();
}

QString iconResourcePath(int iconId) { return QStringLiteral(":/ICON/%1").arg(iconId); }

// Returns a child owned by `parent`. The result is null only for a custom control whose class has
// no factory or whose factory returns null, so callers must check for it.
QWidget* createControl(const ControlTemplate& tpl, QWidget* parent, BaseUnits units)
{
    // Not const, because the icon and the etched line adjust the size before it is applied below.
    QRect geometry = mapDialogRect(QRect(tpl.x, tpl.y, tpl.cx, tpl.cy), units);
    QWidget* control = nullptr;
    switch (tpl.kind) {
    case ControlKind::PushButton:
    case ControlKind::DefPushButton:
    case ControlKind::AutoRadioButton:
    case ControlKind::AutoCheckBox:
        control = createButton(tpl, parent);
        break;
    case ControlKind::GroupBox: {
        auto group = new QGroupBox(tpl.caption, parent);
        // A group box is only a frame drawn behind its neighbours; clicks go through it.
        group->setAttribute(Qt::WA_TransparentForMouseEvents);
        control = group;
        break;
    }
    case ControlKind::Static:
        control = createStatic(tpl, parent);
        break;
    case ControlKind::Icon:
        control = createIcon(tpl, parent, &geometry);
        break;
    case ControlKind::EtchedHorz: {
        auto line = new QFrame(parent);
        line->setFrameStyle(QFrame::HLine | QFrame::Sunken);
        // A sunken line is drawn as a dark and a light row, so it needs two pixels even where the
        // template's height maps to 0 or 1.
        geometry.setHeight(qMax(geometry.height(), 2));
        control = line;
        break;
    }
    case ControlKind::Edit:
        control = createEdit(tpl, parent);
        break;
    case ControlKind::ListBox:
        control = createListBox(tpl, parent);
        break;
    case ControlKind::Custom: {
        const ControlFactory factory = controlFactory(tpl.className);
        if (factory)
            control = factory(tpl, parent);
        if (!control)
            return nullptr;
        // A factory may have used another parent or none. The control has to be a child of
        // `parent` to be deleted with it and placed in its coordinates.
        if (control->parentWidget() != parent)
            control->setParent(parent);
        break;
    }
    }

    setControlId(control, tpl.id);
    setWindowStyle(control, tpl.style, tpl.exStyle);
    control->setProperty(kControlKindProperty, controlKindName(tpl.kind));
    control->setGeometry(geometry);
    // Replaces the policy that the widget's own class or a factory set, so that WS_TABSTOP decides
    // the Tab order.
    control->setFocusPolicy(focusPolicyFor(tpl));
    control->setEnabled(!has(tpl.style, WS_DISABLED));
    control->setAcceptDrops(has(tpl.exStyle, WS_EX_ACCEPTFILES));
    // Hidden controls stay hidden when the dialog is shown; visible ones show with it.
    if (!has(tpl.style, WS_VISIBLE))
        control->setVisible(false);
    return control;
}

} // namespace ui
