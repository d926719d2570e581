#include "svgimage.h"

#include <QImage>
#include <QImageIOHandler>
#include <QImageIOPlugin>
#include <QPainter>
#include <QSvgRenderer>
#include <QVariant>
#include <QtPlugin>

namespace {

class SvgHandler : public QImageIOHandler
{
public:
    bool canRead() const override
    {
        if (!device())
            return false;
        const QByteArray head = device()->peek(256);
        if (!head.contains("<svg"))
            return false;
        setFormat("svg");
        return true;
    }

    bool read(QImage *image) override
    {
        QSvgRenderer renderer(device()->readAll());
        if (!renderer.isValid())
            return false;
        const QSize size = m_scaled.isValid() ? m_scaled : renderer.defaultSize();
        *image = QImage(size, QImage::Format_ARGB32_Premultiplied);
        image->fill(Qt::transparent);
        QPainter painter(image);
        renderer.render(&painter, QRectF(QPointF(0, 0), size));
        return true;
    }

    bool supportsOption(ImageOption option) const override
    {
        return option == ScaledSize || option == Size;
    }

    QVariant option(ImageOption option) const override
    {
        if (option == Size && device()) {
            const qint64 at = device()->pos();
            QSvgRenderer renderer(device()->readAll());
            device()->seek(at);
            return renderer.defaultSize();
        }
        return {};
    }

    void setOption(ImageOption option, const QVariant &value) override
    {
        if (option == ScaledSize)
            m_scaled = value.toSize();
    }

private:
    QSize m_scaled;
};

} // namespace

class SvgPlugin : public QImageIOPlugin
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID QImageIOHandlerFactoryInterface_iid FILE "svgimage.json")
public:
    Capabilities capabilities(QIODevice *device, const QByteArray &format) const override
    {
        if (format == "svg")
            return CanRead;
        if (!format.isEmpty() || !device)
            return {};
        return device->peek(256).contains("<svg") ? CanRead : Capabilities{};
    }

    QImageIOHandler *create(QIODevice *device, const QByteArray &format) const override
    {
        auto *handler = new SvgHandler;
        handler->setDevice(device);
        handler->setFormat(format.isEmpty() ? QByteArray("svg") : format);
        return handler;
    }
};


void ensureSvgImageFormat()
{
    // The plug-in is registered by Q_IMPORT_PLUGIN below; this keeps the object
    // file linked in.
}

Q_IMPORT_PLUGIN(SvgPlugin)

#include "svgimage.moc"
