// The bare balloon window: its sizes, where it goes beside a target, its outline and the
// painting of its margin.
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QImage>
#include <QScreen>
#include <QWidget>
#include <QWindow>

#include <optional>
#include <ostream>

#include "balloonprobe.h"
#include "syscolor.h"
#include "ui/styles.h"
#include "ui/windowclass.h"

static void PrintTo(const CRectL& r, std::ostream* os)
{
    *os << "(" << r.left << ", " << r.top << ", " << r.right << ", " << r.bottom << ")";
}

namespace {

// The screen the placement cases were worked out for: Qt's offscreen platform.
const QRect kScreen(0, 0, 800, 800);

void CreateBalloon(ProbeBalloon& balloon, int cx, int cy)
{
    ASSERT_TRUE(balloon.Create(QStringLiteral("Balloon"), CRectL(100, 100, 200, 200), nullptr));
    balloon.SetClientSize(cx, cy);
}

// The mask's extent along one row or column: first and last pixel inside.
std::pair<int, int> RowExtent(const QRegion& rgn, int y, int width)
{
    int first = -1, last = -1;
    for (int x = 0; x < width; ++x) {
        if (rgn.contains(QPoint(x, y))) {
            if (first < 0)
                first = x;
            last = x;
        }
    }
    return {first, last};
}

std::pair<int, int> ColumnExtent(const QRegion& rgn, int x, int height)
{
    int first = -1, last = -1;
    for (int y = 0; y < height; ++y) {
        if (rgn.contains(QPoint(x, y))) {
            if (first < 0)
                first = y;
            last = y;
        }
    }
    return {first, last};
}

// The point of the outline farthest toward the arrow's side, in screen coordinates: where the
// tip touches the window edge.
QPointF ArrowTip(const ProbeBalloon& balloon)
{
    const QRegion rgn = balloon.mask();
    const QRect box = rgn.boundingRect();
    const QPoint origin = balloon.pos();
    auto centreOfRow = [&](int y) {
        const auto [a, b] = RowExtent(rgn, y, balloon.width());
        return (a + b + 1) / 2.0;
    };
    auto centreOfColumn = [&](int x) {
        const auto [a, b] = ColumnExtent(rgn, x, balloon.height());
        return (a + b + 1) / 2.0;
    };
    switch (balloon.m_nArrowSide) {
    case CBalloonWnd::BAS_BOTTOM:
        return QPointF(origin.x() + centreOfRow(box.bottom()), origin.y() + box.bottom() + 1);
    case CBalloonWnd::BAS_TOP:
        return QPointF(origin.x() + centreOfRow(box.top()), origin.y() + box.top());
    case CBalloonWnd::BAS_LEFT:
        return QPointF(origin.x() + box.left(), origin.y() + centreOfColumn(box.left()));
    default:
        return QPointF(origin.x() + box.right() + 1, origin.y() + centreOfColumn(box.right()));
    }
}

class BalloonScreen : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_EQ(QGuiApplication::primaryScreen()->geometry(), kScreen)
            << "the placement cases assume an 800 x 800 screen";
    }
};

} // namespace

// --- sizes ------------------------------------------------------------------------------------

TEST(BalloonSize, CreatedWindowHasItsClientAreaAndBodyInsideTheMargin)
{
    ProbeBalloon balloon;
    ASSERT_TRUE(balloon.Create(QStringLiteral("Balloon"), CRectL(100, 100, 200, 200), nullptr));
    EXPECT_EQ(balloon.GetWindowRect(), CRectL(100, 100, 200, 200));
    EXPECT_EQ(balloon.GetClientRect(), CRectL(0, 0, 44, 44));
    EXPECT_EQ(balloon.GetClientArea()->geometry(), QRect(28, 28, 44, 44));
    EXPECT_FALSE(balloon.isVisible());

    balloon.PositionAt(CRectL(350, 400, 450, 500));  // room above: the arrow points down
    const QRegion rgn = balloon.mask();
    EXPECT_EQ(RowExtent(rgn, 50, 100), std::make_pair(20, 79));     // body 60 wide
    EXPECT_EQ(ColumnExtent(rgn, 35, 100), std::make_pair(20, 79));  // and 60 high
}

TEST(BalloonSize, ClientSizeSetsTheWindowAndKeepsItsPlace)
{
    ProbeBalloon balloon;
    ASSERT_TRUE(balloon.Create(QStringLiteral("Balloon"), CRectL(100, 100, 200, 200), nullptr));
    balloon.PositionAt(CRectL(350, 400, 450, 500));
    const QPoint placed = balloon.pos();

    balloon.SetClientSize(200, 150);
    EXPECT_EQ(balloon.size(), QSize(256, 206));
    EXPECT_EQ(balloon.pos(), placed);
    EXPECT_EQ(balloon.GetClientRect(), CRectL(0, 0, 200, 150));
    const QRegion rgn = balloon.mask();
    EXPECT_EQ(RowExtent(rgn, 103, 256), std::make_pair(20, 235));   // body 216 wide
    EXPECT_EQ(ColumnExtent(rgn, 35, 206), std::make_pair(20, 185));  // and 166 high
}

