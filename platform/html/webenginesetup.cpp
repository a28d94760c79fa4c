#include "webenginesetup.h"

#include <QByteArray>
#include <QtGlobal>

#include <unistd.h>

namespace html {

bool webEngineSandboxMustBeDisabled(uid_t effectiveUid)
{
    return effectiveUid == 0;
}

void DisableWebEngineSandboxIfRoot()
{
    if (webEngineSandboxMustBeDisabled(::geteuid()))
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", QByteArrayLiteral("1"));
}

} // namespace html
