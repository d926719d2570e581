#pragma once

#include <QObject>

// Translations: the message catalogues and the current language.
class Locale : public QObject
{
    Q_OBJECT
public:
    explicit Locale(QObject *parent = nullptr);

    Q_INVOKABLE QString text(const QString &key) const;

Q_SIGNALS:
    void messagesChanged();
};
