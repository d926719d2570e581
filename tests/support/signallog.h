#pragma once

#include <QAbstractItemModel>
#include <QObject>
#include <QStringList>

// Every structural signal of a model, in a compact form: "remove 2-3",
// "insert 0-0", "move 4>1" (a run moved: "move 4-5>1"), "change 2" (a range:
// "change 2-3"), "reset", "layout".
class SignalLog : public QObject
{
public:
    explicit SignalLog(QAbstractItemModel *model)
    {
        connect(model, &QAbstractItemModel::rowsAboutToBeRemoved, this,
                [this](const QModelIndex &, int first, int last) { log << QStringLiteral("remove %1-%2").arg(first).arg(last); });
        connect(model, &QAbstractItemModel::rowsAboutToBeInserted, this,
                [this](const QModelIndex &, int first, int last) { log << QStringLiteral("insert %1-%2").arg(first).arg(last); });
        connect(model, &QAbstractItemModel::rowsAboutToBeMoved, this,
                [this](const QModelIndex &, int first, int last, const QModelIndex &, int to) {
                    log << (first == last ? QStringLiteral("move %1>%2").arg(first).arg(to)
                                          : QStringLiteral("move %1-%2>%3").arg(first).arg(last).arg(to));
                });
        connect(model, &QAbstractItemModel::dataChanged, this,
                [this](const QModelIndex &from, const QModelIndex &to, const QList<int> &) {
                    log << (from == to ? QStringLiteral("change %1").arg(from.row())
                                       : QStringLiteral("change %1-%2").arg(from.row()).arg(to.row()));
                });
        connect(model, &QAbstractItemModel::modelAboutToBeReset, this, [this] { log << QStringLiteral("reset"); });
        connect(model, &QAbstractItemModel::layoutAboutToBeChanged, this, [this] { log << QStringLiteral("layout"); });
    }

    QStringList log;
};
