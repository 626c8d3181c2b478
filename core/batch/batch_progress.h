// What a batch tells the window's progress bar.
#pragma once

class Batch_progress {
public:
    virtual ~Batch_progress() = default;
    virtual void Set_maximum(int count) = 0;  // runs to come; the minimum stays 0
    virtual void Advance() = 0;               // one run done: position + 1
};
