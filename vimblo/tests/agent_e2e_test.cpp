// End to end on the real character server and a real X server: Merlin is loaded through CAgent,
// shown, greets, speaks and walks; the real pointer drags him and his sink hears the drag and
// the move; he asks a question in his balloon, a choice and "OK Next" are clicked with the real
// pointer, and the answer reaches the sink before the balloon's run returns; his tip stands
// above him. Screenshots of the balloon and of the tip go to ${KORVELLO_BINARY_DIR}/screenshots.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QProcess>
#include <QScreen>
#include <QStandardPaths>
#include <QTest>
#include <QTimer>

#include "agentbutton.h"
#include "agenttestsupport.h"
#include "agentserver/agentconstants.h"
#include "agentserver/agentserver.h"
#include "inputballoon.h"
#include "syscolor.h"
#include "tipwnd.h"
#include "ui/quitmessage.h"
#include "ui/windowstyle.h"

namespace {

// The program's window behind everything, in soft colours; it owns the question.
class Desk : public QWidget {
public:
    Desk() : QWidget(nullptr, Qt::Window | Qt::FramelessWindowHint) {}

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        QLinearGradient sky(0, 0, 0, height());
        sky.setColorAt(0, QColor(205, 228, 247));
        sky.setColorAt(1, QColor(232, 244, 224));
        p.fillRect(rect(), sky);
    }
};

// Runs xdotool: the real pointer, through the X server.
bool Xdotool(const QStringList& arguments)
{
    const QString xdotool = QStandardPaths::findExecutable(QStringLiteral("xdotool"));
    if (xdotool.isEmpty())
        return false;
    QProcess process;
    process.start(xdotool, arguments);
    if (!process.waitForFinished(20000) || process.exitCode() != 0)
        return false;
    QTest::qWait(300);  // let the events reach the program
    return true;
}

bool ClickOnScreen(QPoint at)
{
    return Xdotool({"mousemove", QString::number(at.x()), QString::number(at.y()), "sleep", "0.15", "click", "1"});
}

// Press at from, move to `to` in small steps, release.
bool DragOnScreen(QPoint from, QPoint to)
{
    QStringList arguments{"mousemove", QString::number(from.x()), QString::number(from.y()),
                          "sleep",     "0.15",                    "mousedown", "1", "sleep", "0.1"};
    const int steps = 12;
    for (int i = 1; i <= steps; ++i) {
        const QPoint at = from + (to - from) * i / steps;
        arguments << "mousemove" << QString::number(at.x()) << QString::number(at.y()) << "sleep" << "0.03";
    }
    arguments << "sleep" << "0.1" << "mouseup" << "1";
    return Xdotool(arguments);
}

// The server's window of the character standing at frame.
QWidget* CharacterWindowAt(const QRect& frame)
{
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (w->isVisible() && w->geometry() == frame && !qobject_cast<CTipWnd*>(w) && !qobject_cast<CBalloonWnd*>(w))
            return w;
    }
    return nullptr;
}

// A point well inside the character's shape, as near to its middle as the shape allows.
QPoint GripOf(QWidget* character)
{
    const QRegion shape = character->mask().isEmpty() ? QRegion(character->rect()) : character->mask();
    const int m = 6;
    const QRegion inner = shape & shape.translated(m, 0) & shape.translated(-m, 0) & shape.translated(0, m)
                          & shape.translated(0, -m);
    const QPoint centre = character->rect().center();
    QPoint best = centre;
    int bestDistance = INT_MAX;
    for (const QRect& r : inner) {
        const QPoint p(qBound(r.left(), centre.x(), r.right()), qBound(r.top(), centre.y(), r.bottom()));
        const int distance = (p - centre).manhattanLength();
        if (distance < bestDistance) {
            best = p;
            bestDistance = distance;
        }
    }
    return character->mapToGlobal(best);
}

CAgentButton* Control(CInputBalloon* balloon, int id)
{
    for (QObject* child : balloon->GetClientArea()->children()) {
        auto* button = qobject_cast<CAgentButton*>(child);
        if (button && ui::controlId(button) == id)
            return button;
    }
    return nullptr;
}

QPoint CentreOf(QWidget* w)
{
    return w->mapToGlobal(w->rect().center());
}

