#pragma once
// The callback by which the library's own windows (tip window, question balloon) report to the
// object that created them: the event code or result, the creator's pointer and its datum (the
// character id). The windows ignore the result.
#include "com/hresult.h"

using EVENTPROC = HRESULT (*)(int nEvent, void* pData, long lData);
