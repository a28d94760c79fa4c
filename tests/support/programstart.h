#pragma once
// What every in-process start of the program needs first: its components registered, no quit
// message left over from an earlier start, no display mode remembered, and a display that keeps
// its 1280 x 1024 mode (tests that check the display switch put their own in place).
void PrepareProgramStart();
