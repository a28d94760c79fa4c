#pragma once
#include <QIcon>
#include <QString>

// Program resources addressed by type and integer id (":/ICON/236", ":/STRING/101", ...).
QIcon LoadAppIcon(int id);
QString LoadResString(int id);   // empty when the string does not exist
