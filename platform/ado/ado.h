#pragma once
// Database access: _ConnectionPtr, _RecordsetPtr, their enumerations and error codes.
#include "ado/adoenums.h"
#include "ado/adoerrors.h"
#include "ado/connectioninterface.h"
#include "ado/provider.h"
#include "ado/recordsetinterface.h"
#include "com/comerror.h"