QString ScreenshotDir()
{
    const QString dir = qEnvironmentVariable("KORVELLO_BINARY_DIR", QDir::tempPath()) + QStringLiteral("/screenshots");
    QDir().mkpath(dir);
    return dir;
}

QImage GrabScreen()
{
    QTest::qWait(200);  // let every window finish painting
    return QGuiApplication::primaryScreen()->grabWindow(0).toImage().convertToFormat(QImage::Format_RGB32);
}

TEST(MerlinEndToEnd, DraggedAskedAndTipped)
{
    if (QGuiApplication::platformName() != QStringLiteral("xcb"))
        GTEST_SKIP() << "needs a real X server";
    if (QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty())
        GTEST_SKIP() << "needs xdotool for the real pointer";
    agentserver::registerServer();
    ui::resetQuit();

    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    Desk desk;
    desk.setGeometry(screen);
    desk.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&desk));

    int destroyed = 0;
    auto* sink = new RecordingSink(&destroyed);
    sink->AddRef();  // the owner's, as the program holds one
    auto merlin = std::make_unique<CAgent>();

    // --- the start-up of the program ---
    const QPoint start(screen.width() / 2 - 64, screen.height() - 300);
    ASSERT_EQ(AgentError([&] {
                  merlin->Create(sink);
                  merlin->Load(QStringLiteral("Merlin.acs"), &merlin->m_lCharID);
                  merlin->SetLanguageID(0x409, -1);
                  merlin->Show(true, true, -1);
                  merlin->Play(QStringLiteral("Greet"), -1);
                  merlin->Speak(QStringLiteral("Welcome!"), QString(), -1);
                  merlin->MoveTo(short(start.x()), short(start.y()), 1000, -1);
              }),
              S_OK);
    const long id = merlin->m_lCharID;
    QTRY_COMPARE_WITH_TIMEOUT(sink->completed.size(), 5, 60000);  // Load, Show, Play, Speak, MoveTo
    for (const auto& [request, status] : sink->completed)
        EXPECT_EQ(status, S_OK) << "request " << request;
    ASSERT_EQ(merlin->GetPosition(-1), start);
    ASSERT_TRUE(merlin->IsVisible(-1));
    QTest::qWait(500);  // the word balloon of the speech goes

    // --- a drag with the real pointer ---
    const QRect before(merlin->GetPosition(-1), merlin->GetSize(-1));
    QWidget* window = CharacterWindowAt(before);
    ASSERT_NE(window, nullptr) << "Merlin's window stands where the server says";
    sink->events.clear();
    const QPoint delta(-260, -180);
    const QPoint grip = GripOf(window);
    ASSERT_TRUE(DragOnScreen(grip, grip + delta));
    QTRY_VERIFY_WITH_TIMEOUT(sink->events.contains(QStringLiteral("DragComplete %1").arg(id)), 10000);
    const QStringList heard = sink->events;
    const qsizetype dragStart = heard.indexOf(QStringLiteral("DragStart %1").arg(id));
    const qsizetype moved = heard.indexOf(QStringLiteral("Move %1 cause %2").arg(id).arg(agentserver::MCAUSE_USERMOVED));
    const qsizetype dragComplete = heard.indexOf(QStringLiteral("DragComplete %1").arg(id));
    EXPECT_NE(dragStart, -1) << heard.join(", ").toStdString();
    EXPECT_NE(moved, -1) << heard.join(", ").toStdString();
    EXPECT_LT(dragStart, moved);
    EXPECT_LT(moved, dragComplete);
    const QRect after(merlin->GetPosition(-1), merlin->GetSize(-1));
    EXPECT_EQ(after.topLeft(), before.topLeft() + delta);

    // The sink's Move brought the tip along.
    const QSize bm = QImage(QStringLiteral(":/BITMAP/132")).size();
    CTipWnd* tip = merlin->GetTipWnd(-1);
    EXPECT_EQ(tip->pos(), QPoint(int(after.x() + (after.width() - bm.width()) * 0.5), after.y() - bm.height() - 5));

    // --- a question in his balloon, answered with the real pointer ---
    CInputBalloon* balloon = merlin->GetInputBalloon(-1);
    ASSERT_TRUE(balloon->CreateControls(2, 4, 0));
    balloon->m_strTitle = QStringLiteral("苹果");
    balloon->m_strText = QStringLiteral("下面哪个单词的含义与此接近?");
    balloon->RecalcLayout(0);
    balloon->SetButtonText(0, QStringLiteral("OK Exit"));
    balloon->SetButtonText(1, QStringLiteral("OK Next"));
    const QStringList choices = {"apple ", "banana ", "pear ", "grape "};
    for (int i = 0; i < 4; ++i)
        balloon->SetRadioText(i, choices[i]);

    bool doModalReturned = false;
    QList<std::pair<long, int>> answers;  // as the sink heard them, before the run returned
    int selectedWhenAnswered = -2;
    sink->onBalloonEvent = [&](long lCharID, int nResult) {
        if (!doModalReturned)
            answers.append({lCharID, nResult});
        selectedWhenAnswered = balloon->GetSelectedRadio();
    };
    QImage question;
    QTimer::singleShot(0, balloon, [&] {
        ASSERT_TRUE(QTest::qWaitForWindowExposed(balloon));
        question = GrabScreen();
        CAgentButton* choice = Control(balloon, IDC_IB_RADIO + 1);
        CAgentButton* next = Control(balloon, IDC_IB_BUTTON + 1);
        ASSERT_NE(choice, nullptr);
        ASSERT_NE(next, nullptr);
        EXPECT_EQ(next->text(), QStringLiteral("OK Next"));
        EXPECT_TRUE(ClickOnScreen(CentreOf(choice)));
        EXPECT_TRUE(ClickOnScreen(CentreOf(next)));
    });
    QTimer watchdog;
    watchdog.setSingleShot(true);
    QObject::connect(&watchdog, &QTimer::timeout, [] { ui::PostQuitMessage(99); });
    watchdog.start(30000);
    const int result = balloon->DoModal(&desk, 0);
    doModalReturned = true;
    watchdog.stop();
    EXPECT_FALSE(ui::quitPosted()) << "the run did not end by itself";
    ui::resetQuit();

    EXPECT_EQ(result, 121);
    EXPECT_EQ(answers, (QList<std::pair<long, int>>{{id, 121}})) << "heard through OnInputBalloonEvent";
    EXPECT_EQ(selectedWhenAnswered, 1);
    EXPECT_FALSE(balloon->isVisible());
    ASSERT_FALSE(question.isNull());
    EXPECT_TRUE(question.save(ScreenshotDir() + QStringLiteral("/agent-merlin-question.png")));
    // Balloon and character both on the screen: the balloon's face and Merlin's pixels.
    EXPECT_EQ(question.pixelColor(balloon->pos() + QPoint(balloon->width() / 2, 30)), GetSysColor(COLOR_INFOBK));
    EXPECT_NE(question.pixelColor(GripOf(window)), desk.grab().toImage().pixelColor(GripOf(window)));

    // --- the tip above him ---
    // The run raised its owner at the end; without a window manager nothing keeps the topmost
    // character above it, so he is raised by hand.
    window->raise();
    sink->events.clear();
    tip->ShowTip(true, -1);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(tip));
    const QImage tipped = GrabScreen();
    EXPECT_TRUE(tipped.save(ScreenshotDir() + QStringLiteral("/agent-merlin-tip.png")));
    EXPECT_NE(tipped.pixelColor(GripOf(window)), desk.grab().toImage().pixelColor(GripOf(window)))
        << "Merlin below his tip";
    const QImage picture = QImage(QStringLiteral(":/BITMAP/132")).convertToFormat(QImage::Format_RGB32);
    const QPoint inPicture(picture.width() / 2, picture.height() / 2);
    EXPECT_EQ(tipped.pixel(tip->pos() + inPicture), picture.pixel(inPicture)) << "the tip's picture is on the screen";
    EXPECT_LT(tip->geometry().bottom(), after.top()) << "above the character";
    ASSERT_TRUE(ClickOnScreen(tip->pos() + inPicture));
    QTRY_VERIFY(sink->events.contains(QStringLiteral("Tip %1 %2").arg(id).arg(TIPEVENT_CLICKED)));
    EXPECT_FALSE(tip->isVisible());

    merlin.reset();
    EXPECT_EQ(destroyed, 0) << "the owner still holds it";
    EXPECT_EQ(sink->Release(), 0u);
    EXPECT_EQ(destroyed, 1);
}

} // namespace
