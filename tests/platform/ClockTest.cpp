/*
 * Checks calendar arithmetic on plain LocalTime values, then the Clock that GetClock finds for a
 * World. The second test is one sequence: it sets the clock, lets the world run, shifts the date
 * and hands time back to the device, so each check builds on the state left by the one before.
 */
#include "platform/Clock.h"

#include <gtest/gtest.h>

#include "platform/World.h"

namespace sl {
namespace {

TEST(Clock, CalendarArithmeticRollsMonthsYearsAndLeapDays) {
    const struct {
        LocalTime from;
        int days;
        LocalTime to;
    } cases[] = {
        {{2026, 1, 31, 23, 59, 59}, 1, {2026, 2, 1, 23, 59, 59}},
        {{2026, 12, 31, 8, 0, 0}, 1, {2027, 1, 1, 8, 0, 0}},
        {{2028, 2, 28, 12, 0, 0}, 1, {2028, 2, 29, 12, 0, 0}},  // leap year
        {{2027, 2, 28, 12, 0, 0}, 1, {2027, 3, 1, 12, 0, 0}},
        {{2026, 3, 1, 0, 0, 0}, -1, {2026, 2, 28, 0, 0, 0}},
        {{1969, 12, 31, 23, 0, 0}, 1, {1970, 1, 1, 23, 0, 0}},  // before the epoch
        {{2026, 4, 31, 10, 0, 0}, 0, {2026, 5, 1, 10, 0, 0}},   // an impossible date rolls on
    };
    for (const auto& c : cases) EXPECT_EQ(c.from.AddDays(c.days), c.to) << c.from.ToString() << " + " << c.days;
    EXPECT_EQ(LocalTime({2026, 1, 1, 23, 59, 30}).AddSeconds(45).ToString(), "2026-01-02 00:00:15");
}

TEST(Clock, ASetClockRunsOnWithTheWorldsUnscaledTimeAcrossMidnight) {
    World world;
    Clock& clock = GetClock(world);
    EXPECT_FALSE(clock.IsSet());
    clock.Set({2026, 1, 31, 23, 59, 58});
    EXPECT_EQ(clock.DayOfMonth(), 31);
    world.SetTimeScale(0.0f);  // a paused game: the calendar goes on
    // Two seconds from 23:59:58 cross midnight and the month end together, which gives 1 February
    // at exactly 00:00:00.
    world.RunFor(2.0f);
    EXPECT_EQ(clock.Now(), (LocalTime{2026, 2, 1, 0, 0, 0}));
    clock.AddDays(2);
    EXPECT_EQ(clock.Now(), (LocalTime{2026, 2, 3, 0, 0, 0}));
    // The same world's clock is found again, still set.
    EXPECT_EQ(GetClock(world).DayOfMonth(), 3);
    clock.UseDeviceTime();
    EXPECT_FALSE(clock.IsSet());
    // The device's date differs from run to run, so only a lower bound is checked.
    EXPECT_GE(clock.Now().year, 2024);
}

}  // namespace
}  // namespace sl
