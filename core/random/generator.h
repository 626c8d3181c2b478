// What a model draws its random times from: the 15-bit generator (the one
// the window uses) or an independent Philox stream. A small handle to a
// generator its caller owns; the choice is one predictable branch per draw,
// and each draw is inlined into the model's event steps.
#pragma once
#include "random/philox_generator.h"
#include "random/sequential_generator.h"

class Generator {
public:
    Generator(Sequential_generator& sequential) : sequential(&sequential) {}
    Generator(Philox_generator& philox) : philox(&philox) {}

    double Uniform() { return philox ? philox->Uniform() : sequential->Uniform(); }
    double Exponential(double mean) { return philox ? philox->Exponential(mean) : sequential->Exponential(mean); }
    double Erlang(double mean, int order)
    {
        return philox ? philox->Erlang(mean, order) : sequential->Erlang(mean, order);
    }

private:
    Sequential_generator* sequential = nullptr;
    Philox_generator* philox = nullptr;
};
