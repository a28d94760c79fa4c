// Which requests a StopAll mask covers, and the queue's order.
#include "agentserver/agentconstants.h"
#include "agentserver/requestqueue.h"

#include <gtest/gtest.h>

using namespace agentserver;

// Each of the 9 masks is tried against all 6 types, so a mask is also checked for what it must
// leave alone. Gesture has no bit of its own here: the play bit covers it.
TEST(StopMask, CoversTheRequestTypesOfItsBits)
{
    struct Case {
        long mask;
        std::vector<RequestType> covered;
    };
    const std::vector<RequestType> all{RequestType::Show, RequestType::Hide,  RequestType::Play,
                                       RequestType::Speak, RequestType::Move, RequestType::Gesture};
    // In the last case a 32-bit long has already lost the high bit, while a 64-bit long still
    // carries it and stopMaskCovers must ignore it.
    const std::vector<Case> cases{
        {STOP_TYPE_PLAY, {RequestType::Play, RequestType::Gesture}},
        {STOP_TYPE_MOVE, {RequestType::Move}},
        {STOP_TYPE_SPEAK, {RequestType::Speak}},
        {STOP_TYPE_VISIBLE, {RequestType::Show, RequestType::Hide}},
        {0x8 | 0x10, {}}, // the preparing requests of other servers: none here
        {0, {}},
        {STOP_TYPE_ALL, all},
        {long(0xFFFFFFFFu), all},
        {long(0x1'0000'0000LL) | STOP_TYPE_MOVE, {RequestType::Move}}, // bits above 32 do not count
    };
    for (const Case& k : cases)
        for (RequestType type : all) {
            const bool expected = std::find(k.covered.begin(), k.covered.end(), type) != k.covered.end();
            EXPECT_EQ(stopMaskCovers(k.mask, type), expected) << "mask " << k.mask << " type " << int(type);
        }
}

// Ids 1 to 5 are Play, Speak, Play, Move, Hide. The mask takes 1, 3 and 5 in queue order and
// leaves 2 and 4.
TEST(RequestQueue, TakesMatchingRequestsAndKeepsTheOthersInOrder)
{
    RequestQueue queue;
    const RequestType types[] = {RequestType::Play, RequestType::Speak, RequestType::Play, RequestType::Move,
                                 RequestType::Hide};
    long id = 1;
    for (RequestType t : types) {
        Request r;
        r.id = id++;
        r.type = t;
        queue.push(r);
    }
    const QList<Request> taken = queue.takeMatching(STOP_TYPE_PLAY | STOP_TYPE_VISIBLE);
    ASSERT_EQ(taken.size(), 3);
    EXPECT_EQ(taken[0].id, 1);
    EXPECT_EQ(taken[1].id, 3);
    EXPECT_EQ(taken[2].id, 5);
    EXPECT_TRUE(queue.remove(4));
    // An id no longer queued gives false.
    EXPECT_FALSE(queue.remove(4));
    // With 4 removed, 2 is the last one left, and the next take finds an empty queue.
    EXPECT_EQ(queue.takeNext()->id, 2);
    EXPECT_FALSE(queue.takeNext().has_value());
}
