// The service rate of uniform service, as the single run, the batch and the
// settings page all work it out.
#pragma once
#include "base/checked_math.h"

// mu of service times uniform between t_min = 1 / max_rate and
// t_max = 1 / min_rate: the reciprocal of their mean (t_min + t_max) / 2.
// The mean of the two rates would overstate it (1/3 against 0.375 for times
// 2 and 4), and with it hide an overload. Each step is checked, in the order
// t_min, t_max, the mean, its reciprocal; the first failure throws Calc_error.
inline double Uniform_service_rate(double min_rate, double max_rate)
{
    const double t_min = Divide(1.0, max_rate);
    const double t_max = Divide(1.0, min_rate);
    const double mean_time = Checked((t_min + t_max) * 0.5);
    return Divide(1.0, mean_time);
}
