// Window classes, dialog groups and private messages.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFile>
#include <QIcon>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>

#include "fixturedialog.h"
#include "ui/appmessageevent.h"
#include "ui/dialoggroup.h"
#include "ui/windowclass.h"
#include "ui/windowstyle.h"

using namespace ui;

namespace {

TEST(WindowClassRegistry, FirstRegistrationGetsAnAtomLaterOnesZeroAndTheClassIsFound)
{
    const WindowClass balloon{"BalloonWndClassTest", QColor(255, 255, 225), Qt::ArrowCursor, CS_SAVEBITS};
    const quint16 atom = RegisterClassEx(balloon);
    // Atoms start at 0xC000, which leaves 0 free to report a refused registration, be it a
    // duplicate or an empty name.
    EXPECT_GE(atom, 0xC000);
    EXPECT_EQ(RegisterClassEx(balloon), 0);
    EXPECT_EQ(RegisterClassEx({"balloonwndclasstest", Qt::red}), 0) << "names compare without case";
    EXPECT_EQ(RegisterClassEx({"", Qt::red}), 0);

    WindowClass found;
    // A failed lookup has to stop the test here, because the following checks read the fields it
    // fills in.
    ASSERT_TRUE(GetClassInfoEx("BalloonWndClassTest", &found));
    EXPECT_EQ(found.background, QColor(255, 255, 225));
    EXPECT_EQ(found.cursor, Qt::ArrowCursor);
    EXPECT_EQ(found.style, CS_SAVEBITS);
    EXPECT_FALSE(GetClassInfoEx("TipWndNeverRegistered", &found));

    const quint16 other = RegisterClassEx({"TipWndTest", Qt::white, Qt::PointingHandCursor});
    EXPECT_NE(other, 0);
    EXPECT_NE(other, atom);
    EXPECT_TRUE(UnregisterClass("TipWndTest"));
    // Unregistering frees the name; without it this second registration would return 0 like the
    // duplicates above.
    EXPECT_NE(RegisterClassEx({"TipWndTest", Qt::white}), 0);
}

// A parent with controls made by code, as the question balloon makes its buttons.
class DialogGroupTest : public ::testing::Test {
protected:
    // Owns the buttons, while c merely points to them. Each test gets a new fixture, so hiding or
    // disabling a button does not reach the next test. The parent is not shown, so isVisible() is
    // false for all the buttons and cannot be what the group walk goes by.
    QWidget parent;
    QList<QWidget*> c;  // c[0..5]

