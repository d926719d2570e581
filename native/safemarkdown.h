#pragma once

#include <QObject>
#include <QPointer>
#include <QQuickTextDocument>
#include <QString>
#include <QtQml/qqmlregistration.h>

class QTextDocument;

// Renders outside Markdown into a text item's document without anything that
// could reach out: raw HTML stays text, a picture becomes its alternative text,
// a link that is not https becomes plain text, and no resource is ever loaded.
class SafeMarkdown : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QQuickTextDocument *document READ document WRITE setDocument NOTIFY documentChanged)
    Q_PROPERTY(QString markdown READ markdown WRITE setMarkdown NOTIFY markdownChanged)

public:
    explicit SafeMarkdown(QObject *parent = nullptr);

    QQuickTextDocument *document() const { return m_document; }
    void setDocument(QQuickTextDocument *document);
    QString markdown() const { return m_markdown; }
    void setMarkdown(const QString &markdown);

    // What a link activation may open.
    Q_INVOKABLE bool opens(const QString &target) const { return isSafeLink(target); }

    static void render(QTextDocument *target, const QString &markdown);
    // Whether a link target may stay a link: an https URL with a host.
    static bool isSafeLink(const QString &target);

signals:
    void documentChanged();
    void markdownChanged();

private:
    void apply();

    QPointer<QQuickTextDocument> m_document;
    QString m_markdown;
};
