// The tip window: its shape, its place above a character, its auto-hide timer, its events and
// its window class. Runs on a real X server: shapes, clicks and focus are the window system's.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QPainter>
#include <QProcess>
#include <QScreen>
#include <QStandardPaths>
#include <QTest>
#include <QTimer>

#include <optional>

#include "tipwnd.h"
#include "ui/messagebox.h"
#include "ui/styles.h"
#include "ui/windowclass.h"

namespace {

// Runs real tip windows and compares what they report with the expected list of events. A test
// creates the tip, moves and shows it, then clicks it or waits for its timer; the callback appends
// to g_events, which is shared by the tests and so is cleared before each new expectation. Magenta
// is the key colour: pixels of exactly this value are cut out of the window's shape, which the
// tests check in the mask, with real clicks and in a screenshot. Waits have generous upper limits,
// while lower limits are measured from a clock started before the timer. Without an X server the
// tests are skipped.
const QRgb kMagenta = qRgb(255, 0, 255);

// Holds the callback's three arguments as they came; the defaulted comparison lets a test check a
// whole list, order and count included.
struct TipEvent {
    int nEvent;
    void* pData;
    long lData;
    bool operator==(const TipEvent&) const = default;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// TipEvent.
void PrintTo(const TipEvent& e, std::ostream* os)
{
    *os << "{event " << e.nEvent << ", data " << e.pData << ", id " << e.lData << "}";
}

// Global because the callback is a free function and has no fixture to write to.
QList<TipEvent> g_events;

HRESULT recordEvent(int nEvent, void* pData, long lData)
{
    g_events.append({nEvent, pData, lData});
    return S_OK;
}

// Reaches the tip's fields and lets a test put another picture in place of bitmap 132.
class TestTip : public CTipWnd {
public:
    using CTipWnd::m_atomClass;
    using CTipWnd::m_timerAutoHide;
    // Set it before Create, which loads the picture. Left empty, the tip loads bitmap 132; holding
    // a null QImage, it plays a picture that could not be loaded.
    std::optional<QImage> picture;

protected:
    QImage LoadTipBitmap() const override { return picture ? *picture : CTipWnd::LoadTipBitmap(); }
};

// Read straight from the resource, so expected pixels do not come from the tip under test.
QImage bitmap132() { return QImage(":/BITMAP/132"); }

// "xcb" is the name of Qt's X11 platform plugin; on any other platform the tests are skipped.
bool onX11() { return QGuiApplication::platformName() == "xcb"; }

// A click of the real pointer through the X server, so the window's shape decides who gets it.
bool clickOnScreen(QPoint global)
{
    const QString xdotool = QStandardPaths::findExecutable("xdotool");
    if (xdotool.isEmpty())
        return false;
    QProcess process;
    // No --sync: it waits for ever when the pointer is there already.
    process.start(xdotool, {"mousemove", QString::number(global.x()), QString::number(global.y()),
                            "sleep", "0.1", "click", "1"});
    // This wait blocks without handling window events, so the click is delivered only in the qWait
    // below.
    if (!process.waitForFinished(10000) || process.exitCode() != 0)
        return false;
    QTest::qWait(300);  // let the press reach the program
    return true;
}

class TipWndTest : public ::testing::Test {
protected:
    int owner = 0;  // stands for the CAgent whose tip this is
    const long kCharId = 7;
    TestTip tip;

    void SetUp() override
    {
        if (!onX11())
            GTEST_SKIP() << "needs an X server";
        g_events.clear();
        ASSERT_TRUE(tip.Create("TipWnd", recordEvent, &owner, kCharId));
    }

    // Also runs after SetUp has skipped, when the tip was never created; DestroyWindow then just
    // returns false.
    void TearDown() override { tip.DestroyWindow(); }

    // The event as the fixture's tip must report it: the owner pointer and the id given to Create
    // come back unchanged.
    TipEvent event(int nEvent) { return {nEvent, &owner, kCharId}; }

    // Shows the tip in mid-screen and waits until the X server has it up.
    void showAt(QPoint pos, int nSeconds)
    {
        tip.move(pos);
        // The timer starts here, so the wait for the X server already uses up part of nSeconds.
        tip.ShowTip(true, nSeconds);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&tip));
    }
};

