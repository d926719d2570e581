#pragma once

#include <QColor>
#include <QJsonObject>
#include <QString>
#include <QStringList>
#include <QVariant>

// The platform dialogs behind the pickers. Each call is modal, parentless and
// runs a nested event loop until the user answers; a cancel gives an empty
// answer. Tests install their own answers so that no dialog ever opens.
class NativeDialogs
{
public:
    virtual ~NativeDialogs();

    // An empty directory lets the dialog pick its own start folder.
    virtual QString openFile(const QString &caption, const QString &directory, const QString &filter);
    virtual QStringList openFiles(const QString &caption, const QString &filter);
    virtual QString existingDirectory(const QString &caption);
    virtual QString saveFile(const QString &caption, const QString &suggested, const QString &filter);
    // An invalid colour means cancelled.
    virtual QColor color(const QColor &initial);

    static NativeDialogs *instance();
    // Not owned; nullptr puts the platform's dialogs back.
    static void setInstance(NativeDialogs *dialogs);
};

// What a process holds in memory, in bytes.
struct ProcessMemory
{
    quint64 workingSet = 0;
    quint64 privateUsage = 0;
    quint64 privateWorkingSet = 0;
    bool hasPrivateWorkingSet = false;
};

// The native services the bridge offers the interface. The folder arguments are
// the executable's directory; the bridge passes QCoreApplication::applicationDirPath().
namespace BridgeServices {

// A canonical path inside baseDir + "/assets", or empty: absolute paths, "..",
// backslashes and links that lead outside the folder are refused.
QString assetPath(const QString &baseDir, const QString &relative);

// The instance icon catalogue; fills cache once it holds at least one entry,
// so a missing or empty catalogue is read again at the next access.
QVariantList iconCatalog(QVariantList &cache, const QString &baseDir);

// The files the user picks to import into an instance; empty when cancelled.
QStringList chooseImportFiles(const QString &kind, const QString &title);
// The arguments of the core's "minecraft" command that imports them.
QJsonObject importFilesArgs(const QString &id, const QString &kind, const QStringList &paths);

// Saves the first Qt Quick window as a PNG at path; failures only reach the log.
// The path must come from the user (a picker) or from the front end itself: the
// interface must never build it from core replies or other outside data, since
// it is written as given.
void screenshot(const QString &path);

QString pickContentFile(const QString &title);
QString pickDirectory(const QString &title);
QString pickImage(const QString &title);
QString pickJava(const QString &title);
// "#rrggbb" in lower case, or empty when cancelled.
QString pickColor(const QString &initial);
// Only asks for the path; the caller hands it to the core, which writes the chat.
// As with screenshot, the path must be the user's answer, never one made from
// core or outside data.
QString saveChat(const QString &title);

void copyText(const QString &text);

// Processor time (kernel plus user) in microseconds; 0 for a process that is
// not running or cannot be read.
qint64 processCpuMicros(qint64 pid);
ProcessMemory processMemory(qint64 pid);

// The system information map; corePid is 0 while the core is not running.
QVariantMap systemInfo(qint64 corePid);

} // namespace BridgeServices
