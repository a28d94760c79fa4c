// The online update launcher: starts the separate updater "Update.exe" and ends the one it
// started before.
#include "vimblodlg.h"

#include "dialogtemplates.h"
#include "process/programfinder.h"
#include "ui/messagebox.h"

#include <QCoreApplication>
#include <QDir>
#include <QRegularExpression>

namespace {

const QString kUpdater = QStringLiteral("Update.exe");

// The access token: KORVELLO_UPDATE_TOKEN (three lower-case letters and three digits), else
// the default. Never logged or shown.
QString updateToken()
{
    static const QRegularExpression form(QStringLiteral("^[a-z]{3}[0-9]{3}$"));
    const QString token = qEnvironmentVariable("KORVELLO_UPDATE_TOKEN");
    return form.match(token).hasMatch() ? token : QStringLiteral("tzq519");
}

// The update server's base address (scheme and host): KORVELLO_UPDATE_SERVER, else the
// maker's address. Never logged or shown.
QString updateServer()
{
    QString server = qEnvironmentVariable("KORVELLO_UPDATE_SERVER").trimmed();
    while (server.endsWith(QLatin1Char('/')))
        server.chop(1);
    return server.isEmpty() ? QString::fromUtf8(MAKER_ADDRESS) : server;
}

} // namespace

QStringList CVimbloDlg::UpdateCommandLine()
{
    return {kUpdater, updateToken() + QStringLiteral("Korvello"), QStringLiteral("2.0"),
            updateServer() + QStringLiteral("/admin/uppic/KorvelloUpdate.ini")};
}

void CVimbloDlg::OnOnlineUpdate()
{
    if (m_hUpdateProcess.isHeld()) {
        m_hUpdateProcess.terminate();  // nothing to end when it has gone by itself
        m_hUpdateProcess.close();
    }

    ShowPage(185);

    // As the classic launcher looked for it: beside the program, then in the working directory.
    // PATH is not searched.
    const QString program = process::findProgram(
        kUpdater, {QCoreApplication::applicationDirPath(), QDir::currentPath()});
    QStringList args = UpdateCommandLine();
    const QString arg0 = args.takeFirst();
    if (program.isEmpty() || !m_hUpdateProcess.start(program, arg0, args))
        ui::AfxMessageBox(QString::fromUtf8("确认升级模块[Update.exe]在工作目录下。"));
}