TEST_F(TipWndTest, Bitmap132ShapesTheWindowToItsNonMagentaPixels)
{
    const QImage picture = bitmap132();
    // Stops the test on another size, because the loops below read 18 x 27 pixels by number.
    ASSERT_EQ(picture.size(), QSize(18, 27));
    EXPECT_EQ(tip.size(), QSize(18, 27));
    EXPECT_FALSE(tip.isVisible()) << "created hidden";

    const QRegion shape = tip.mask();
    int solid = 0;
    std::optional<QPoint> first;
    QList<QPoint> wrong;
    for (int x = 0; x < 18; ++x) {
        for (int y = 0; y < 27; ++y) {
            const bool isKey = picture.pixel(x, y) == kMagenta;
            // Wrong both ways: a magenta pixel inside the shape, or a solid one outside it.
            if (shape.contains(QPoint(x, y)) == isKey)
                wrong.append({x, y});
            if (!isKey) {
                ++solid;
                if (!first)
                    first = QPoint(x, y);
            }
        }
    }
    EXPECT_TRUE(wrong.isEmpty()) << wrong.size() << " pixels wrong, the first at "
                                 << wrong.value(0).x() << "," << wrong.value(0).y();
    // Of the 18 * 27 = 486 pixels, the other 154 are magenta.
    EXPECT_EQ(solid, 332);
    EXPECT_EQ(first, QPoint(0, 5)) << "first solid pixel, scanning column by column";
    // The shape touches all four edges although its corner at 0,0 is cut out.
    EXPECT_EQ(shape.boundingRect(), QRect(0, 0, 18, 27));
}

TEST(TipWndPicture, OnlyPixelsOfExactlyTheKeyColourAreLeftOut)
{
    if (!onX11())
        GTEST_SKIP() << "needs an X server";
    auto filled = [](QSize size, QRgb colour) {
        QImage image(size, QImage::Format_RGB32);
        image.fill(colour);
        return image;
    };
    // 3 x 2 in 8-bit indexed colour: the table, not the display, gives the colours.
    QImage indexed(3, 2, QImage::Format_Indexed8);
    // Entry 0 is magenta and entry 1 yellow. With entry 0 at (0,0) and (2,1), row 0 stays solid at
    // x 1 and 2 and row 1 at x 0 and 1, which are the two rectangles expected below.
    indexed.setColorTable({kMagenta, qRgb(255, 255, 0)});
    indexed.fill(1);
    indexed.setPixel(0, 0, 0);
    indexed.setPixel(2, 1, 0);

    struct Case {
        const char* name;
        QImage picture;
        QRegion shape;  // empty: no shape set, the window is a plain rectangle
    };
    const Case cases[] = {
        {"no key pixel", filled({5, 4}, qRgb(255, 255, 0)), QRegion(0, 0, 5, 4)},
        {"only key pixels", filled({5, 4}, kMagenta), QRegion()},
        {"near magenta is solid", filled({2, 2}, qRgb(254, 0, 255)), QRegion(0, 0, 2, 2)},
        {"indexed picture", indexed,
         QRegion(1, 0, 2, 1).united(QRect(0, 1, 2, 1))},
    };
    for (const Case& c : cases) {
        // A new tip for each case, since the picture is read when the window is created.
        TestTip tip;
        tip.picture = c.picture;
        ASSERT_TRUE(tip.Create("TipWnd", nullptr, nullptr, 0)) << c.name;
        EXPECT_EQ(tip.size(), c.picture.size()) << c.name;
        EXPECT_EQ(tip.mask(), c.shape) << c.name;
        tip.DestroyWindow();
    }
}

TEST(TipWndPicture, CreateFailsWithoutItsPicture)
{
    TestTip tip;
    // A null image, not an empty optional, so the bitmap from the resources is not used instead.
    tip.picture = QImage();
    EXPECT_FALSE(tip.Create("TipWnd", recordEvent, nullptr, 0));
    EXPECT_FALSE(tip.DestroyWindow()) << "the window was destroyed again";
    EXPECT_FALSE(tip.isVisible());
}

