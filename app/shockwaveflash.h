#pragma once
#include "flash/flashplayer.h"

#include <QString>

// The movie control of the main dialog (control 1011): the player registered under the
// control's class id, with the calls the dialog makes on it.
class CShockwaveFlash : public flash::FlashPlayer
{
    Q_OBJECT
public:
    explicit CShockwaveFlash(QWidget* parent = nullptr);

    static const QString& GetClsid();

    // Makes the control in place of a template entry; the class name is ignored. The dialog
    // creates control 1011 from its template, so the program itself never calls this.
    bool Create(const QString& className, const QString& windowName, quint32 style,
                const QRect& rect, QWidget* parent, int id);

    void SetMovie(const QString& path);  // the Movie property: loads the file, which starts by itself
    void Play();
    void Stop();
    void StopPlay();
};

// A temp movie file that cannot be created or written, as the framework's file class reports it.
struct CFileException {
    QString m_strFileName;
    QString m_strMessage;  // the framework's standard text for the error
};

// The control's state from the main dialog's control-initialisation record.
flash::ControlState MainDialogFlashState();

// Registers the control's factory under its class id, as installing the player would.
void RegisterShockwaveFlashControl();
