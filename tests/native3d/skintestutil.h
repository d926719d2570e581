#pragma once

#include <QBuffer>
#include <QImage>
#include <QQuickWindow>
#include <QString>
#include <QTest>

#include "skinmodel.h"

inline QString pngDataUrl(const QImage &image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return QStringLiteral("data:image/png;base64,") + QString::fromLatin1(bytes.toBase64());
}

inline QImage solidSkin(int height, QColor colour = QColor(0, 0, 255))
{
    QImage skin(64, height, QImage::Format_RGBA8888);
    skin.fill(colour);
    return skin;
}

// Shows a SkinModel exactly the size of its colour buffer over white and grabs a frame.
inline QImage renderSkinModel(const QString &source, bool slim = false)
{
    QQuickWindow window;
    window.setColor(Qt::white);
    window.resize(SkinMesh::ColorBufferWidth, SkinMesh::ColorBufferHeight);
    auto *model = new SkinModel(window.contentItem());
    model->setSize(QSizeF(SkinMesh::ColorBufferWidth, SkinMesh::ColorBufferHeight));
    model->setYaw(0);
    model->setSlim(slim);
    model->setSource(source);
    window.show();
    if (!QTest::qWaitForWindowExposed(&window))
        return {};
    return window.grabWindow().convertToFormat(QImage::Format_RGB32);
}
