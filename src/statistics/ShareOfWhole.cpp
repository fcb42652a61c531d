/*
 * Works out the rounded percentage that a value's count makes of the total.
 */
#include "ShareOfWhole.h"

#include "ui/Percent.h"

namespace statistics {

int ShareOfWhole::percent() const
{
    return ui::percentDone(count, total);
}

} // namespace statistics
