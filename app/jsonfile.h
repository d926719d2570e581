#pragma once

#include <QJsonDocument>
#include <QJsonObject>
#include <QString>

// The top-level object of a JSON file; empty when the file does not open, is
// not an object, or (with a limit) is maxBytes or larger.
QJsonObject readJsonObject(const QString &path, qint64 maxBytes = -1);

// Writes the object through a temporary file moved over the target.
bool saveJsonObject(const QString &path, const QJsonObject &object, QJsonDocument::JsonFormat format);
