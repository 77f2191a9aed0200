#pragma once
// Timer precision of the calling thread.
//
// A thread's timed waits may end late by its timer slack (50 us by default
// on Linux), which lets the kernel gather wake-ups. The link thread pauses
// once per cycle and a transfer is a long run of cycles, so it pays that
// lateness once per frame; it asks for exact timers instead.

// Sets the calling thread's timer slack to the smallest the system allows.
// Nothing happens where the system has no such setting.
void useExactTimers();
