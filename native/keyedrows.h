#pragma once

#include <QAbstractListModel>
#include <QString>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

// A flat list model fed whole arrays of records. Each write is applied as a
// keyed difference (removed runs, single-row moves, in-place changes, inserted
// runs) so that views keep their delegates, selection and scroll position.
class KeyedRows : public QAbstractListModel
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QVariantList rows READ rows WRITE setRows NOTIFY rowsChanged)
    Q_PROPERTY(QString keyMode READ keyMode WRITE setKeyMode NOTIFY keyModeChanged)

public:
    enum Roles { ModelDataRole = Qt::UserRole + 1 };

    explicit KeyedRows(QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QHash<int, QByteArray> roleNames() const override;

    QVariantList rows() const { return m_rows; }
    void setRows(const QVariantList &rows);

    QString keyMode() const { return m_keyMode; }
    void setKeyMode(const QString &mode);

    // The identity of a row under the current key mode.
    QString rowKey(const QVariant &row) const;

Q_SIGNALS:
    void rowsChanged();
    void keyModeChanged();

private:
    QVariantList m_rows;
    QString m_keyMode = QStringLiteral("id");
};