// --- placement --------------------------------------------------------------------------------

struct PlacementCase {
    const char* name;
    QSize client;
    CRectL target;
    int side;
    QPoint windowTopLeft;
    int arrowPos;                // m_nArrowPosH on a top or bottom edge, m_nArrowPosV on a side
    std::optional<QPoint> tip;  // where the arrow's tip touches, in screen coordinates
};

class BalloonPlacement : public BalloonScreen, public ::testing::WithParamInterface<PlacementCase> {};

TEST_P(BalloonPlacement, TakesTheFirstSideWithRoomAndPointsAtTheTarget)
{
    const PlacementCase& c = GetParam();
    ProbeBalloon balloon;
    CreateBalloon(balloon, c.client.width(), c.client.height());
    const QSize size = balloon.size();

    balloon.PositionAt(c.target);

    EXPECT_EQ(balloon.m_nArrowSide, c.side);
    EXPECT_EQ(balloon.pos(), c.windowTopLeft);
    EXPECT_EQ(balloon.size(), size) << "placing never resizes";
    const bool horizontal = c.side == CBalloonWnd::BAS_TOP || c.side == CBalloonWnd::BAS_BOTTOM;
    EXPECT_EQ(horizontal ? balloon.m_nArrowPosH : balloon.m_nArrowPosV, c.arrowPos);
    if (c.tip) {
        const QPointF tip = ArrowTip(balloon);
        EXPECT_NEAR(tip.x(), c.tip->x(), 2.0);
        EXPECT_NEAR(tip.y(), c.tip->y(), 2.0);
    }
    EXPECT_EQ(balloon.m_rgn, balloon.mask());
}

INSTANTIATE_TEST_SUITE_P(
    Sides, BalloonPlacement,
    ::testing::Values(
        // Mid-screen: above the target, its bottom 20 above T.top, the tip at the middle of T's top.
        PlacementCase{"above", {200, 150}, {350, 400, 450, 500}, CBalloonWnd::BAS_BOTTOM, {272, 184}, 98,
                      QPoint(400, 390)},
        // Near the top: to the right, 20 right of T.right, centred on T (top -23).
        PlacementCase{"right", {200, 150}, {100, 10, 160, 110}, CBalloonWnd::BAS_LEFT, {170, -43}, 73,
                      QPoint(170, 60)},
        // Near the top right corner: to the left.
        PlacementCase{"left", {200, 150}, {700, 10, 780, 110}, CBalloonWnd::BAS_RIGHT, {434, -43}, 73,
                      QPoint(690, 60)},
        // No room above, right or left: below.
        PlacementCase{"below", {200, 150}, {200, 10, 600, 110}, CBalloonWnd::BAS_TOP, {272, 120}, 98,
                      QPoint(400, 120)},
        // Centred above a target at the screen's left edge the body would start at -78: it
        // starts at 0 and the arrow start 83 becomes 5, the tip at x = 15, the middle of T.
        PlacementCase{"shifted above", {170, 100}, {0, 300, 30, 330}, CBalloonWnd::BAS_BOTTOM, {-20, 134}, 5,
                      QPoint(15, 290)},
        // The same shift below the target: a body too wide for either side.
        PlacementCase{"shifted below", {900, 50}, {0, 0, 30, 30}, CBalloonWnd::BAS_TOP, {-20, 40}, 5,
                      QPoint(15, 40)},
        // No room anywhere: the body at the screen's corner, the arrow on the right edge.
        PlacementCase{"no room", {200, 150}, {0, 0, 800, 800}, CBalloonWnd::BAS_RIGHT, {-20, -20}, 20,
                      std::nullopt},
        // A centred top of -20.5 is -20, not -21.
        PlacementCase{"top toward zero", {200, 150}, {100, 10, 160, 115}, CBalloonWnd::BAS_LEFT, {170, -40}, 73,
                      QPoint(170, 62)},
        // A centred left of 291.5 is 291 and an arrow start of 98.5 is 98.
        PlacementCase{"left and arrow toward zero", {201, 151}, {350, 400, 450, 500}, CBalloonWnd::BAS_BOTTOM,
                      {271, 183}, 98, QPoint(400, 390)}),
    [](const ::testing::TestParamInfo<PlacementCase>& info) {
        QString name = QString::fromLatin1(info.param.name);
        name.replace(QLatin1Char(' '), QLatin1Char('_'));
        return name.toStdString();
    });

TEST_F(BalloonScreen, NoRoomKeepsTheArrowWhereTheLastPlacementPutIt)
{
    ProbeBalloon balloon;
    CreateBalloon(balloon, 200, 151);
    balloon.PositionAt(CRectL(100, 10, 160, 110));  // to the right: arrow start (167 - 20) / 2
    ASSERT_EQ(balloon.m_nArrowPosV, 73);

    balloon.PositionAt(CRectL(0, 0, 800, 800));
    EXPECT_EQ(balloon.m_nArrowSide, CBalloonWnd::BAS_RIGHT);
    EXPECT_EQ(balloon.pos(), QPoint(-20, -20));
    EXPECT_EQ(balloon.m_nArrowPosV, 73);
}

