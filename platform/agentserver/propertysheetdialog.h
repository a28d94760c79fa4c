#pragma once
// The server's property sheet: spoken output on or off, the word balloon on or off, and the
// speech rate. It is not modal: opening it from a client's call returns at once. Its choices go
// to the server's settings when OK or Apply is pressed.
#include <QDialog>

class QCheckBox;
class QLabel;
class QSlider;

namespace agentserver {

class ServerSettings;

class PropertySheetDialog : public QDialog {
    Q_OBJECT
public:
    explicit PropertySheetDialog(ServerSettings& settings);

    // Shows it with the settings as they are now, above the other windows.
    void present();

    QCheckBox* spokenOutputBox() const { return m_spokenOutput; }
    QCheckBox* wordBalloonBox() const { return m_wordBalloon; }
    QSlider* speechRateSlider() const { return m_rate; }

private:
    void load();
    void applyChoices();
    void showRate(int rate);

    ServerSettings& m_settings;
    QCheckBox* m_spokenOutput;
    QCheckBox* m_wordBalloon;
    QSlider* m_rate;
    QLabel* m_rateLabel;
};

} // namespace agentserver
