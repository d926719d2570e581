#pragma once

#include <QObject>
#include <QPointer>
#include <QQuickItem>
#include <QQuickTextDocument>
#include <QString>
#include <QtQml/qqmlregistration.h>

// Feeds a read-only text view whose source hands over its whole text each
// time (a console polled, a journal loaded again). A text that continues the
// one shown, or the one shown with its head cut away, is applied as an edit
// of the view's document: the head removed and the new tail appended, so the
// view lays out only the new text and a selection in the kept part stays.
// Anything else replaces the document. `limit` keeps the last characters only,
// cut at a line start.
class TextFeed : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    // The text item (a TextEdit or TextArea) whose document is fed. It is
    // told to draw only what is in its viewport, as it does for a long text
    // set whole, so a frame costs what is in sight.
    Q_PROPERTY(QQuickItem *view READ view WRITE setView NOTIFY viewChanged)
    Q_PROPERTY(QString text READ text WRITE setText NOTIFY textChanged)
    Q_PROPERTY(int limit READ limit WRITE setLimit NOTIFY limitChanged)
    // What the last write did: characters appended and removed, and how many
    // writes so far replaced the document whole.
    Q_PROPERTY(int appended READ appended NOTIFY textChanged)
    Q_PROPERTY(int removed READ removed NOTIFY textChanged)
    Q_PROPERTY(int replacements READ replacements NOTIFY textChanged)

public:
    explicit TextFeed(QObject *parent = nullptr);

    QQuickItem *view() const { return m_view; }
    void setView(QQuickItem *view);
    QString text() const { return m_shown; }
    void setText(const QString &text);
    int limit() const { return m_limit; }
    void setLimit(int limit);
    int appended() const { return m_appended; }
    int removed() const { return m_removed; }
    int replacements() const { return m_replacements; }

    // The text cut to the last `limit` characters at a line start.
    static QString capped(const QString &text, int limit);
    // Where the shown text's suffix from there on begins `next`; -1 when it
    // does not at any place.
    static qsizetype overlap(const QString &shown, const QString &next);

Q_SIGNALS:
    void viewChanged();
    void textChanged();
    void limitChanged();

private:
    void apply();

    QPointer<QQuickItem> m_view;
    QPointer<QQuickTextDocument> m_document;
    QString m_source;
    QString m_shown;
    int m_limit = 0;
    int m_appended = 0;
    int m_removed = 0;
    int m_replacements = 0;
};
