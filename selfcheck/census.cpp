#include "census.h"

#include <QQuickItem>

VisualCensus countVisualItems(QQuickItem *start, const QList<CensusName> &names)
{
    VisualCensus census;
    census.matches.fill(0, names.size());
    if (!start)
        return census;
    QList<QQuickItem *> stack{start};
    while (!stack.isEmpty()) {
        QQuickItem *item = stack.takeLast();
        ++census.visualItems;
        const QString objectName = item->objectName();
        if (!objectName.isEmpty()) {
            for (qsizetype i = 0; i < names.size(); ++i) {
                const CensusName &wanted = names.at(i);
                if (wanted.prefix ? objectName.startsWith(wanted.name) : objectName == wanted.name)
                    ++census.matches[i];
            }
        }
        stack.append(item->childItems());
    }
    return census;
}
