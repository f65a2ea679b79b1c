#pragma once
// The device's local calendar clock, for what the game counts in days (the daily claim).
// By default it reads the real local time. A test or a script sets it to a moment of its
// choosing; from then on it runs with the world's unscaled clock (the simulated one in a
// headless run), so a set clock passes midnight exactly when the frames say it does.

#include <cstdint>
#include <string>

namespace sl {

class World;

// A local civil time, as the device's calendar shows it.
struct LocalTime {
    int year = 1970;
    int month = 1;  // 1..12
    int day = 1;    // day of the month, 1..31
    int hour = 0, minute = 0, second = 0;

    // Seconds since 1970-01-01 00:00 of this calendar (no time zone: it is already local).
    int64_t ToSeconds() const;
    static LocalTime FromSeconds(int64_t seconds);
    // The same wall time `days` calendar days later (negative: earlier); months and years roll.
    LocalTime AddDays(int days) const;
    LocalTime AddSeconds(int64_t seconds) const;
    // "YYYY-MM-DD hh:mm:ss"
    std::string ToString() const;
    bool operator==(const LocalTime&) const = default;
};

class Clock {
public:
    // Now, on the device's calendar.
    LocalTime Now() const;
    int DayOfMonth() const { return Now().day; }

    // From now on the clock reads `t`, and runs on from it with the world's unscaled time.
    void Set(const LocalTime& t);
    // Moves a set clock (or the real one, which then becomes set) by whole days or seconds.
    void AddDays(int days);
    void AddSeconds(int64_t seconds);
    // Back to the device's real local time.
    void UseDeviceTime() { set_ = false; }
    bool IsSet() const { return set_; }

    // The device's real local time.
    static LocalTime DeviceNow();

private:
    friend Clock& GetClock(World& world);
    double Unscaled() const;
    World* world_ = nullptr;
    bool set_ = false;
    int64_t setSeconds_ = 0;     // the set moment
    double setUnscaled_ = 0.0;   // the world's unscaled time when it was set
};

// The world's clock; it lives as long as the world, across scene loads.
Clock& GetClock(World& world);

}  // namespace sl
