/*
 * Runs a QMessageBox inside a ModalLoop and translates between the classic type bits and Qt's
 * buttons and icons. MessageBox splits the type by masks into button set, icon and default button,
 * and maps the clicked button back to its id when the box finishes. AfxMessageBox only picks an
 * icon and an owner before it hands over.
 */
#include "ui/messagebox.h"

#include <QApplication>
#include <QFileInfo>
#include <QMessageBox>
#include <QPushButton>

#include "ui/mainwindow.h"
#include "ui/modalloop.h"
#include "ui/quitmessage.h"
#include "ui/styles.h"

namespace ui {
namespace {

struct ButtonChoice {
    int id;
    const char* text;  // UTF-8
    QMessageBox::ButtonRole role;
};

// The order matters twice: MB_DEFBUTTON bits index into it, and MessageBox falls back to the last
// entry's id when the type has no escape id.
QList<ButtonChoice> buttonsFor(unsigned type)
{
    switch (type & MB_TYPEMASK) {
    case MB_OKCANCEL:
        return {{IDOK, "确定", QMessageBox::AcceptRole}, {IDCANCEL, "取消", QMessageBox::RejectRole}};
    case MB_ABORTRETRYIGNORE:
        return {{IDABORT, "中止(&A)", QMessageBox::RejectRole},
                {IDRETRY, "重试(&R)", QMessageBox::AcceptRole},
                {IDIGNORE, "忽略(&I)", QMessageBox::AcceptRole}};
    case MB_YESNOCANCEL:
        return {{IDYES, "是(&Y)", QMessageBox::YesRole},
                {IDNO, "否(&N)", QMessageBox::NoRole},
                {IDCANCEL, "取消", QMessageBox::RejectRole}};
    case MB_YESNO:
        return {{IDYES, "是(&Y)", QMessageBox::YesRole}, {IDNO, "否(&N)", QMessageBox::NoRole}};
    case MB_RETRYCANCEL:
        return {{IDRETRY, "重试(&R)", QMessageBox::AcceptRole},
                {IDCANCEL, "取消", QMessageBox::RejectRole}};
    default:
        return {{IDOK, "确定", QMessageBox::AcceptRole}};
    }
}

QMessageBox::Icon iconFor(unsigned type)
{
    switch (type & MB_ICONMASK) {
    case MB_ICONSTOP:
        return QMessageBox::Critical;
    case MB_ICONQUESTION:
        return QMessageBox::Question;
    case MB_ICONEXCLAMATION:
        return QMessageBox::Warning;
    case MB_ICONINFORMATION:
        return QMessageBox::Information;
    default:
        return QMessageBox::NoIcon;
    }
}

// Esc ends a box through its Cancel button, or through its only button; Yes/No boxes ignore it.
int escapeIdFor(unsigned type)
{
    switch (type & MB_TYPEMASK) {
    case MB_OK:
        return IDOK;
    case MB_OKCANCEL:
    case MB_YESNOCANCEL:
    case MB_RETRYCANCEL:
        return IDCANCEL;
    default:
        return 0;
    }
}

} // namespace

QString applicationTitle()
{
    const QString path = QCoreApplication::applicationFilePath();
    // Only the last suffix is dropped, so "tool.v2.exe" gives "tool.v2".
    const QString name = path.isEmpty() ? QString() : QFileInfo(path).completeBaseName();
    return name.isEmpty() ? QCoreApplication::applicationName() : name;
}

int MessageBox(QWidget* owner, const QString& text, const QString& caption, unsigned type)
{
    // The loop would refuse to run anyway, but only after show(); testing here keeps the box off
    // the screen.
    if (quitPosted())
        return 0;

    QMessageBox box(owner);
    box.setWindowTitle(caption.isEmpty() ? applicationTitle() : caption);
    box.setText(text);
    box.setTextFormat(Qt::PlainText);
    box.setIcon(iconFor(type));

    const QList<ButtonChoice> choices = buttonsFor(type);
    QList<QPushButton*> buttons;
    for (const ButtonChoice& choice : choices)
        buttons.append(box.addButton(QString::fromUtf8(choice.text), choice.role));
    // MB_DEFBUTTON2 is 0x100, which shifts down to index 1. An index past the end, such as
    // MB_DEFBUTTON3 on an OK box, falls back to the first button.
    const int defaultIndex = int((type & MB_DEFMASK) >> 8);
    box.setDefaultButton(buttons.value(defaultIndex, buttons.first()));
    const int escapeId = escapeIdFor(type);
    for (int i = 0; i < choices.size(); ++i)
        if (choices[i].id == escapeId)
            box.setEscapeButton(buttons[i]);

    box.setWindowModality(owner ? Qt::WindowModal : Qt::ApplicationModal);
    ModalLoop loop;
    // Stands when the box finishes without a matching clicked button: IDNO for a Yes/No box, for
    // example.
    int result = escapeId != 0 ? escapeId : choices.last().id;
    QObject::connect(&box, &QMessageBox::finished, &box, [&] {
        for (int i = 0; i < buttons.size(); ++i)
            if (buttons[i] == box.clickedButton())
                result = choices[i].id;
        loop.exit(result);
    });
    box.show();
    // The box is shown and run by this loop instead of QMessageBox::exec(), so that
    // PostQuitMessage can end it.
    const int code = loop.exec();
    box.hide();
    // Button ids are all positive, so -1 can only mean the quit message.
    return code == -1 ? 0 : result;
}

int AfxMessageBox(const QString& text, unsigned type)
{
    if ((type & MB_ICONMASK) == 0) {
        switch (type & MB_TYPEMASK) {
        case MB_OK:
        case MB_OKCANCEL:
            type |= MB_ICONEXCLAMATION;
            break;
        case MB_YESNO:
        case MB_YESNOCANCEL:
            type |= MB_ICONQUESTION;
            break;
        default:
            break;
        }
    }
    // Preferring the active modal window puts the box above the dialog that raised it. With no
    // owner at all, the box becomes application modal.
    QWidget* owner = QApplication::activeModalWidget();
    if (!owner)
        owner = AfxGetMainWnd();
    return MessageBox(owner, text, applicationTitle(), type);
}

} // namespace ui
