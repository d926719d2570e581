#pragma once

#include <QObject>

// Translations: the message catalogues and the current language.
class Locale : public QObject
{
    Q_OBJECT
public:
    explicit Locale(QObject *parent = nullptr);
};
