/*
 * Names the numeric options and states used with connections and recordsets, with the values ADO
 * itself defines for them.
 */
#pragma once
// The ADO enumerations the program passes or reads.

enum ObjectStateEnum {
    adStateClosed = 0,
    adStateOpen = 1,
};

enum CursorTypeEnum {
    adOpenUnspecified = -1,
    adOpenForwardOnly = 0,
    adOpenKeyset = 1,
    adOpenDynamic = 2,
    adOpenStatic = 3,
};

// No lock type is 0, unlike the cursor types, where 0 means adOpenForwardOnly.
enum LockTypeEnum {
    adLockUnspecified = -1,
    adLockReadOnly = 1,
    adLockPessimistic = 2,
    adLockOptimistic = 3,
    adLockBatchOptimistic = 4,
};

enum CommandTypeEnum {
    adCmdUnspecified = -1,
    adCmdText = 1,
    adCmdTable = 2,
    adCmdStoredProc = 4,
    adCmdUnknown = 8,
};

enum ConnectOptionEnum {
    adConnectUnspecified = -1,
    adAsyncConnect = 16,
};
