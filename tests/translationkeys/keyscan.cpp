#include "keyscan.h"

#include <QSet>

using namespace Qt::StringLiterals;

namespace {

enum class Kind { Ident, String, Punct, Other };

struct Token
{
    Kind kind;
    QString text;
    int line;
};

bool identStart(QChar c)
{
    return c.isLetter() || c == u'_' || c == u'$';
}

bool identPart(QChar c)
{
    return identStart(c) || c.isDigit();
}

// A slash after one of these starts a regular expression, not a division.
bool regexMayFollow(const QList<Token> &tokens)
{
    static const QSet<QString> keywords{u"return"_s, u"typeof"_s, u"case"_s, u"in"_s,    u"of"_s,
                                        u"new"_s,    u"delete"_s, u"void"_s, u"throw"_s, u"else"_s};
    if (tokens.isEmpty())
        return true;
    const Token &last = tokens.last();
    switch (last.kind) {
    case Kind::Ident:
        return keywords.contains(last.text);
    case Kind::Punct:
        return last.text != u")"_s && last.text != u"]"_s;
    default:
        return false;
    }
}

// Comments dropped, strings with their value, templates and regular
// expressions as opaque tokens, so that nothing inside them reads as a call.
QList<Token> tokenize(const QString &s)
{
    QList<Token> tokens;
    const qsizetype n = s.size();
    qsizetype i = 0;
    int line = 1;
    const auto at = [&](qsizetype k) { return k < n ? s.at(k) : QChar(); };
    while (i < n) {
        const QChar c = s.at(i);
        if (c == u'\n') {
            ++line;
            ++i;
        } else if (c.isSpace()) {
            ++i;
        } else if (c == u'/' && at(i + 1) == u'/') {
            while (i < n && s.at(i) != u'\n')
                ++i;
        } else if (c == u'/' && at(i + 1) == u'*') {
            i += 2;
            while (i < n && !(s.at(i) == u'*' && at(i + 1) == u'/')) {
                if (s.at(i) == u'\n')
                    ++line;
                ++i;
            }
            i += 2;
        } else if (c == u'"' || c == u'\'') {
            const int start = line;
            QString value;
            ++i;
            while (i < n && s.at(i) != c && s.at(i) != u'\n') {
                if (s.at(i) == u'\\' && i + 1 < n) {
                    value += s.at(i + 1);
                    i += 2;
                    continue;
                }
                value += s.at(i++);
            }
            ++i;
            tokens.append({Kind::String, value, start});
        } else if (c == u'`') {
            const int start = line;
            int braces = 0;
            ++i;
            while (i < n && !(s.at(i) == u'`' && braces == 0)) {
                if (s.at(i) == u'\\') {
                    i += 2;
                    continue;
                }
                if (s.at(i) == u'\n')
                    ++line;
                else if (s.at(i) == u'$' && at(i + 1) == u'{')
                    ++braces, ++i;
                else if (s.at(i) == u'}' && braces > 0)
                    --braces;
                ++i;
            }
            ++i;
            tokens.append({Kind::Other, u"`"_s, start});
        } else if (c == u'/' && regexMayFollow(tokens)) {
            bool inClass = false;
            ++i;
            while (i < n && s.at(i) != u'\n' && (inClass || s.at(i) != u'/')) {
                if (s.at(i) == u'\\')
                    ++i;
                else if (s.at(i) == u'[')
                    inClass = true;
                else if (s.at(i) == u']')
                    inClass = false;
                ++i;
            }
            ++i;
            while (i < n && s.at(i).isLetter())
                ++i;
            tokens.append({Kind::Other, u"/"_s, line});
        } else if (identStart(c)) {
            const qsizetype from = i;
            while (i < n && identPart(s.at(i)))
                ++i;
            tokens.append({Kind::Ident, s.mid(from, i - from), line});
        } else if (c.isDigit()) {
            while (i < n && (identPart(s.at(i)) || s.at(i) == u'.'))
                ++i;
            tokens.append({Kind::Other, u"0"_s, line});
        } else {
            const QString two = s.mid(i, 2);
            if (two == u"||"_s || two == u"??"_s || two == u"?."_s || two == u"&&"_s) {
                tokens.append({Kind::Punct, two, line});
                i += 2;
            } else {
                tokens.append({Kind::Punct, QString(c), line});
                ++i;
            }
        }
    }
    return tokens;
}

bool isPunct(const QList<Token> &tokens, qsizetype i, const QString &text)
{
    return i >= 0 && i < tokens.size() && tokens.at(i).kind == Kind::Punct && tokens.at(i).text == text;
}

// The literal branches of a call's first argument: the operands between `?`,
// `:`, `||` and `??` at its own level that are one text each.
void argumentKeys(const QList<Token> &tokens, qsizetype open, QList<FoundKey> &found)
{
    QList<Token> operand;
    int depth = 0;
    const auto flush = [&]() {
        if (operand.size() == 1 && operand.first().kind == Kind::String && !operand.first().text.isEmpty())
            found.append({operand.first().text, operand.first().line});
        operand.clear();
    };
    for (qsizetype i = open + 1; i < tokens.size(); ++i) {
        const Token &token = tokens.at(i);
        if (token.kind == Kind::Punct) {
            const QString &p = token.text;
            if (p == u"("_s || p == u"["_s || p == u"{"_s) {
                ++depth;
            } else if (p == u")"_s || p == u"]"_s || p == u"}"_s) {
                if (depth == 0)
                    break;
                --depth;
            } else if (depth == 0 && p == u","_s) {
                break;
            } else if (depth == 0 && (p == u"?"_s || p == u":"_s || p == u"||"_s || p == u"??"_s)) {
                flush();
                continue;
            }
        }
        operand.append(token);
    }
    flush();
}

} // namespace

QList<FoundKey> scanKeys(const QString &source)
{
    const QList<Token> tokens = tokenize(source);
    QList<FoundKey> found;
    for (qsizetype i = 0; i < tokens.size(); ++i) {
        const Token &token = tokens.at(i);
        if (token.kind != Kind::Ident)
            continue;
        const bool member = isPunct(tokens, i - 1, u"."_s) || isPunct(tokens, i - 1, u"?."_s);
        const QString owner = member && i >= 2 && tokens.at(i - 2).kind == Kind::Ident ? tokens.at(i - 2).text : QString();
        const bool asks = token.text == u"t"_s || token.text == u"plural"_s || (token.text == u"text"_s && owner == u"i18n"_s);
        if (asks && isPunct(tokens, i + 1, u"("_s)
            && !(i >= 1 && tokens.at(i - 1).kind == Kind::Ident && tokens.at(i - 1).text == u"function"_s)) {
            argumentKeys(tokens, i + 1, found);
            continue;
        }
        // `nameKey: "…"`, a whole literal value, not a branch of `a ? nameKey : b`.
        if (!member && token.text.size() > 3 && token.text.endsWith(u"Key"_s) && isPunct(tokens, i + 1, u":"_s)
            && !isPunct(tokens, i - 1, u"?"_s) && i + 2 < tokens.size() && tokens.at(i + 2).kind == Kind::String
            && !tokens.at(i + 2).text.isEmpty()) {
            static const QSet<QString> continued{u"+"_s, u"?"_s, u"."_s, u"["_s, u"("_s, u"||"_s, u"??"_s, u"&&"_s};
            const bool whole = i + 3 >= tokens.size() || tokens.at(i + 3).kind != Kind::Punct
                || !continued.contains(tokens.at(i + 3).text);
            if (whole)
                found.append({tokens.at(i + 2).text, tokens.at(i + 2).line});
        }
    }
    return found;
}
