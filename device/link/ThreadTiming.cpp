#include "link/ThreadTiming.h"

#ifdef __linux__
#include <sys/prctl.h>
#endif

void useExactTimers()
{
#ifdef __linux__
    prctl(PR_SET_TIMERSLACK, 1UL, 0UL, 0UL, 0UL);    // 1 ns; 0 would restore the default
#endif
}