TEST_F(TipWndTest, MoveAboveCentresTheTipOverTheRectangleWithoutKeepingItOnScreen)
{
    struct Case {
        CRectL rect;
        QPoint expected;
    };
    // x is (left + right - 18) / 2 and y is top - 27 - 5, a gap of 5 pixels. The first case gives
    // (300 + 400 - 18) / 2 = 341 and 400 - 32 = 368. The sum is halved once, at the end: halving
    // the spare width first would give -10 + 3 / 2 = -9 in the second case instead of -8.
    const Case cases[] = {
        {{300, 400, 400, 500}, {341, 368}},
        {{-10, 200, 11, 300}, {-8, 168}},  // -8.5 truncated toward zero
        {{0, 200, 17, 300}, {0, 168}},     // -0.5 gives 0
        {{500, 10, 600, 100}, {541, -22}},  // at the top of the screen the tip goes above it
        {{1250, 500, 1350, 600}, {1291, 468}},  // past the right edge
        {{640, 500, 640, 500}, {631, 468}},  // an empty rectangle
    };
    for (const Case& c : cases) {
        tip.MoveAbove(c.rect);
        EXPECT_EQ(tip.pos(), c.expected) << c.rect.left << "," << c.rect.top;
        EXPECT_EQ(tip.size(), QSize(18, 27));
        EXPECT_FALSE(tip.isVisible()) << "moving does not show the tip";
    }

    showAt({100, 100}, -1);
    tip.MoveAbove({300, 400, 400, 500});
    EXPECT_TRUE(tip.isVisible());
    // The X server may confirm the move of a shown window later, so the geometry is polled.
    EXPECT_TRUE(QTest::qWaitFor([&] { return tip.geometry() == QRect(341, 368, 18, 27); }, 2000))
        << "the shown tip moves there";
    EXPECT_TRUE(g_events.isEmpty());
}

TEST_F(TipWndTest, TimerHidesTheTipOnceAndReportsTheTimeOut)
{
    for (int nSeconds : {1, 0}) {  // 0 arms the shortest period
        g_events.clear();
        // Started before ShowTip, so the measured time can never be shorter than the timer's own.
        QElapsedTimer clock;
        clock.start();
        tip.move(400, 300);
        tip.ShowTip(true, nSeconds);
        EXPECT_TRUE(tip.isVisible());
        if (nSeconds == 1) {
            ASSERT_TRUE(QTest::qWaitForWindowExposed(&tip));
            QTest::qWait(400);
            // On a slow machine the second may be over by now, and then a hidden tip is right as
            // well.
            EXPECT_TRUE(tip.isVisible() || clock.elapsed() >= 1000) << "not before its time";
        }
        ASSERT_TRUE(QTest::qWaitFor([] { return !g_events.isEmpty(); }, 5000)) << nSeconds;
        EXPECT_GE(clock.elapsed(), nSeconds * 1000);
        EXPECT_FALSE(tip.isVisible());
        EXPECT_FALSE(tip.m_timerAutoHide.isActive()) << "the time-out stops the timer";
        // Longer than the one-second period, so a timer that kept repeating would have added a
        // second event.
        QTest::qWait(1100);
        EXPECT_EQ(g_events, QList<TipEvent>{event(TIPEVENT_TIMEOUT)}) << "reported once";
    }
}

TEST_F(TipWndTest, ShowingAgainRestartsOrStopsTheTimer)
{
    // Shown again with a time: the one timer starts over.
    showAt({400, 300}, 1);
    QTest::qWait(600);
    QElapsedTimer sinceRestart;
    sinceRestart.start();
    tip.ShowTip(true, 1);
    // Now 1200 ms after the first showing but 600 ms after the second: had the first period gone
    // on, the tip would be hidden already.
    QTest::qWait(600);
    EXPECT_TRUE(tip.isVisible() || sinceRestart.elapsed() >= 1000);
    ASSERT_TRUE(QTest::qWaitFor([] { return !g_events.isEmpty(); }, 5000));
    EXPECT_GE(sinceRestart.elapsed(), 1000);
    EXPECT_EQ(g_events, QList<TipEvent>{event(TIPEVENT_TIMEOUT)});

    // Shown with -1: no auto-hide, the running timer stops.
    g_events.clear();
    tip.ShowTip(true, 1);
    tip.ShowTip(true, -1);
    EXPECT_FALSE(tip.m_timerAutoHide.isActive());
    // Waits past the second that the stopped timer had been given.
    QTest::qWait(1100);
    EXPECT_TRUE(tip.isVisible());

    // Hidden by its owner, even with a time: timer stopped, nothing reported.
    tip.ShowTip(true, 1);
    tip.ShowTip(false, 1);
    EXPECT_FALSE(tip.isVisible());
    EXPECT_FALSE(tip.m_timerAutoHide.isActive());
    QTest::qWait(1100);
    EXPECT_TRUE(g_events.isEmpty());
}