    // The final raise() moves c1 to the end of the parent's child list. A walk over children()
    // would then step from c0 to c2, so the expected step from c0 to c1 proves that creation order
    // is kept separately.
    void SetUp() override
    {
        // group A: c0 (WS_GROUP) c1 c2 c3; group B: c4 (WS_GROUP) alone; group C: c5 c6
        const quint32 styles[] = {WS_GROUP, 0, 0, 0, WS_GROUP, WS_GROUP, 0};
        for (quint32 style : styles) {
            auto button = new QRadioButton(&parent);
            setWindowStyle(button, style | WS_VISIBLE | BS_AUTORADIOBUTTON);
            c.append(button);
        }
        // Creation order, not stacking order, decides.
        c[1]->raise();
    }
};

TEST_F(DialogGroupTest, WalksTheGroupInCreationOrderAndWraps)
{
    struct Case {
        int from;
        bool previous;
        int expected;
    };
    // Both ends wrap: c3 goes on to c0, and c0 goes back to c3. A group of one returns its own
    // control in either direction, and the last group ends with the last button, so c6 goes on to
    // c5.
    const Case cases[] = {{0, false, 1}, {1, false, 2}, {3, false, 0}, {0, true, 3},
                          {2, true, 1},  {4, false, 4}, {4, true, 4},  {5, false, 6},
                          {6, false, 5}};
    for (const Case& k : cases)
        EXPECT_EQ(GetNextDlgGroupItem(&parent, c[k.from], k.previous), c[k.expected])
            << k.from << (k.previous ? " back" : " on");
}

TEST_F(DialogGroupTest, SkipsHiddenAndDisabledControlsAndRefusesStrangers)
{
    c[1]->hide();
    c[2]->setEnabled(false);
    // c1 is hidden and c2 disabled, so the walk passes over both and lands on c3.
    EXPECT_EQ(GetNextDlgGroupItem(&parent, c[0]), c[3]);
    EXPECT_EQ(GetNextDlgGroupItem(&parent, c[3]), c[0]);
    c[3]->hide();
    EXPECT_EQ(GetNextDlgGroupItem(&parent, c[0]), c[0]) << "nothing else: the control itself";

    QWidget other;
    auto stranger = new QPushButton(&other);
    // The stranger is given the visible style so that its different parent is what gets it
    // refused.
    setWindowStyle(stranger, WS_VISIBLE);
    EXPECT_EQ(GetNextDlgGroupItem(&parent, stranger), nullptr);
    EXPECT_EQ(GetNextDlgGroupItem(&parent, nullptr), nullptr);
}

TEST(DialogGroups, TemplateControlsFormTheirGroupsFromWsGroup)
{
    fixture::RecordingDialog dlg;
    // Create makes the controls without entering a modal loop, so the test closes the dialog
    // itself with DestroyWindow.
    ASSERT_TRUE(dlg.Create());
    // First group: the push button and two radios; the label starts the next group.
    EXPECT_EQ(GetNextDlgGroupItem(&dlg, dlg.GetDlgItem(fixture::kRadio2)), dlg.GetDlgItem(fixture::kPush));
    EXPECT_EQ(GetNextDlgGroupItem(&dlg, dlg.GetDlgItem(fixture::kLabel)), dlg.GetDlgItem(fixture::kRadio3));
    dlg.DestroyWindow();
}

TEST(AppMessages, CarryTheirNumberAndParametersThroughTheEventQueue)
{
    constexpr int WM_AGENTBUTTON_UNCHECK = WM_APP + 1;
    // Picks AppMessageEvent out by its type and stores the three values; other events go to
    // QObject as usual.
    struct Receiver : QObject {
        int message = 0;
        quintptr w = 0;
        qintptr l = 0;
        bool event(QEvent* e) override
        {
            if (auto m = dynamic_cast<AppMessageEvent*>(e)) {
                message = m->message();
                w = m->wParam();
                l = m->lParam();
                return true;
            }
            return QObject::event(e);
        }
    } receiver;
    // The queue takes ownership of a posted event and deletes it after delivery, so it must be
    // allocated with new. The negative last parameter checks that the sign survives.
    QCoreApplication::postEvent(&receiver, new AppMessageEvent(WM_AGENTBUTTON_UNCHECK, 3, -4));
    EXPECT_EQ(receiver.message, 0) << "posted, not yet delivered";
    // Delivers the waiting events at once, so the test needs no running event loop.
    QCoreApplication::sendPostedEvents(&receiver);
    EXPECT_EQ(receiver.message, 0x8001);
    EXPECT_EQ(receiver.w, 3u);
    EXPECT_EQ(receiver.l, -4);
}

} // namespace

namespace {

TEST(IconResources, TheProgramIconHasThreeSizesTheMessageIconOneAndIcon128DoesNotExist)
{
    const QIcon program(":/ICON/236");
    // List comparison depends on order, so this fixes the sequence 32, 16, 48 as well as the sizes
    // themselves.
    EXPECT_EQ(program.availableSizes(), (QList<QSize>{QSize(32, 32), QSize(16, 16), QSize(48, 48)}));
    EXPECT_EQ(QPixmap(":/ICON/236").size(), QSize(32, 32)) << "loaded as one picture: the 32 x 32 one";
    EXPECT_EQ(QIcon(":/ICON/141").availableSizes(), (QList<QSize>{QSize(32, 32)}));
    // kNoIcon in the fixture template refers to this absent icon.
    EXPECT_FALSE(QFile::exists(":/ICON/128"));

    // Not blank: the hat is mostly opaque in its middle.
    const QImage hat = program.pixmap(32, 32).toImage();
    EXPECT_GT(qAlpha(hat.pixel(16, 20)), 200);
    // A fully transparent corner rules out a picture that is merely a filled square, which the
    // check of the middle would accept.
    EXPECT_EQ(qAlpha(hat.pixel(0, 0)), 0);
}

} // namespace
