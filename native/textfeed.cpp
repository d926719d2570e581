#include "textfeed.h"

#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

namespace {

// How much of the new text locates the kept part, and how many places that
// look alike are tried before the document is replaced instead.
constexpr qsizetype probeLength = 64;
constexpr int candidateLimit = 8;
// Lines go into paragraphs of about this many characters, joined by line
// separators: an edit at either end then moves a thousand paragraphs, not
// every line, and a paragraph laid out again is short.
constexpr qsizetype paragraphLength = 4096;

// The text as the document holds it; `run` is the length of the paragraph it
// continues, and is left at the length of the last one.
QString paragraphs(const QString &text, qsizetype &run)
{
    QString out = text;
    QChar *at = out.data();
    for (qsizetype i = 0; i < out.size(); ++i) {
        if (at[i] != QLatin1Char('\n')) {
            ++run;
        } else if (run >= paragraphLength) {
            run = 0;
        } else {
            at[i] = QChar::LineSeparator;
            ++run;
        }
    }
    return out;
}

} // namespace

TextFeed::TextFeed(QObject *parent)
    : QObject(parent)
{
}

void TextFeed::setView(QQuickItem *view)
{
    if (m_view == view)
        return;
    m_view = view;
    m_document = view ? view->property("textDocument").value<QQuickTextDocument *>() : nullptr;
    if (view)
        view->setFlag(QQuickItem::ItemObservesViewport, true);
    m_shown.clear();
    Q_EMIT viewChanged();
    apply();
}

void TextFeed::setText(const QString &text)
{
    m_source = text;
    apply();
}

void TextFeed::setLimit(int limit)
{
    limit = qMax(0, limit);
    if (m_limit == limit)
        return;
    m_limit = limit;
    Q_EMIT limitChanged();
    apply();
}

QString TextFeed::capped(const QString &text, int limit)
{
    if (limit <= 0 || text.size() <= limit)
        return text;
    qsizetype from = text.size() - limit;
    // Start at a whole line when one begins within the kept part.
    const qsizetype line = text.indexOf(QLatin1Char('\n'), from - 1);
    if (line >= 0 && line + 1 < text.size())
        from = line + 1;
    return text.mid(from);
}

qsizetype TextFeed::overlap(const QString &shown, const QString &next)
{
    if (shown.isEmpty())
        return -1;
    if (QStringView(next).startsWith(QStringView(shown)))
        return 0;
    const QStringView probe = QStringView(next).left(probeLength);
    if (probe.isEmpty())
        return -1;
    qsizetype at = QStringView(shown).indexOf(probe, 1);
    for (int tried = 0; at > 0 && tried < candidateLimit; ++tried) {
        if (QStringView(next).startsWith(QStringView(shown).mid(at)))
            return at;
        at = QStringView(shown).indexOf(probe, at + 1);
    }
    return -1;
}

void TextFeed::apply()
{
    const QString next = capped(m_source, m_limit);
    QTextDocument *document = m_document ? m_document->textDocument() : nullptr;
    if (!document) {
        m_shown = next;
        return;
    }
    if (next == m_shown && document->characterCount() == m_shown.size() + 1)
        return;
    document->setUndoRedoEnabled(false);
    const qsizetype kept = document->characterCount() == m_shown.size() + 1 ? overlap(m_shown, next) : -1;
    if (kept < 0) {
        qsizetype run = 0;
        document->setPlainText(paragraphs(next, run));
        m_appended = int(next.size());
        m_removed = int(m_shown.size());
        m_replacements += 1;
    } else {
        // Two edits, not one block: a block spanning both ends would be laid
        // out again from the first line to the last.
        QTextCursor cursor(document);
        if (kept > 0) {
            cursor.setPosition(0);
            cursor.setPosition(int(kept), QTextCursor::KeepAnchor);
            cursor.removeSelectedText();
        }
        const QString tail = next.mid(m_shown.size() - kept);
        if (!tail.isEmpty()) {
            qsizetype run = document->lastBlock().length() - 1;
            cursor.movePosition(QTextCursor::End);
            cursor.insertText(paragraphs(tail, run));
        }
        m_appended = int(tail.size());
        m_removed = int(kept);
    }
    m_shown = next;
    Q_EMIT textChanged();
}
