// A chart's key axis as a map from key to pixel, for many keys at a time.
#pragma once
#include <cmath>

#include <qcustomplot.h>

// Places a key as QCPAxis::coordToPixel does, to the bit: on a linear,
// horizontal, unreversed axis with the same arithmetic in the same order,
// without a call and its checks per key (a long run walks millions); on any
// other axis through the axis itself.
class Key_pixels {
public:
    explicit Key_pixels(const QCPAxis& axis)
        : axis(axis),
          lower(axis.range().lower),
          size(axis.range().size()),
          width(axis.axisRect()->width()),
          left(axis.axisRect()->left()),
          linear(axis.scaleType() == QCPAxis::stLinear && axis.orientation() == Qt::Horizontal && !axis.rangeReversed())
    {
    }

    double operator()(double key) const { return linear ? (key - lower) / size * width + left : axis.coordToPixel(key); }

    // A key below which every key is placed left of pixel: the least key
    // placed at pixel or right of it. Many keys of a long run fall in one
    // pixel column; a key below the column's end is in the column without
    // working out its pixel. -HUGE_VAL (no key below it) on another axis, or
    // where the least key is not found within a few steps of the estimate.
    double First_key_at(double pixel) const
    {
        if (!linear || !(size > 0) || width <= 0) return -HUGE_VAL;
        double key = lower + (pixel - left) / width * size;
        if (!std::isfinite(key)) return -HUGE_VAL;
        // Each of the map's steps rounds, so the estimate may be a few keys
        // off; the map never decreases, so the least key is found by stepping.
        for (int step = 0; step < 64; ++step) {
            if ((*this)(key) >= pixel) {
                const double before = std::nextafter(key, -HUGE_VAL);
                if ((*this)(before) < pixel) return key;
                key = before;
            } else {
                key = std::nextafter(key, HUGE_VAL);
            }
        }
        return -HUGE_VAL;
    }

private:
    const QCPAxis& axis;
    double lower, size;
    int width, left;
    bool linear;
};

// The part of the key axis a chart's pixel columns were worked out for: its
// range and the columns it spans. A series keeps the last one and starts its
// columns anew when the axis no longer matches it.
struct Key_view {
    double lower = 0, upper = 0;
    int left = 0, width = 0;

    static Key_view Of(const QCPAxis& axis)
    {
        const QRect area = axis.axisRect()->rect();
        return {axis.range().lower, axis.range().upper, area.left(), area.width()};
    }
    bool operator==(const Key_view& other) const
    {
        return lower == other.lower && upper == other.upper && left == other.left && width == other.width;
    }
};
