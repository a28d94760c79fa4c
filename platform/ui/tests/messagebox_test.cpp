/*
 * Opens real modal message boxes and answers them from a callback. Because the call that opens a
 * box blocks until the box ends, each case first arms whenMessageBoxShows and only then opens it.
 * The callback inspects the box or presses a button or key, and the checks run after the call has
 * returned.
 */
#include <gtest/gtest.h>

#include <QFileInfo>
#include <QPushButton>
#include <QTest>

#include "testhelpers.h"
#include "ui/mainwindow.h"
#include "ui/messagebox.h"
#include "ui/quitmessage.h"
#include "ui/styles.h"

using namespace ui;
using testing_helpers::whenMessageBoxShows;

namespace {

// The match is exact and includes the mnemonic, as in "是(&Y)". The result is nullptr if no button
// carries the text.
QPushButton* buttonWithText(QMessageBox* box, const QString& text)
{
    for (QAbstractButton* b : box->buttons())
        if (b->text() == text)
            return qobject_cast<QPushButton*>(b);
    return nullptr;
}

TEST(MessageBoxes, AfxMessageBoxUsesTheApplicationTitleAndTheClassicDefaultIcons)
{
    resetQuit();
    // completeBaseName drops only the last suffix, so a program file a.b.exe would give a.b.
    EXPECT_EQ(applicationTitle(), QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName());

    struct Case {
        unsigned type;
        QMessageBox::Icon icon;
    };
    // Without an icon flag MB_YESNO shows a question and the other two a warning; an explicit icon
    // flag replaces that default.
    const Case cases[] = {{MB_OK, QMessageBox::Warning},
                          {MB_OKCANCEL, QMessageBox::Warning},
                          {MB_YESNO, QMessageBox::Question},
                          {MB_OK | MB_ICONINFORMATION, QMessageBox::Information},
                          {MB_OK | MB_ICONSTOP, QMessageBox::Critical}};
    for (const Case& c : cases) {
        QString caption;
        QMessageBox::Icon icon = QMessageBox::NoIcon;
        whenMessageBoxShows([&](QMessageBox* box) {
            caption = box->windowTitle();
            icon = box->icon();
            // Any button will do here, since the click only has to end the box so that
            // AfxMessageBox returns.
            box->buttons().first()->click();
        });
        AfxMessageBox("text", c.type);
        EXPECT_EQ(caption, applicationTitle()) << c.type;
        EXPECT_EQ(icon, c.icon) << c.type;
    }
}

TEST(MessageBoxes, ReturnTheIdOfTheButtonThatEndedThem)
{
    resetQuit();
    struct Case {
        unsigned type;
        const char* press;  // button text, or nullptr for Esc
        int expected;
    };
    // Esc gives IDOK when OK is the sole button and IDCANCEL when there is a Cancel button.
    const Case cases[] = {{MB_OK, "确定", IDOK},          {MB_OK, nullptr, IDOK},
                          {MB_OKCANCEL, "取消", IDCANCEL}, {MB_OKCANCEL, nullptr, IDCANCEL},
                          {MB_YESNO, "是(&Y)", IDYES},     {MB_YESNO, "否(&N)", IDNO}};
    for (const Case& c : cases) {
        whenMessageBoxShows([&](QMessageBox* box) {
            if (c.press)
                buttonWithText(box, QString::fromUtf8(c.press))->click();
            else
                QTest::keyClick(box, Qt::Key_Escape);
        });
        EXPECT_EQ(MessageBox(nullptr, "question", "caption", c.type), c.expected)
            << c.type << " " << (c.press ? c.press : "Esc");
    }
}

} // namespace