TEST_F(TipWndTest, ClickHidesAndReportsAtOnceAndTheTimerStillReportsItsTimeOut)
{
    QElapsedTimer clock;
    clock.start();
    showAt({400, 300}, 1);
    // Sent straight to the widget, without the X server and its shape; the hiding and the event
    // are therefore checked with no wait.
    QTest::mouseClick(&tip, Qt::LeftButton, {}, QPoint(9, 10));
    EXPECT_FALSE(tip.isVisible());
    EXPECT_EQ(g_events, QList<TipEvent>{event(TIPEVENT_CLICKED)});
    EXPECT_TRUE(tip.m_timerAutoHide.isActive()) << "a click leaves the timer running";

    // The timer fires on the hidden tip, so an owner must be ready for a time-out after a click.
    ASSERT_TRUE(QTest::qWaitFor([] { return g_events.size() == 2; }, 5000));
    EXPECT_GE(clock.elapsed(), 1000);
    EXPECT_EQ(g_events, (QList<TipEvent>{event(TIPEVENT_CLICKED), event(TIPEVENT_TIMEOUT)}));

    // The right button does nothing.
    g_events.clear();
    // Shown without a timer, so any event here could come only from the button.
    showAt({400, 300}, -1);
    QTest::mouseClick(&tip, Qt::RightButton, {}, QPoint(9, 10));
    EXPECT_TRUE(tip.isVisible());
    EXPECT_TRUE(g_events.isEmpty());
}

TEST_F(TipWndTest, RealClickOnAMagentaPixelMissesTheTip)
{
    const QPoint origin(400, 300);
    showAt(origin, -1);
    QTest::qWait(200);
    // Makes sure that the pixel clicked next really is cut out of the shape.
    ASSERT_EQ(bitmap132().pixel(0, 0), kMagenta);
    if (!clickOnScreen(origin + QPoint(0, 0)))
        GTEST_SKIP() << "no xdotool to click with";
    EXPECT_TRUE(tip.isVisible());
    EXPECT_TRUE(g_events.isEmpty());

    // The same tool on a solid pixel: this shows that the first click missed because of the shape
    // and not because clicks fail to arrive.
    ASSERT_TRUE(clickOnScreen(origin + QPoint(9, 10)));
    EXPECT_TRUE(QTest::qWaitFor([] { return !g_events.isEmpty(); }, 2000));
    EXPECT_EQ(g_events, QList<TipEvent>{event(TIPEVENT_CLICKED)});
    EXPECT_FALSE(tip.isVisible());
}

TEST_F(TipWndTest, ReportsWhileAMessageBoxOfTheProgramIsOpen)
{
    // Asked before anything is shown, because the timer's function below ignores whether its click
    // worked.
    if (QStandardPaths::findExecutable("xdotool").isEmpty())
        GTEST_SKIP() << "no xdotool to click with";
    QWidget mainWnd;
    // Placed well away from the tip at 400,300, which has to stay free for the pointer.
    mainWnd.setGeometry(700, 600, 300, 200);
    mainWnd.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&mainWnd));
    showAt({400, 300}, 1);
    // Set up before the box opens, because MessageBox blocks; the function runs in the box's own
    // event loop.
    QTimer::singleShot(300, [] {
        // The tip's corner at 400,300 plus the solid pixel 9,10. The click comes before the tip's
        // second is over, so the click is reported first and the time-out second.
        clickOnScreen({409, 310});
        // The box ends either way; the events are checked after it.
        static_cast<void>(QTest::qWaitFor([] { return g_events.size() == 2; }, 5000));
        // The box has to be closed from here, or MessageBox would not return and the test would
        // hang.
        for (QWidget* widget : QApplication::topLevelWidgets())
            if (auto box = qobject_cast<QMessageBox*>(widget); box && box->isVisible())
                box->buttons().first()->click();
    });
    ui::MessageBox(&mainWnd, "Tip event", QString(), ui::MB_OK);
    EXPECT_EQ(g_events, (QList<TipEvent>{event(TIPEVENT_CLICKED), event(TIPEVENT_TIMEOUT)}));
}

