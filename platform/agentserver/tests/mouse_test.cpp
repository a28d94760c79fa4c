// The mouse on a character: a left-button drag moves it, a click and a double click are reported,
// all in screen coordinates. The events go through the window system's path (QWindow), where Qt
// itself makes double clicks out of two quick clicks.
#include "serverfixture.h"

#include <QWindow>

using namespace agentserver;

// Each test starts with Merlin shown and an empty notification list, so a list compared whole
// holds just what the test's own mouse events caused.
class MouseTest : public ServerTest {
protected:
    void SetUp() override
    {
        // The base set-up goes first: load() and sink, used below, come from the base fixture.
        ServerTest::SetUp();
        c = load("Merlin.acs", &id);
        ASSERT_NE(c, nullptr);
        showFast(c);
        window = controllerOf(c)->window();
        // Stop idling so that the frame, and the window's shape, hold still.
        sink->received.clear();
    }

    // A widget has no window handle until its native window is made, so this is for use after
    // SetUp has shown the character.
    QWindow* handle() const { return window->windowHandle(); }
    // A point on the figure, in screen coordinates.
    QPoint onFigure() const { return window->mapToGlobal(opaqueRegion(window->frame(), 128).boundingRect().center()); }
    // QTest wants window coordinates while the notifications carry screen coordinates. The tests
    // therefore keep screen points and convert them just before each event, which matters in a
    // drag: the window moves, so the same screen point gets a new local one.
    QPoint local(QPoint global) const { return handle()->mapFromGlobal(global); }

    IAgentCharacterEx* c = nullptr;
    long id = 0;
    CharacterWindow* window = nullptr;
};

TEST_F(MouseTest, LeftDragMovesTheCharacterAndReportsStartMovesAndEnd)
{
    const QPoint start = window->pos();
    const QPoint grab = onFigure();
    QTest::mousePress(handle(), Qt::LeftButton, {}, local(grab));
    for (int step = 1; step <= 4; ++step) {
        // Offsets run (15,10), (30,20), (45,30), (60,40) from the grab point. The wait after each
        // move lets the window follow before the next point is converted against its position.
        const QPoint to = grab + QPoint(15 * step, 10 * step);
        QTest::mouseMove(handle(), local(to));
        QTest::qWait(20);
    }
    // Same point as the last step, so the release itself adds no distance.
    const QPoint drop = grab + QPoint(60, 40);
    QTest::mouseRelease(handle(), Qt::LeftButton, {}, local(drop));
    ASSERT_TRUE(waitFor([&] { return !sink->named("DragComplete").empty(); }));

    EXPECT_EQ(window->pos(), start + QPoint(60, 40));
    long x = 0, y = 0;
    c->GetPosition(&x, &y);
    EXPECT_EQ(QPoint(x, y), start + QPoint(60, 40));

    const std::vector<QString> order = sink->names({"DragStart", "Move", "DragComplete", "Click"});
    // The number of moves is not fixed, but a start, at least one move and an end must be there.
    // Click is in the filter so that a drag also reported as a click fails the checks below.
    ASSERT_GE(order.size(), 3u);
    EXPECT_EQ(order.front(), "DragStart");
    EXPECT_EQ(order.back(), "DragComplete");
    for (size_t i = 1; i + 1 < order.size(); ++i)
        EXPECT_EQ(order[i], "Move");
    EXPECT_EQ(sink->named("DragStart").front(), (Notification{"DragStart", {id, MK_LBUTTON, grab.x(), grab.y()}}));
    EXPECT_EQ(sink->named("DragComplete").front(), (Notification{"DragComplete", {id, MK_LBUTTON, drop.x(), drop.y()}}));
    // Move carries the window's top left corner, unlike the drag notifications, which carry the
    // mouse point.
    EXPECT_EQ(sink->named("Move").back(), (Notification{"Move", {id, x, y, MCAUSE_USERMOVED}}));
    long cause = 0;
    c->GetMoveCause(&cause);
    EXPECT_EQ(cause, MCAUSE_USERMOVED);
}

TEST_F(MouseTest, AClickIsReportedOnceWithItsButtonAndKeys)
{
    const QPoint at = onFigure();
    QTest::mouseClick(handle(), Qt::LeftButton, {}, local(at));
    QTest::mouseClick(handle(), Qt::RightButton, Qt::ShiftModifier, local(at));
    ASSERT_TRUE(waitFor([&] { return sink->named("Click").size() == 2; }));
    // Time for a stray extra notification to arrive before the list is compared whole.
    QTest::qWait(50);
    EXPECT_EQ(sink->names({"Click", "DblClick", "DragStart", "Move"}), (std::vector<QString>{"Click", "Click"}));
    EXPECT_EQ(sink->named("Click")[0], (Notification{"Click", {id, MK_LBUTTON, at.x(), at.y()}}));
    // The keys are added to the button in one value: MK_RBUTTON 2 and MK_SHIFT 4 give 6.
    EXPECT_EQ(sink->named("Click")[1], (Notification{"Click", {id, MK_RBUTTON | MK_SHIFT, at.x(), at.y()}}));
}

TEST_F(MouseTest, ADoubleClickGivesClickThenDblClick)
{
    const QPoint at = onFigure();
    QTest::mouseDClick(handle(), Qt::LeftButton, {}, local(at));
    ASSERT_TRUE(waitFor([&] { return !sink->named("DblClick").empty(); }));
    QTest::qWait(50);
    // The second press must turn into DblClick alone, not into a second Click beside it.
    EXPECT_EQ(sink->names({"Click", "DblClick", "DragStart", "DragComplete"}), (std::vector<QString>{"Click", "DblClick"}));
    EXPECT_EQ(sink->named("DblClick")[0], (Notification{"DblClick", {id, MK_LBUTTON, at.x(), at.y()}}));
}

TEST_F(MouseTest, TheWindowIsShapedLikeTheFigure)
{
    const QRegion mask = window->mask();
    ASSERT_FALSE(mask.isEmpty());
    // The mask is in window coordinates, so the screen point is mapped back first.
    EXPECT_TRUE(mask.contains(window->mapFromGlobal(onFigure())));
    EXPECT_FALSE(mask.contains(QPoint(0, 0))) << "the corner of the frame is not the figure";
    EXPECT_LT(mask.boundingRect().width() * mask.boundingRect().height(), window->width() * window->height() + 1);
}
