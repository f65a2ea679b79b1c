#pragma once
// What a frame cost: the numbers the F3 overlay shows, and with --frame-stats the same numbers as
// plain lines on stdout at a steady interval and a summary when the window closes, so the frame
// time can be measured from outside (scripts/frame-time) without touching the code.
//
// No SDL or GL here: the window passes in times it measured itself.

#include <cstddef>
#include <cstdio>
#include <deque>
#include <string>
#include <vector>

namespace sl::frontend {

// One frame, milliseconds. `frame` is the time from the end of the previous frame to the end of
// this one, so the frames of a run add up to its length; the others are parts of it.
struct FrameSample {
    float frame = 0;   // the whole frame, as the player feels it
    float step = 0;    // World::Step: the game itself
    float scene = 0;   // handing the 3D view to GL (a software GL shades vertices here)
    float ui = 0;      // building and handing over the UI
    float finish = 0;  // waiting for GL to finish the picture, and presenting it
    int drawCalls = 0;
    int shapes = 0;  // instances drawn
    int culled = 0;  // instances left out, outside the view
    int hidden = 0;  // instances left out, behind nearer ones
    size_t objects = 0;
};

class FrameStats {
public:
    void Add(const FrameSample& s);
    // Averages over the last few seconds (the overlay's numbers).
    FrameSample Recent() const;

    // From now on keeps every frame, writes a line to out whenever `interval` seconds have passed
    // since the last one (on Add, by the wall clock given), and a summary on PrintSummary.
    void StartPrinting(std::FILE* out, double interval = 1.0);
    // The wall clock, seconds, for the interval lines; the window calls this before Add.
    void SetClock(double seconds) { clock_ = seconds; }
    void PrintSummary();

    // The nearest-rank percentile (0..100) of the values; 0 for none.
    static float Percentile(std::vector<float> values, double percent);
    // "123 frames, median 20.50 ms (48.8 fps), 95th percentile 23.10 ms, ...": the summary text.
    std::string Summary() const;
    size_t Kept() const { return all_.size(); }

private:
    static std::string Describe(const FrameSample& avg);

    std::deque<FrameSample> recent_;
    std::vector<FrameSample> all_;      // only while printing
    std::vector<FrameSample> pending_;  // since the last interval line
    std::FILE* out_ = nullptr;
    double interval_ = 1.0, clock_ = 0, lastLine_ = -1;
};

}  // namespace sl::frontend