TEST_F(TipWndTest, NoCallbackStillHidesOnClickAndTimeOut)
{
    // A tip of its own, since the fixture's has a callback; that one stays hidden and adds no
    // events.
    TestTip silent;
    ASSERT_TRUE(silent.Create("TipWnd", nullptr, &owner, kCharId));
    silent.move(200, 200);
    silent.ShowTip(true, -1);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&silent));
    QTest::mouseClick(&silent, Qt::LeftButton, {}, QPoint(9, 10));
    EXPECT_FALSE(silent.isVisible());

    silent.ShowTip(true, 1);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !silent.isVisible(); }, 5000));
    EXPECT_FALSE(silent.m_timerAutoHide.isActive());
    EXPECT_TRUE(g_events.isEmpty());
}

TEST_F(TipWndTest, ShowingAndHidingLeavesTheKeyboardFocusWhereItWas)
{
    QWidget window;
    window.setGeometry(100, 500, 300, 80);
    auto edit = new QLineEdit(&window);
    // A second field gives the focus somewhere else to go, so losing the first one would be
    // noticed.
    auto other = new QLineEdit(&window);
    other->move(0, 40);
    window.show();
    window.activateWindow();
    // Activation is granted by the window system, so the focus checks mean something only after
    // this has come true.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    edit->setFocus();
    ASSERT_TRUE(QTest::qWaitFor([&] { return edit->hasFocus(); }, 2000));

    tip.MoveAbove(CRectL::fromQRect(window.geometry()));
    tip.ShowTip(true, -1);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&tip));
    QTest::qWait(200);
    EXPECT_EQ(QApplication::focusWidget(), edit);
    EXPECT_EQ(QApplication::activeWindow(), &window);

    // Without xdotool just this part is left out; the checks around it need no real click.
    if (clickOnScreen(tip.mapToGlobal(QPoint(9, 10)))) {
        EXPECT_EQ(g_events, QList<TipEvent>{event(TIPEVENT_CLICKED)});
        EXPECT_EQ(QApplication::focusWidget(), edit) << "a click on the tip keeps the focus";
    }

    // The click may have hidden the tip, so it is shown again before the owner hides it.
    tip.ShowTip(true, -1);
    tip.ShowTip(false, -1);
    QTest::qWait(200);
    EXPECT_EQ(QApplication::focusWidget(), edit);
    EXPECT_EQ(QApplication::activeWindow(), &window);
}

TEST(TipWndClass, FirstTipRegistersTheClassAndTheNextOnesFindIt)
{
    if (!onX11())
        GTEST_SKIP() << "needs an X server";
    // Tips of earlier tests in the same process may have left the class registered, and then the
    // first tip here would find it instead of registering it.
    ui::UnregisterClass("TipWnd");
    TestTip first;
    TestTip second;
    ASSERT_TRUE(first.Create("TipWnd", nullptr, nullptr, 1));
    ASSERT_TRUE(second.Create("TipWnd", nullptr, nullptr, 2));
    // Atoms for strings start at 0xC000. A tip keeps the atom only when it registered the class
    // itself, so 0 marks a class that was found.
    EXPECT_GE(first.m_atomClass, 0xC000);
    EXPECT_EQ(second.m_atomClass, 0) << "found, not registered";

    ui::WindowClass found;
    ASSERT_TRUE(ui::GetClassInfoEx("TipWnd", &found));
    EXPECT_EQ(found.style, ui::CS_SAVEBITS);
    EXPECT_EQ(found.cursor, Qt::ArrowCursor);
    EXPECT_EQ(first.cursor().shape(), Qt::ArrowCursor);

    // A class that exists already gives its cursor and colour to the tip.
    ui::UnregisterClass("TipWnd");
    // Registered before the tip is created, with a cursor and a colour that differ from the tip's
    // own, so their source can be told.
    ASSERT_NE(ui::RegisterClassEx({"TipWnd", QColor(10, 20, 30), Qt::PointingHandCursor}), 0);
    TestTip third;
    ASSERT_TRUE(third.Create("TipWnd", nullptr, nullptr, 3));
    EXPECT_EQ(third.m_atomClass, 0);
    EXPECT_EQ(third.cursor().shape(), Qt::PointingHandCursor);
    EXPECT_EQ(third.palette().color(QPalette::Window), QColor(10, 20, 30));
    // Left in place, this class would give its hand cursor and dark colour to the tips of later
    // tests.
    ui::UnregisterClass("TipWnd");
}

