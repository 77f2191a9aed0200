#pragma once
// One machine-readable line per figure, beside the readable report:
//   figure <name> <platform> <value> goal <goal>
// A figure meets its goal when value <= goal.

#include <cstdio>

inline bool printFigure(const char *name, const char *platform, double value, double goal)
{
    std::printf("figure %s %s %.3f goal %.3f\n", name, platform, value, goal);
    std::fflush(stdout);
    return value <= goal;
}
