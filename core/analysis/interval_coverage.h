// How often a replication interval holds the theory it estimates: the check
// that an experiment's intervals are as sure as they claim to be.
#pragma once
#include "engine/q_base.h"

// Runs batches × trials models of params on the process-wide generator and
// counts the batches whose interval of L at the level confidence holds the
// model's theory value of L (which the model must have).
int Covering_batches(const Q_params& params, int batches, int trials, double confidence = 0.95);
