#pragma once

#include <QList>
#include <QString>

class QQuickItem;

// What a census counts by objectName: the exact name, or every name that
// begins with it (case-sensitive).
struct CensusName
{
    QString name;
    bool prefix = false;
};

struct VisualCensus
{
    qsizetype visualItems = 0; // every item visited, the start included
    QList<qsizetype> matches; // one count per name asked for, in order
};

// Every visual item below `start` and `start` itself, depth-first with a
// stack of its own so that deep trees never grow the call stack.
VisualCensus countVisualItems(QQuickItem *start, const QList<CensusName> &names);
