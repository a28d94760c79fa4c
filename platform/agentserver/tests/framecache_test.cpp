// FrameCache: frames drawn ahead on the thread pool arrive and are kept as frame() would keep
// them; a frame wanted before its turn is drawn at once; a cache may go while it is drawing.
#include "agentserver/framecache.h"

#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace {

using agentchar::MouthShape;
using agentserver::FrameCache;

class FrameCacheTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        merlin = agentchar::loadCharacter(QStringLiteral(":/characters/Merlin.acs"));
        ASSERT_TRUE(merlin);
    }

    int frameCount(const QString& animation) const { return int(merlin->animation(animation)->frames.size()); }

    std::shared_ptr<const agentchar::Character> merlin;
};

TEST_F(FrameCacheTest, FramesDrawnAheadArriveAsFrameWouldHandThemOut)
{
    FrameCache cache(merlin);
    // GestureLeft holds one pose for two frames.
    cache.drawAhead("gestureleft", MouthShape::Closed, 1.0, FrameCache::When::Later);
    EXPECT_GT(cache.framesAhead(), 0);
    ASSERT_TRUE(QTest::qWaitFor([&] { return cache.framesAhead() == 0; }, 20000));

    const int frames = frameCount("GestureLeft");
    int unchanged = 0;
    QImage before;
    for (int f = 0; f < frames; ++f) {
        ASSERT_TRUE(cache.contains("GestureLeft", f, MouthShape::Closed, 1.0)) << "frame " << f << " was not drawn ahead";
        const QImage image = cache.frame("GestureLeft", f, MouthShape::Closed, 1.0);
        ASSERT_EQ(image, merlin->renderFrame("GestureLeft", f)) << "frame " << f;
        if (image == before) {
            EXPECT_EQ(image.cacheKey(), before.cacheKey()) << "frame " << f << " is the one before, as another image";
            ++unchanged;
        }
        before = image;
    }
    EXPECT_GE(unchanged, 1);
}

TEST_F(FrameCacheTest, AFrameWantedBeforeItsTurnIsDrawnAtOnceAndKept)
{
    FrameCache cache(merlin);
    cache.drawAhead("Greet", MouthShape::Closed, 1.0, FrameCache::When::Later);
    const int last = frameCount("Greet") - 1;
    const QImage now = cache.frame("Greet", last, MouthShape::Closed, 1.0);
    ASSERT_EQ(now, merlin->renderFrame("Greet", last));
    ASSERT_TRUE(QTest::qWaitFor([&] { return cache.framesAhead() == 0; }, 20000));
    EXPECT_EQ(cache.frame("Greet", last, MouthShape::Closed, 1.0).cacheKey(), now.cacheKey());
    // Another pixel ratio is another frame.
    EXPECT_FALSE(cache.contains("Greet", last, MouthShape::Closed, 2.0));
}

TEST_F(FrameCacheTest, ACacheGoneWhileDrawingTakesNothingMore)
{
    for (int round = 0; round < 3; ++round) {
        auto cache = std::make_unique<FrameCache>(merlin);
        for (const QString& animation : merlin->animationNames())
            cache->drawAhead(animation, MouthShape::Closed, 1.0, FrameCache::When::Later);
        QTest::qWait(5 * round);
        cache.reset();
        QTest::qWait(20); // frames already on their way to the gone cache are dropped
    }
    SUCCEED();
}

} // namespace
