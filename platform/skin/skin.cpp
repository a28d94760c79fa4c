/*
 * Keeps one skin for the whole process, a style sheet read from the resources, and puts it on the
 * application or on single controls. The working order is skinInit, skinLoadFromResource, then the
 * dialog or control skin; a call that comes too early returns 0 or does nothing. Widgets are
 * matched to rules through the skinObject property, and all functions share the state behind
 * state().
 */
#include "skin/skin.h"

#include <QApplication>
#include <QFile>
#include <QPointer>
#include <QStyle>
#include <QWidget>

#include "skin/dialogskinner.h"

namespace skin {

const char* const kSkinObjectProperty = "skinObject";

namespace {

struct SkinState {
    bool initialised = false;
    QString appName;
    QString styleSheet;     // the loaded skin, empty when none
    QString dialogObject;   // set by skinSetDialogSkin
    bool appliedToApplication = false;
    QPointer<DialogSkinner> skinner;
};

SkinState& state()
{
    static SkinState s;
    return s;
}

// Qt does not match property selectors again when a dynamic property changes, so the style has to
// be taken off and put back.
void repolish(QWidget* widget)
{
    widget->style()->unpolish(widget);
    widget->style()->polish(widget);
    widget->update();
}

// The style sheet parser reports a sheet it cannot read only as a warning; catch it on a probe.
bool s_parseFailed = false;
QtMessageHandler s_previousHandler = nullptr;

// Swallows only the parser's complaint; other messages go on to the handler that was installed
// before.
void probeHandler(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (message.contains(QLatin1String("Could not parse"))) {
        s_parseFailed = true;
        return;
    }
    if (s_previousHandler)
        s_previousHandler(type, context, message);
}

bool styleSheetParses(const QString& sheet)
{
    if (!qApp)
        return false;
    s_parseFailed = false;
    s_previousHandler = qInstallMessageHandler(probeHandler);
    {
        // The probe is never shown, so ensurePolished makes Qt resolve the sheet while the handler
        // is still in place.
        QWidget probe;
        probe.setStyleSheet(sheet);
        probe.ensurePolished();
    }
    qInstallMessageHandler(s_previousHandler);
    s_previousHandler = nullptr;
    return !s_parseFailed;
}

void applyToApplication()
{
    SkinState& s = state();
    if (!qApp || s.styleSheet.isEmpty())
        return;
    // The sheet is set here once; a later load replaces it on the application itself.
    if (!s.appliedToApplication) {
        qApp->setStyleSheet(s.styleSheet);
        s.appliedToApplication = true;
    }
}

} // namespace

int skinInit(const QString& appName)
{
    state().initialised = true;
    state().appName = appName;
    return 1;
}

int skinLoadFromResource(const QString& name, const QString& type)
{
    SkinState& s = state();
    if (!s.initialised || name.isEmpty() || type.isEmpty())
        return 0;
    QFile file(QStringLiteral(":/%1/%2").arg(type, name));
    if (!file.open(QIODevice::ReadOnly))
        return 0;
    const QString sheet = QString::fromUtf8(file.readAll());
    // The state changes only after these checks, so a failed load leaves an earlier skin in force.
    if (sheet.trimmed().isEmpty() || !styleSheetParses(sheet))
        return 0;
    s.styleSheet = sheet;
    if (s.appliedToApplication && qApp)
        qApp->setStyleSheet(sheet);
    return 1;
}

int skinSetDialogSkin(const QString& object)
{
    SkinState& s = state();
    if (!s.initialised || s.styleSheet.isEmpty() || object.isEmpty() || !qApp)
        return 0;
    // The object and the sheet must be in place before the skinner runs, because it calls
    // skinWindow for open dialogs and that returns early without them.
    s.dialogObject = object;
    applyToApplication();
    if (!s.skinner)
        s.skinner = new DialogSkinner(qApp);
    s.skinner->setDialogObject(object);
    return 1;
}

int skinSetControlSkin(QWidget* control, const QString& object, const QString& dialogObject)
{
    Q_UNUSED(dialogObject);
    SkinState& s = state();
    if (!control || object.isEmpty() || !s.initialised || s.styleSheet.isEmpty())
        return 0;
    control->setProperty(kSkinObjectProperty, object);
    // Without the dialog skin the control carries the sheet itself.
    if (!s.appliedToApplication)
        control->setStyleSheet(s.styleSheet);
    repolish(control);
    return 1;
}

void skinPrepareDialog() {}

void skinWindow(QWidget* window)
{
    SkinState& s = state();
    if (!window || s.dialogObject.isEmpty() || !s.appliedToApplication)
        return;
    window->setProperty(kSkinObjectProperty, s.dialogObject);
    repolish(window);
}

void skinExit()
{
    SkinState& s = state();
    // Clearing a QPointer does not delete its object, so the skinner goes before the state is
    // reset. If the application has already deleted it, the pointer is null.
    delete s.skinner.data();
    if (s.appliedToApplication && qApp)
        qApp->setStyleSheet(QString());
    s = SkinState();
}

bool skinInitialised() { return state().initialised; }
bool skinLoaded() { return !state().styleSheet.isEmpty(); }
QString skinStyleSheet() { return state().styleSheet; }
QString skinDialogObject() { return state().dialogObject; }

} // namespace skin
