#include "analysis/replication.h"

#include "base/checked_math.h"

#include <boost/math/distributions/students_t.hpp>

#include <cmath>
#include <exception>

void Replication_stats::Add(double value)
{
    ++n;
    const double delta = value - mean;
    mean += delta / static_cast<double>(n);
    m2 += delta * (value - mean);
}

std::optional<double> Replication_stats::Sd() const
{
    if (n < 2) return std::nullopt;
    const double sd = std::sqrt(m2 / static_cast<double>(n - 1));
    if (!std::isfinite(sd)) return std::nullopt;
    return sd;
}

std::optional<double> T_quantile(double confidence, long long degrees)
{
    if (degrees < 1 || !(confidence > 0 && confidence < 1)) return std::nullopt;
    try {
        const boost::math::students_t distribution(static_cast<double>(degrees));
        const double t = boost::math::quantile(boost::math::complement(distribution, (1 - confidence) / 2));
        if (!std::isfinite(t)) return std::nullopt;
        return t;
    } catch (const std::exception&) {  // Boost reports an overflow by throwing
        return std::nullopt;
    }
}

Mean_interval Summarize(const Replication_stats& stats, double confidence)
{
    Mean_interval summary;
    summary.n = stats.Count();
    summary.mean = Checked(stats.Mean());
    summary.sd = stats.Sd();
    if (!summary.sd) return summary;
    const std::optional<double> t = T_quantile(confidence, summary.n - 1);
    if (!t) return summary;
    const double half = *t * *summary.sd / std::sqrt(static_cast<double>(summary.n));
    const double low = summary.mean - half;
    const double high = summary.mean + half;
    if (std::isfinite(low) && std::isfinite(high)) {
        summary.ci_low = low;
        summary.ci_high = high;
        summary.half_width = half;
    }
    return summary;
}

Mean_interval Summarize(const std::vector<double>& values, double confidence)
{
    Replication_stats stats;
    for (const double value : values) stats.Add(value);
    return Summarize(stats, confidence);
}
