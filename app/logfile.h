#pragma once

#include <QString>
#include <QtGlobal>

// Appends every Qt message to the file named by VYN_QT_LOG, one line each.
// Installed only when the variable is set; replaces Qt's default output.
void fileMessageHandler(QtMsgType type, const QMessageLogContext &context, const QString &message);

// The line written for one message, without touching any file.
QByteArray formatLogLine(QtMsgType type, const QString &message);
