#pragma once
#include <QColor>
#include <QString>
#include <QWidget>

// The movie control of the main dialog (control 1011). Until the movie player lands it is an
// empty movie area: the control's background colour and no movie.
class CShockwaveFlash : public QWidget
{
public:
    explicit CShockwaveFlash(QWidget* parent = nullptr);

    // The control's initial state, as the dialog's control-initialisation record gives it.
    QString m_strWindowMode = QStringLiteral("Window");
    QString m_strQuality = QStringLiteral("High");
    QString m_strScale = QStringLiteral("ExactFit");
    QColor m_background = QColor(0x00, 0xFF, 0x00);
    QString m_strMovie;

protected:
    void paintEvent(QPaintEvent* event) override;
};

// Registers the control's factory under its class id, as installing the player would.
void RegisterShockwaveFlashControl();
