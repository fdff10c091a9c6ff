/*
 * Checks the base layer: reference counting with the autorelease pool, log capture, a settable
 * clock and 2D transforms. Some tests touch process-wide state, so they bring it to a known point
 * first, by draining the pool, or put it back at the end, with setClock(nullptr). No driver or
 * running scene is needed.
 */
#include <gtest/gtest.h>

#include <thread>

#include "engine/base/Clock.h"
#include "engine/base/Log.h"
#include "engine/base/Ref.h"
#include "engine/base/Types.h"
#include "engine/base/Vector.h"

using namespace engine;

namespace {
struct Probe : Ref {
    bool init() { return true; }
};
}  // namespace

TEST(Ref, AutoreleasedObjectLivesUntilDrainAndVectorKeepsIt) {
    PoolManager::drain();
    std::size_t before = Ref::liveCount();
    Probe* p = createAndInit<Probe>();
    {
        // Two references now: the pool's and the vector's. The drain takes the pool's, so the
        // vector alone keeps the probe until the block ends.
        Vector<Probe*> held{p};
        EXPECT_EQ(p->getReferenceCount(), 2u);
        PoolManager::drain();
        EXPECT_EQ(Ref::liveCount(), before + 1);
    }
    EXPECT_EQ(Ref::liveCount(), before);
}

TEST(Log, KeepsFormattedTextExactlyAndSerialisesThreads) {
    Log::Capture capture;
    logWithTag(LogLevel::Error, "Quoinbury-android", "error: %s!\n", "no such table");
    ASSERT_EQ(capture.entries().size(), 1u);
    EXPECT_EQ(capture.entries()[0].text, "error: no such table!\n");
    EXPECT_EQ(capture.entries()[0].tag, "Quoinbury-android");
    capture.clear();
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([t] {
            for (int i = 0; i < 250; ++i) log("thread %d line %d", t, i);
        });
    // Joining first makes the count exact: 4 threads times 250 lines is 1000.
    for (auto& th : threads) th.join();
    EXPECT_EQ(capture.entries().size(), 1000u);
    EXPECT_EQ(capture.count("thread 3 line 249"), 1u);
}

TEST(Clock, ManualClockDrivesLocalDateUnderProcessZone) {
    ManualClock manual(1767225600);  // 2026-01-01 00:00:00 UTC
    setClock(&manual);
    // 31 days, an hour and half a second after January 1st is February 1st, 01:00:00.5, hence the
    // 500000 microseconds. The expected hour needs UTC as the process zone.
    manual.advance(86400 * 31 + 3600.5);
    LocalTime lt = engine::clock().toLocal(engine::clock().nowSeconds());
    EXPECT_EQ(lt.year, 2026);
    EXPECT_EQ(lt.month, 2);
    EXPECT_EQ(lt.day, 1);
    EXPECT_EQ(lt.hour, 1);
    EXPECT_EQ(engine::clock().nowMicros() % 1000000, 500000);
    LocalTime overflow = lt;
    overflow.day = 29;  // 2026 is not a leap year: normalises to March 1st
    overflow.isDst = -1;
    EXPECT_EQ(engine::clock().toLocal(engine::clock().fromLocal(overflow)).month, 3);
    setClock(nullptr);
}

TEST(AffineTransform, InverseUndoesAndRectBoundsRotate) {
    AffineTransform t{0, 1, -1, 0, 10, 5};  // 90 degrees anticlockwise then move
    Vec2 p = t.apply({2, 3});
    Vec2 back = t.inverse().apply(p);
    EXPECT_NEAR(back.x, 2, 1e-5);
    EXPECT_NEAR(back.y, 3, 1e-5);
    Rect r = t.applyRect({0, 0, 4, 2});
    EXPECT_NEAR(r.size.width, 2, 1e-5);
    EXPECT_NEAR(r.size.height, 4, 1e-5);
}
