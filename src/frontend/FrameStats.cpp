/*
 * Averages frame timings for display and, once StartPrinting has been called, prints them at
 * intervals and sums up the whole run. Add feeds a short sliding window and, while printing, two
 * more lists: one emptied after each printed line, one kept to the end for the summary. The clock
 * has to be set before Add, which times its lines by it.
 */
#include "frontend/FrameStats.h"

#include <algorithm>
#include <cmath>

namespace sl::frontend {

namespace {

// About four seconds at 60 frames a second.
constexpr size_t kRecentFrames = 240;

// No samples give a default FrameSample, which avoids a division by zero.
template <class Samples>
FrameSample Mean(const Samples& samples) {
    FrameSample m;
    if (samples.empty()) return m;
    double frame = 0, step = 0, scene = 0, ui = 0, finish = 0;
    for (const FrameSample& s : samples) {
        frame += s.frame, step += s.step, scene += s.scene, ui += s.ui, finish += s.finish;
    }
    const double n = static_cast<double>(samples.size());
    m.frame = static_cast<float>(frame / n);
    m.step = static_cast<float>(step / n);
    m.scene = static_cast<float>(scene / n);
    m.ui = static_cast<float>(ui / n);
    m.finish = static_cast<float>(finish / n);
    // Counts are the latest frame's: they say what is on screen now.
    m.drawCalls = samples.back().drawCalls;
    m.shapes = samples.back().shapes;
    m.culled = samples.back().culled;
    m.hidden = samples.back().hidden;
    m.objects = samples.back().objects;
    return m;
}

float Fps(float ms) {
    return ms > 0 ? 1000.0f / ms : 0.0f;
}

}  // namespace

void FrameStats::Add(const FrameSample& s) {
    recent_.push_back(s);
    if (recent_.size() > kRecentFrames) recent_.pop_front();
    if (!out_) return;
    all_.push_back(s);
    pending_.push_back(s);
    // The first interval starts where its first frame did.
    if (lastLine_ < 0) lastLine_ = clock_ - s.frame / 1000.0;
    // The next interval counts from the clock now, not from when this line was due, so a long
    // frame shifts later lines instead of bunching them up.
    if (clock_ - lastLine_ >= interval_) {
        std::fprintf(out_, "frame-stats: %zu frames, %s\n", pending_.size(),
                     Describe(Mean(pending_)).c_str());
        std::fflush(out_);
        pending_.clear();
        lastLine_ = clock_;
    }
}

FrameSample FrameStats::Recent() const {
    return Mean(recent_);
}

void FrameStats::StartPrinting(std::FILE* out, double interval) {
    out_ = out;
    interval_ = interval;
    // Below zero means no interval has begun; the next Add sets it.
    lastLine_ = -1;
}

void FrameStats::PrintSummary() {
    if (!out_) return;
    std::fprintf(out_, "frame-stats summary: %s\n", Summary().c_str());
    std::fflush(out_);
}

// Nearest rank on a sorted copy, so the caller's order is untouched and the result is a value that
// really occurred. Of 10 values, 50 percent gives rank 5, index 4; 95 percent gives 9.5, rounded
// up to rank 10, index 9.
float FrameStats::Percentile(std::vector<float> values, double percent) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    const double rank = std::ceil(percent / 100.0 * static_cast<double>(values.size()));
    const size_t i = static_cast<size_t>(std::clamp(rank, 1.0, static_cast<double>(values.size())));
    return values[i - 1];
}

// Each median is taken over its own column, so the parts may come from different frames and need
// not add up to the median frame.
std::string FrameStats::Summary() const {
    auto column = [this](float FrameSample::*field) {
        std::vector<float> v;
        v.reserve(all_.size());
        for (const FrameSample& s : all_) v.push_back(s.*field);
        return v;
    };
    const std::vector<float> frames = column(&FrameSample::frame);
    const float median = Percentile(frames, 50);
    char buf[256];
    std::snprintf(
        buf, sizeof buf,
        "%zu frames, median %.2f ms (%.1f fps), 95th percentile %.2f ms; medians: "
        "step %.2f ms, scene %.2f ms, ui %.2f ms, finish %.2f ms",
        all_.size(), median, Fps(median), Percentile(frames, 95),
        Percentile(column(&FrameSample::step), 50), Percentile(column(&FrameSample::scene), 50),
        Percentile(column(&FrameSample::ui), 50), Percentile(column(&FrameSample::finish), 50));
    return buf;
}

std::string FrameStats::Describe(const FrameSample& a) {
    char buf[256];
    std::snprintf(buf, sizeof buf,
                  "frame %.2f ms (%.1f fps), step %.2f ms, scene %.2f ms, ui %.2f ms, finish "
                  "%.2f ms, draw calls %d, shapes %d, out of view %d, hidden %d, objects %zu",
                  a.frame, Fps(a.frame), a.step, a.scene, a.ui, a.finish, a.drawCalls, a.shapes,
                  a.culled, a.hidden, a.objects);
    return buf;
}

}  // namespace sl::frontend
