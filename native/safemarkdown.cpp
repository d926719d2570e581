#include "safemarkdown.h"

#include <QQuickTextDocument>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QUrl>

#include <utility>
#include <vector>

namespace {

QVariant loadNothing(const QUrl &)
{
    return QVariant();
}

struct Change
{
    int position = 0;
    int length = 0;
    bool image = false;
    QString text;
    QTextCharFormat format;
};

// Collected first and applied from the end, so earlier positions stay valid.
std::vector<Change> fragmentChanges(const QTextDocument &document)
{
    std::vector<Change> changes;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            if (!fragment.isValid())
                continue;
            QTextCharFormat format = fragment.charFormat();
            if (format.isImageFormat()) {
                QTextCharFormat plain = format;
                plain.setObjectType(QTextFormat::NoObject);
                plain.clearProperty(QTextFormat::ImageName);
                plain.clearProperty(QTextFormat::ImageAltText);
                plain.clearProperty(QTextFormat::ImageTitle);
                plain.setAnchor(false);
                plain.clearProperty(QTextFormat::AnchorHref);
                changes.push_back(
                    {fragment.position(), fragment.length(), true, format.property(QTextFormat::ImageAltText).toString(), plain});
            } else if (format.isAnchor() && SafeMarkdown::isSafeLink(format.anchorHref())) {
                // The importer paints links in the application palette's link
                // colour, unreadable on dark themes; an underline marks them instead.
                format.clearForeground();
                format.setFontUnderline(true);
                changes.push_back({fragment.position(), fragment.length(), false, QString(), format});
            } else if (format.isAnchor()) {
                format.setAnchor(false);
                format.clearProperty(QTextFormat::AnchorHref);
                format.clearProperty(QTextFormat::AnchorName);
                format.clearProperty(QTextFormat::TextUnderlineStyle);
                format.clearProperty(QTextFormat::FontUnderline);
                format.clearForeground();
                changes.push_back({fragment.position(), fragment.length(), false, QString(), format});
            }
        }
    }
    return changes;
}

} // namespace

SafeMarkdown::SafeMarkdown(QObject *parent)
    : QObject(parent)
{
}

void SafeMarkdown::setDocument(QQuickTextDocument *document)
{
    if (m_document == document)
        return;
    m_document = document;
    emit documentChanged();
    apply();
}

void SafeMarkdown::setMarkdown(const QString &markdown)
{
    if (m_markdown == markdown)
        return;
    m_markdown = markdown;
    emit markdownChanged();
    apply();
}

void SafeMarkdown::apply()
{
    if (m_document && m_document->textDocument())
        render(m_document->textDocument(), m_markdown);
}

bool SafeMarkdown::isSafeLink(const QString &target)
{
    const QUrl url(target.trimmed(), QUrl::StrictMode);
    return url.isValid() && url.scheme() == QLatin1String("https") && !url.host().isEmpty();
}

void SafeMarkdown::render(QTextDocument *target, const QString &markdown)
{
    if (!target)
        return;
    target->setResourceProvider(loadNothing);

    // Parsed and cleaned in a document of its own that nothing lays out, so the
    // visible one never holds a picture or an unsafe link, not even for a moment.
    QTextDocument scratch;
    scratch.setResourceProvider(loadNothing);
    scratch.setMarkdown(markdown,
                        QTextDocument::MarkdownFeatures(QTextDocument::MarkdownDialectCommonMark | QTextDocument::MarkdownNoHTML));
    std::vector<Change> changes = fragmentChanges(scratch);
    for (auto it = changes.rbegin(); it != changes.rend(); ++it) {
        QTextCursor cursor(&scratch);
        cursor.setPosition(it->position);
        cursor.setPosition(it->position + it->length, QTextCursor::KeepAnchor);
        if (it->image) {
            cursor.removeSelectedText();
            cursor.insertText(it->text, it->format);
        } else {
            cursor.setCharFormat(it->format);
        }
    }

    target->clear();
    QTextCursor(target).insertFragment(QTextDocumentFragment(&scratch));
}
