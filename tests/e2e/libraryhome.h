#pragma once

#include "x11input.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStringList>

// A home with a library for the end-to-end runs, and where its cards show.
namespace LibraryHome {

using namespace Qt::StringLiterals;

inline QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

inline void writeJson(const QString &path, const QJsonDocument &document)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
        file.write(document.toJson());
}

// A dozen instances made one after another, "pack-01" first, and settings that
// skip the intro and the first-run dialog.
inline QStringList writeLibrary(const QString &home)
{
    QStringList ids;
    for (int i = 1; i <= 12; ++i) {
        const QString id = u"pack-%1"_s.arg(i, 2, 10, QChar(u'0'));
        writeJson(home + u"/instances/"_s + id + u"/instance.json"_s,
                  QJsonDocument(QJsonObject{{"name"_L1, u"Pack %1"_s.arg(i)},
                                            {"createdAt"_L1, 1700000000 + i},
                                            {"gameVersion"_L1, "1.21.1"_L1},
                                            {"loader"_L1, "fabric"_L1}}));
        ids.append(id);
    }
    // The grid alone across the page: no sidebar, no quick-launch block above it.
    const QJsonObject layouts{{"minecraft"_L1, QJsonObject{{"sidebar"_L1, false}, {"quickLaunch"_L1, false}}}};
    writeJson(
        home + u"/settings.json"_s,
        QJsonDocument(QJsonObject{
            {"intro"_L1, false}, {"onboardingComplete"_L1, true}, {"language"_L1, "en"_L1}, {"workspaceLayouts"_L1, layouts}}));
    return ids;
}

inline QStringList savedOrder(const QString &home)
{
    QStringList ids;
    for (const QJsonValue &id : QJsonDocument::fromJson(readAll(home + u"/library-order.json"_s)).array())
        ids.append(id.toString());
    return ids;
}

// Where the first two cards of the grid lie on the screen, by the page's own
// geometry in a 1280 px window: the scroll area at x 88 and y 48 is 1184 wide,
// its column 24 px in and 1136 wide, so four comfortable columns of 270 px
// with 18 between them. The heading and the toolbar (42 and 44 px high, 18
// apart, 28 below the top) put the grid at y 198; the points lie on the covers.
struct CardPoints
{
    int firstX, secondX, y;
};

inline bool cardPoints(quint32 window, CardPoints *points)
{
    int x = 0;
    int y = 0;
    if (!X11Input::origin(window, &x, &y))
        return false;
    const int left = 88 + 24;
    const int width = 270;
    points->firstX = x + left + width / 2;
    points->secondX = x + left + width + 18 + width / 2;
    points->y = y + 198 + 90;
    return true;
}

} // namespace LibraryHome
