#pragma once

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

#include <optional>

// The figures of tools/bench: the lines its probes print, spreads over rounds
// and the table it shows.
namespace BenchResults {

using Fields = QMap<QString, QString>;

// The key=value fields of the last line of `output` that starts with the
// words of `tag`; none when there is no such line or a field of it has no "=".
std::optional<Fields> lastFields(const QByteArray &output, const QString &tag);
// The number a field holds; none when it is missing or not a number.
std::optional<double> number(const Fields &fields, const QString &key);

struct Spread
{
    double min = 0;
    double median = 0;
    double max = 0;
};
// Of an empty list all three are 0.
Spread spread(QList<double> values);
// program[i] / anchor[i] for every round both have (a round that failed on
// either side counts for neither).
QList<double> ratios(const QList<double> &program, const QList<double> &anchor);

// Three significant digits, at most three decimals: 0.247, 28.4, 6513.
QString figure(double value);
QString spreadText(const Spread &spread);
// Columns padded to their widest cell, two spaces apart.
QString table(const QList<QStringList> &rows);

} // namespace BenchResults
