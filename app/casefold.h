#pragma once

#include <QString>

// Full Unicode case folding: like QString::toCaseFolded, but characters such as
// "ß" fold to several characters ("ss"), so that caseless matches compare equal.
QString fullCaseFold(const QString &text);
