#pragma once

#include "tqutil/tqutil_export.h"

namespace vnutil {

// A progress sink for code that reports progress without knowing about runs.
class TQUTIL_API SimpleProgress {
public:
    SimpleProgress() = default;
    virtual ~SimpleProgress() = 0;

    virtual void setTaskProgress(double progress) = 0;
    virtual double getTaskProgress() = 0;
    void increaseTaskProgress(double increment);
};

}  // namespace vnutil
