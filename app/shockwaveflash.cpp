#include "shockwaveflash.h"

#include "resource.h"
#include "ui/ui.h"

#include <QPainter>

CShockwaveFlash::CShockwaveFlash(QWidget* parent)
    : QWidget(parent)
{
}

void CShockwaveFlash::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), m_background);
}

void RegisterShockwaveFlashControl()
{
    ui::registerControlFactory(QString::fromLatin1(FLASH_CLASS_NAME),
                               [](const ui::ControlTemplate&, QWidget* parent) -> QWidget* {
                                   return new CShockwaveFlash(parent);
                               });
}
