#pragma once

#include <benchmark/benchmark.h>

#include <algorithm>
#include <string>
#include <vector>

namespace zqbench {

// Our side and its floor timed in turns, one pair per benchmark iteration, and reported as
// medians: a busy stretch of a shared machine slows both sides of the pairs it falls on,
// and a few long pauses decide nothing. The ratio is the median of the pairs' own ratios.
class PairedTimes {
public:
    void add(double ours, double floor) {
        m_ours.push_back(ours);
        m_floor.push_back(floor);
        if (floor > 0.0) m_ratios.push_back(ours / floor);
    }

    // Counters `<ours>` and `<floor>` in microseconds, and `<ratio>`.
    void report(benchmark::State& state, const std::string& ours, const std::string& floor,
                const std::string& ratio) const {
        state.counters[ours] = median(m_ours) * 1e6;
        state.counters[floor] = median(m_floor) * 1e6;
        state.counters[ratio] = median(m_ratios);
    }

private:
    static double median(std::vector<double> values) {
        if (values.empty()) return 0.0;
        const auto middle = values.begin() + static_cast<std::ptrdiff_t>(values.size() / 2);
        std::nth_element(values.begin(), middle, values.end());
        return *middle;
    }

    std::vector<double> m_ours, m_floor, m_ratios;
};

}  // namespace zqbench