// The character a tip stands above, as a plain painted window.
class StandIn : public QWidget {
public:
    // Frameless, so that no title bar shifts the painted content away from the window's position.
    StandIn() : QWidget(nullptr, Qt::Window | Qt::FramelessWindowHint) {}

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        // A flat colour that the screenshot test expects wherever the tip is cut out; change both
        // together.
        painter.fillRect(rect(), QColor(222, 236, 250));
        const QRect character(60, 60, 80, 110);
        painter.fillRect(character, QColor(70, 110, 190));
        painter.setPen(Qt::white);
        painter.drawText(character, Qt::AlignCenter, "Merlin");
    }
};

TEST_F(TipWndTest, ScreenshotShowsTheBulbAboveTheCharacter)
{
    StandIn stage;
    stage.setGeometry(500, 300, 200, 200);
    stage.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&stage));
    // The painted character at 60,60 with size 80 x 110, moved by the stage's 500,300: the right
    // edge is 560 + 80 = 640 and the bottom 360 + 110 = 470.
    const CRectL character{560, 360, 640, 470};
    tip.MoveAbove(character);
    tip.ShowTip(true, -1);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&tip));
    QTest::qWait(300);

    // The screen as the X server shows it: the stage with the shaped tip over it.
    const QImage shot = QGuiApplication::primaryScreen()
                            ->grabWindow(0, 500, 300, 200, 200)
                            .toImage()
                            .convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(shot.size(), QSize(200, 200));
    const QString dir =
        qEnvironmentVariable("KORVELLO_BINARY_DIR", QDir::tempPath()) + "/screenshots";
    // QImage::save does not create directories. The picture is saved before the pixels are
    // compared, so it is there to look at when they differ.
    QDir().mkpath(dir);
    EXPECT_TRUE(shot.save(dir + "/tipwnd.png"));

    // The bulb stands centred 5 pixels above the character (x 591, y 328 on the screen); where
    // the picture is magenta the stage shows through, and no magenta shows anywhere.
    const QImage picture = bitmap132();
    // The tip's place inside the shot, (91, 28). It ends at row 54 and the character begins at row
    // 60, so behind the cut-out pixels there is only the flat stage colour.
    const QPoint at = QPoint(591, 328) - QPoint(500, 300);
    QList<QPoint> wrong;
    for (int x = 0; x < 18; ++x) {
        for (int y = 0; y < 27; ++y) {
            const QRgb own = picture.pixel(x, y);
            const QRgb expected = own == kMagenta ? qRgb(222, 236, 250) : own;
            if (shot.pixel(at + QPoint(x, y)) != expected)
                wrong.append({x, y});
        }
    }
    EXPECT_TRUE(wrong.isEmpty()) << wrong.size() << " pixels wrong, the first at "
                                 << wrong.value(0).x() << "," << wrong.value(0).y();
    // Counts over the whole shot, not just the tip's rectangle, with each match adding 1.
    int magenta = 0;
    for (int x = 0; x < shot.width(); ++x)
        for (int y = 0; y < shot.height(); ++y)
            magenta += shot.pixel(x, y) == kMagenta;
    EXPECT_EQ(magenta, 0);
}

} // namespace