// --- outline and painting ---------------------------------------------------------------------

TEST_F(BalloonScreen, OutlineIsRebuiltForTheNewSizeAndTheWindowKeepsOnlyTheNewest)
{
    ProbeBalloon balloon;
    CreateBalloon(balloon, 200, 150);
    balloon.PositionAt(CRectL(350, 400, 450, 500));
    const QRegion first = balloon.m_rgn;

    balloon.SetClientSize(100, 50);
    EXPECT_NE(balloon.m_rgn, first);
    EXPECT_EQ(balloon.m_rgn, balloon.mask());
    EXPECT_TRUE(QRect(0, 0, 156, 106).contains(balloon.mask().boundingRect()));
    EXPECT_EQ(RowExtent(balloon.mask(), 53, 156), std::make_pair(20, 135));
}

TEST_F(BalloonScreen, MarginIsPaleYellowWithABlackBorderAndTheClientAreaHasTheClassColour)
{
    ProbeBalloon balloon;
    CreateBalloon(balloon, 200, 150);
    balloon.PositionAt(CRectL(350, 400, 450, 500));  // arrow on the bottom edge, start 98
    const QImage shot = balloon.grab().toImage();

    EXPECT_EQ(shot.pixelColor(100, 100), GetSysColor(COLOR_INFOBK)) << "client area";
    EXPECT_EQ(shot.pixelColor(24, 103), balloon.m_crBack) << "margin inside the body";
    EXPECT_EQ(shot.pixelColor(20, 103), balloon.m_crBorder) << "body's left edge";
    EXPECT_EQ(shot.pixelColor(128, 20), balloon.m_crBorder) << "body's top edge";
    EXPECT_EQ(shot.pixelColor(128, 192), balloon.m_crBack) << "inside the arrow";
    EXPECT_EQ(shot.pixelColor(128, 197), balloon.m_crBack) << "inside the arrow, toward its tip";
    EXPECT_NE(GetSysColor(COLOR_INFOBK), balloon.m_crBack);
}

// --- creation ---------------------------------------------------------------------------------

TEST(BalloonCreation, OnlyTheFirstBalloonRegistersTheClassAndBothAreCreated)
{
    ui::UnregisterClass(QString::fromLatin1(CBalloonWnd::kClassName));
    ProbeBalloon first;
    ProbeBalloon second;
    ASSERT_TRUE(first.Create(QStringLiteral("A"), CRectL(100, 100, 200, 200), nullptr));
    ASSERT_TRUE(second.Create(QStringLiteral("B"), CRectL(100, 100, 200, 200), nullptr));
    EXPECT_NE(first.m_atomClass, 0);
    EXPECT_EQ(second.m_atomClass, 0);

    ui::WindowClass cls;
    ASSERT_TRUE(ui::GetClassInfoEx(QString::fromLatin1(CBalloonWnd::kClassName), &cls));
    EXPECT_EQ(cls.style, ui::CS_SAVEBITS);
    EXPECT_EQ(cls.cursor, Qt::ArrowCursor);
    EXPECT_EQ(cls.background, GetSysColor(COLOR_INFOBK));
}

TEST(BalloonCreation, IsOwnedByItsHiddenOwnerWhateverParentIsGiven)
{
    QWidget dialog;
    dialog.winId();
    ProbeBalloon balloon;
    ASSERT_TRUE(balloon.Create(QStringLiteral("Balloon"), CRectL(100, 100, 200, 200), &dialog));

    ASSERT_NE(balloon.GetOwnerWindow(), nullptr);
    EXPECT_NE(balloon.GetOwnerWindow(), &dialog);
    EXPECT_FALSE(balloon.GetOwnerWindow()->isVisible());
    ASSERT_NE(balloon.windowHandle(), nullptr);
    EXPECT_EQ(balloon.windowHandle()->transientParent(), balloon.GetOwnerWindow()->windowHandle());
    EXPECT_TRUE(balloon.isWindow());
    EXPECT_TRUE(balloon.windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_TRUE(balloon.windowFlags() & Qt::FramelessWindowHint);
    EXPECT_EQ(balloon.windowFlags() & Qt::WindowType_Mask, Qt::Tool);

    dialog.setEnabled(false);  // as a question's run disables the program's dialog
    EXPECT_TRUE(balloon.isEnabled());
}

TEST(BalloonCreation, DestroyedWindowCanBeCreatedAgain)
{
    ProbeBalloon balloon;
    ASSERT_TRUE(balloon.Create(QStringLiteral("Balloon"), CRectL(100, 100, 200, 200), nullptr));
    EXPECT_FALSE(balloon.Create(QStringLiteral("Balloon"), CRectL(100, 100, 200, 200), nullptr))
        << "one window per balloon";
    balloon.DestroyWindow();
    EXPECT_FALSE(balloon.IsWindowCreated());
    EXPECT_TRUE(balloon.Create(QStringLiteral("Balloon"), CRectL(10, 10, 110, 110), nullptr));
    EXPECT_EQ(balloon.GetWindowRect(), CRectL(10, 10, 110, 110));
}
