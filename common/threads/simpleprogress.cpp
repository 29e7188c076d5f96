/*
 * Advances the task progress by reading the current value and storing the sum.
 */
#include "tqutil/simpleprogress.h"

namespace vnutil {

SimpleProgress::~SimpleProgress() = default;

void SimpleProgress::increaseTaskProgress(double increment) { setTaskProgress(getTaskProgress() + increment); }

}  // namespace vnutil
