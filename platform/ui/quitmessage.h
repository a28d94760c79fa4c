#pragma once
// The quit message: once posted, every running modal loop ends and every later one ends at
// once, until the process exits with the posted code.
#include <QObject>

namespace ui {

void PostQuitMessage(int exitCode);
bool quitPosted();
int quitCode();
void resetQuit();  // for tests

// Emits posted() when the quit message is posted, for loops that are not ModalLoops.
class QuitNotifier : public QObject {
    Q_OBJECT
public:
    static QuitNotifier* instance();
signals:
    void posted(int exitCode);
};

} // namespace ui
