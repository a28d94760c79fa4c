#pragma once
#include <QString>

// The user's private temp directory for this run (mode 0700, made on first use), with a
// trailing separator, like the classic temp-path call. Empty when it cannot be made.
QString GetTempPathA();

// Removes the directory made by GetTempPathA when it is empty; for the end of the run.
void RemoveTempPathIfEmpty();
