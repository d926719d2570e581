// Player skins. This core does not go on the network: a skin comes from the
// home's "skins" folder, as "<player>.png", or "<player>.slim.png" for a skin
// with slim arms; player names match whatever their case. Any other player is
// answered with an error, so the interface shows the default skin.

#include "dispatcher.h"
#include "messages.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSize>
#include <QtEndian>

namespace {

// Skins are a few kilobytes; anything near this is no skin.
constexpr qint64 MaxSkinBytes = 1024 * 1024;

const QString ClassicSuffix = QStringLiteral(".png");
const QString SlimSuffix = QStringLiteral(".slim.png");

// The size a PNG states in its header; empty when the bytes are no PNG.
QSize pngSize(const QByteArray &bytes)
{
    static const QByteArray signature("\x89PNG\r\n\x1a\n", 8);
    if (bytes.size() < 24 || !bytes.startsWith(signature) || bytes.mid(12, 4) != "IHDR")
        return {};
    const auto *header = reinterpret_cast<const uchar *>(bytes.constData());
    return QSize(int(qFromBigEndian<quint32>(header + 16)), int(qFromBigEndian<quint32>(header + 20)));
}

Outcome skin(CoreState &state, const Args &args)
{
    const QString name = args.value(QLatin1String("name")).toString();
    if (name.isEmpty())
        return Outcome::fail(QStringLiteral("No player name to look a skin up for"));

    // The name is only compared with the files there, never made into a path.
    QFileInfo found;
    bool slim = false;
    const QFileInfoList files = QDir(state.skinsPath()).entryInfoList(QDir::Files, QDir::Name | QDir::IgnoreCase);
    for (const QFileInfo &file : files) {
        const QString filename = file.fileName();
        const bool slimFile = filename.endsWith(SlimSuffix, Qt::CaseInsensitive);
        if (!slimFile && !filename.endsWith(ClassicSuffix, Qt::CaseInsensitive))
            continue;
        const QString player = filename.chopped((slimFile ? SlimSuffix : ClassicSuffix).size());
        if (player.compare(name, Qt::CaseInsensitive) == 0) {
            found = file;
            slim = slimFile;
            break;
        }
    }
    if (!found.exists())
        return Outcome::fail(QStringLiteral("The skin of %1 is not available offline").arg(name));

    QFile file(found.filePath());
    if (found.size() > MaxSkinBytes || !file.open(QIODevice::ReadOnly))
        return Outcome::fail(CoreMessage::unreadableFile(found.filePath()));
    const QByteArray bytes = file.read(MaxSkinBytes + 1);
    const QSize size = pngSize(bytes);
    // 64 × 32 is the old layout, without a second layer and without slim arms.
    if (size != QSize(64, 64) && !(size == QSize(64, 32) && !slim)) {
        return Outcome::fail(QStringLiteral("%1 is not a skin: a skin is a PNG picture of 64 × 64 pixels")
                                 .arg(QDir::toNativeSeparators(found.filePath())));
    }
    return Outcome::ok(QJsonObject{
        {QStringLiteral("data"), QString::fromLatin1("data:image/png;base64," + bytes.toBase64())},
        {QStringLiteral("slim"), slim},
    });
}

} // namespace

void addSkinHandlers(Dispatcher &dispatcher)
{
    dispatcher.add(QStringLiteral("skin"), skin);
}
