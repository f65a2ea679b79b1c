/*
 * Turns calendar times into seconds since 1970 and back, and runs a clock on top of that. While
 * unset, the clock reads the device; Set stores a moment together with the world's unscaled time,
 * and Now adds the whole seconds gone by since. AddDays and AddSeconds go through Now and Set, so
 * using either leaves the clock set.
 */
#include "platform/Clock.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <ctime>

#include "platform/World.h"

namespace sl {

namespace {

using Days = std::chrono::sys_days;

// Rounds down where plain division rounds toward zero: -1 / 86400 gives 0 with a remainder of -1,
// and the differing signs take it to -1.
int64_t FloorDiv(int64_t a, int64_t b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0))); }

}  // namespace

int64_t LocalTime::ToSeconds() const {
    // Out-of-range parts (a 31st of April, hour 25, month 13) roll on as a calendar would.
    const auto ym = std::chrono::year{year} / std::chrono::month{1} + std::chrono::months{month - 1};
    // The day is added as an offset from the first of the month, so April 31 is April 1 plus 30
    // days, May 1.
    const Days monthStart{ym / std::chrono::day{1}};
    const int64_t days = monthStart.time_since_epoch().count() + (day - 1);
    return days * 86400 + int64_t{hour} * 3600 + int64_t{minute} * 60 + second;
}

LocalTime LocalTime::FromSeconds(int64_t seconds) {
    const int64_t days = FloorDiv(seconds, 86400);
    // Between 0 and 86399 even before 1970: for -1 the day is -1 and the rest 86399, which reads
    // 1969-12-31 23:59:59.
    const int64_t rest = seconds - days * 86400;
    const std::chrono::year_month_day ymd{Days(std::chrono::days{days})};
    LocalTime t;
    t.year = static_cast<int>(ymd.year());
    t.month = static_cast<int>(static_cast<unsigned>(ymd.month()));
    t.day = static_cast<int>(static_cast<unsigned>(ymd.day()));
    t.hour = static_cast<int>(rest / 3600);
    t.minute = static_cast<int>(rest / 60 % 60);
    t.second = static_cast<int>(rest % 60);
    return t;
}

LocalTime LocalTime::AddDays(int days) const { return FromSeconds(ToSeconds() + int64_t{days} * 86400); }

LocalTime LocalTime::AddSeconds(int64_t seconds) const { return FromSeconds(ToSeconds() + seconds); }

std::string LocalTime::ToString() const {
    char text[48];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d", year, month, day, hour, minute, second);
    return text;
}

LocalTime Clock::DeviceNow() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    LocalTime t;
    t.year = local.tm_year + 1900;
    t.month = local.tm_mon + 1;
    t.day = local.tm_mday;
    t.hour = local.tm_hour;
    t.minute = local.tm_min;
    t.second = local.tm_sec;
    return t;
}

double Clock::Unscaled() const { return world_ ? world_->GetTime().unscaledTime : 0.0; }

LocalTime Clock::Now() const {
    if (!set_) return DeviceNow();
    const auto passed = static_cast<int64_t>(std::floor(Unscaled() - setUnscaled_));
    return LocalTime::FromSeconds(setSeconds_ + passed);
}

void Clock::Set(const LocalTime& t) {
    set_ = true;
    setSeconds_ = t.ToSeconds();
    setUnscaled_ = Unscaled();
}

void Clock::AddDays(int days) { Set(Now().AddDays(days)); }

void Clock::AddSeconds(int64_t seconds) { Set(Now().AddSeconds(seconds)); }

Clock& GetClock(World& world) {
    Clock& c = world.Static<Clock>();
    // Until this is set, Unscaled gives 0 and a set clock would stand still.
    c.world_ = &world;
    return c;
}

}  // namespace sl
