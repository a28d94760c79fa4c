// Internal to the parser: thrown at the first fault and caught by the loader, never beyond it.
#pragma once

#include "loaderror.h"

namespace agentchar {

struct ParseFailure {
    LoadErrorCode code;
    QString message;
    qint64 offset;
};

} // namespace agentchar
