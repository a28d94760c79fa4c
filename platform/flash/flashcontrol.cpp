/*
 * Makes movie controls for dialog templates: the registered factory runs createFlashControl, which
 * checks the player's files, builds the widget and loads its starting state.
 */
#include "flash/flashcontrol.h"

#include "flash/flashplayer.h"
#include "flash/playerfiles.h"
#include "ui/controlfactory.h"

#include <QLoggingCategory>

namespace flash {

FlashPlayer* createFlashControl(const ControlState& initial, QWidget* parent, const PlayerMaker& maker)
{
    // Checked first, so that without the files no widget is built at all.
    if (!PlayerFiles::available()) {
        qWarning("Movie control: the player's files are missing in %s", qPrintable(PlayerFiles::directory()));
        return nullptr;
    }
    FlashPlayer* player = maker ? maker(parent) : new FlashPlayer(parent);
    // A maker may return null, which is passed on as failure.
    if (player)
        player->loadState(initial);
    return player;
}

void registerFlashControl(const ControlState& initial, PlayerMaker maker)
{
    // The lambda holds its own copies of initial and maker, since it runs after this call has
    // returned.
    ui::registerControlFactory(QString::fromLatin1(kFlashClsid),
                               [initial, maker](const ui::ControlTemplate&, QWidget* parent) -> QWidget* {
                                   return createFlashControl(initial, parent, maker);
                               });
}

void unregisterFlashControl() { ui::unregisterControlFactory(QString::fromLatin1(kFlashClsid)); }

} // namespace flash
