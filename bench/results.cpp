#include "results.h"

#include <algorithm>
#include <cmath>

std::optional<BenchResults::Fields> BenchResults::lastFields(const QByteArray &output, const QString &tag)
{
    const QStringList head = tag.split(u' ', Qt::SkipEmptyParts);
    const QList<QByteArray> lines = output.split('\n');
    for (auto line = lines.crbegin(); line != lines.crend(); ++line) {
        const QStringList words = QString::fromUtf8(*line).split(u' ', Qt::SkipEmptyParts);
        if (head.isEmpty() || words.mid(0, head.size()) != head)
            continue;
        Fields fields;
        for (qsizetype i = head.size(); i < words.size(); ++i) {
            const qsizetype equals = words.at(i).indexOf(u'=');
            if (equals <= 0)
                return std::nullopt;
            fields.insert(words.at(i).left(equals), words.at(i).mid(equals + 1));
        }
        return fields;
    }
    return std::nullopt;
}

std::optional<double> BenchResults::number(const Fields &fields, const QString &key)
{
    bool ok = false;
    const double value = fields.value(key).toDouble(&ok);
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    return value;
}

BenchResults::Spread BenchResults::spread(QList<double> values)
{
    if (values.isEmpty())
        return {};
    std::sort(values.begin(), values.end());
    const qsizetype middle = values.size() / 2;
    const double median = values.size() % 2 ? values.at(middle) : (values.at(middle - 1) + values.at(middle)) / 2;
    return {values.constFirst(), median, values.constLast()};
}

QList<double> BenchResults::ratios(const QList<double> &program, const QList<double> &anchor)
{
    QList<double> result;
    for (qsizetype i = 0; i < std::min(program.size(), anchor.size()); ++i) {
        if (std::isfinite(program.at(i)) && std::isfinite(anchor.at(i)) && anchor.at(i) > 0)
            result.append(program.at(i) / anchor.at(i));
    }
    return result;
}

QString BenchResults::figure(double value)
{
    if (!std::isfinite(value))
        return QStringLiteral("-");
    const double magnitude = std::abs(value);
    const int decimals = magnitude >= 100 || magnitude == 0 ? 0 : magnitude >= 10 ? 1 : magnitude >= 1 ? 2 : 3;
    return QString::number(value, 'f', decimals);
}

QString BenchResults::spreadText(const Spread &spread)
{
    return figure(spread.min) + u' ' + figure(spread.median) + u' ' + figure(spread.max);
}

QString BenchResults::table(const QList<QStringList> &rows)
{
    QList<qsizetype> widths;
    for (const QStringList &row : rows) {
        for (qsizetype i = 0; i < row.size(); ++i) {
            if (widths.size() <= i)
                widths.append(0);
            widths[i] = std::max(widths.at(i), row.at(i).size());
        }
    }
    QString text;
    for (const QStringList &row : rows) {
        QString line;
        for (qsizetype i = 0; i < row.size(); ++i)
            line += (i ? QStringLiteral("  ") : QString()) + row.at(i).leftJustified(widths.at(i));
        while (line.endsWith(u' '))
            line.chop(1);
        text += line + u'\n';
    }
    return text;
}
