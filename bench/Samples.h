// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QElapsedTimer>
#include <algorithm>
#include <cstdio>
#include <vector>

// Repeated timings of one figure, in milliseconds.
class Samples
{
public:
    void add(double ms) { m_values.push_back(ms); }
    bool isEmpty() const { return m_values.empty(); }
    // Sorts a copy, so the values stay in the order they were added. An even count takes the upper
    // middle: 1, 2, 3, 4 gives 3. Without values it gives 0, which callers must tell from a real
    // timing with isEmpty().
    double median() const
    {
        std::vector<double> sorted = m_values;
        std::sort(sorted.begin(), sorted.end());
        return sorted.empty() ? 0 : sorted[sorted.size() / 2];
    }
    double min() const
    {
        return m_values.empty() ? 0 : *std::min_element(m_values.begin(), m_values.end());
    }
    double max() const
    {
        return m_values.empty() ? 0 : *std::max_element(m_values.begin(), m_values.end());
    }

private:
    std::vector<double> m_values;
};

template <typename Work> double timeMs(Work &&work)
{
    QElapsedTimer timer;
    timer.start();
    work();
    return timer.nsecsElapsed() / 1e6;
}

// One figure as the measuring programs print it: name, median, least, most.
inline void report(const char *figure, const Samples &samples)
{
    // The bench splits these lines at tabs and takes those of exactly four fields, so a figure's
    // name must not contain a tab.
    std::printf("%s\t%.4f\t%.4f\t%.4f\n", figure, samples.median(), samples.min(), samples.max());
    std::fflush(stdout);
}
