#pragma once

#include <QString>
#include <QStringList>
#include <algorithm>
#include <cmath>
#include <tuple>
#include <utility>
#include <vector>

// The one verdict of every figure: the worst a user meets, not a typical sample. A figure is
// judged on its first sample (in a fresh process: the wait nobody has warmed up for) and on the
// 90th percentile of its samples (over different texts, rows, opens); a goal holds only when both
// meet it. A ratio goal is judged as a ratio, sample by sample against the same statements run
// raw beside it, never as an absolute ceiling.
namespace Verdict {

// The 90th percentile by nearest rank: the sample nine in ten do not pass (the largest of fewer
// than ten); -1 for none.
inline double p90(std::vector<double> v)
{
    if (v.empty())
        return -1;
    std::sort(v.begin(), v.end());
    const auto rank = size_t(std::ceil(0.9 * double(v.size())));
    return v[std::max<size_t>(rank, 1) - 1];
}

// Each sample over its raw twin, in order (as many as both have).
inline std::vector<double> ratios(const std::vector<double> &program,
                                  const std::vector<double> &raw)
{
    std::vector<double> r;
    for (size_t i = 0; i < std::min(program.size(), raw.size()); ++i)
        r.push_back(raw[i] > 0 ? program[i] / raw[i] : 0);
    return r;
}

// Each sample less its raw twin, in order.
inline std::vector<double> over(const std::vector<double> &program, const std::vector<double> &raw)
{
    std::vector<double> r;
    for (size_t i = 0; i < std::min(program.size(), raw.size()); ++i)
        r.push_back(program[i] - raw[i]);
    return r;
}

struct Goal
{
    // Below this many ms; 0 for none.
    double limit = 0;
    // At most this many times the raw statements; 0 for none.
    double ratio = 0;
    // Over the raw statements by no more than one repaint of the window: the samples of that
    // repaint (a click in the window that runs no statement, or the window repainted whole) and
    // the first of each fresh process (the first of them when none). Each verdict holds the
    // figure to the same measure of the repaint: its first sample to the repaint's first, its
    // 90th percentile to the repaint's; a bare repaint held to its own median would fail at
    // its 90th percentile. None: no such goal.
    std::vector<double> repaint = {};
    std::vector<double> firstRepaints = {};
    // Every sample below the limit, not only the first and nine in ten.
    bool every = false;

    [[nodiscard]] bool any() const { return limit > 0 || ratio > 0 || !repaint.empty(); }
};

// A figure's samples in the order taken, the first samples of its fresh processes (the first of
// the run when empty), and the same statements raw, sample by sample.
struct Samples
{
    std::vector<double> all, firsts, raw, firstsRaw;
};

struct Judged
{
    double first = -1, p90 = -1;
    // The same as ratios to raw (or ms over raw), -1 when there is no raw side.
    double firstRatio = -1, p90Ratio = -1, firstOver = -1, p90Over = -1;
    bool met = true;
    // What failed, for the table: "first", "p90", "every".
    QString why;
};

// The samples taken, and their raw twins, less those whose end was never seen (below zero).
inline std::pair<std::vector<double>, std::vector<double>> seen(const std::vector<double> &program,
                                                                const std::vector<double> &raw)
{
    std::pair<std::vector<double>, std::vector<double>> kept;
    for (size_t i = 0; i < program.size(); ++i) {
        if (program[i] < 0)
            continue;
        kept.first.push_back(program[i]);
        if (i < raw.size())
            kept.second.push_back(raw[i]);
    }
    return kept;
}

inline Judged judge(const Samples &taken, const Goal &goal)
{
    Judged j;
    if (taken.all.empty())
        return j;
    QStringList failed;
    // A sample whose end the watch never saw is a wait nobody measured, never a pass. The first
    // samples are among the samples too.
    const auto unseenIn = [](const std::vector<double> &v) {
        return std::count_if(v.begin(), v.end(), [](double x) { return x < 0; });
    };
    const auto unseen = std::max(unseenIn(taken.all), unseenIn(taken.firsts));
    if (unseen > 0 && goal.any())
        failed << QStringLiteral("%1 unseen").arg(unseen);
    Samples s;
    std::tie(s.all, s.raw) = seen(taken.all, taken.raw);
    std::tie(s.firsts, s.firstsRaw) = seen(taken.firsts, taken.firstsRaw);
    if (s.all.empty()) {
        j.met = false;
        j.why = failed.join(QStringLiteral(", "));
        return j;
    }
    const std::vector<double> firsts =
        s.firsts.empty() ? std::vector<double>{s.all.front()} : s.firsts;
    const std::vector<double> firstsRaw =
        s.firstsRaw.empty() && !s.raw.empty() ? std::vector<double>{s.raw.front()} : s.firstsRaw;
    // Several fresh processes: the worst first sample nine in ten of them meet.
    j.first = p90(firsts);
    j.p90 = p90(s.all);
    if (goal.limit > 0) {
        if (j.first >= goal.limit)
            failed << QStringLiteral("first");
        if (j.p90 >= goal.limit)
            failed << QStringLiteral("p90");
        if (goal.every && *std::max_element(s.all.begin(), s.all.end()) >= goal.limit)
            failed << QStringLiteral("every");
    }
    if (!s.raw.empty()) {
        j.firstRatio = p90(ratios(firsts, firstsRaw));
        j.p90Ratio = p90(ratios(s.all, s.raw));
        j.firstOver = p90(over(firsts, firstsRaw));
        j.p90Over = p90(over(s.all, s.raw));
        // Half a millisecond over raw is a repaint's noise, whatever the ratio.
        if (goal.ratio > 0 && j.firstRatio > goal.ratio && j.firstOver >= 0.5)
            failed << QStringLiteral("first ×raw");
        if (goal.ratio > 0 && j.p90Ratio > goal.ratio && j.p90Over >= 0.5)
            failed << QStringLiteral("p90 ×raw");
        if (!goal.repaint.empty()) {
            const std::vector<double> &firstRepaints =
                goal.firstRepaints.empty() ? std::vector<double>{goal.repaint.front()}
                                           : goal.firstRepaints;
            if (j.firstOver > p90(firstRepaints))
                failed << QStringLiteral("first over raw");
            if (j.p90Over > p90(goal.repaint))
                failed << QStringLiteral("p90 over raw");
        }
    }
    j.met = failed.isEmpty();
    j.why = failed.join(QStringLiteral(", "));
    return j;
}

inline QString ms(double v)
{
    return v < 0 ? QStringLiteral("-") : QString::number(v, 'f', 1);
}

inline QString times(double v)
{
    return v < 0 ? QStringLiteral("-") : QString::number(v, 'f', 2) + QStringLiteral("×");
}

// "yes", "NO (p90)", or "-" where there is no goal.
inline QString met(const Judged &j, const Goal &goal)
{
    if (!goal.any())
        return QStringLiteral("-");
    return j.met ? QStringLiteral("yes") : QStringLiteral("NO (%1)").arg(j.why);
}

} // namespace Verdict
