#pragma once

#include "keyedlistmodel.h"
#include <QJSValue>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

// A flat list model fed whole arrays of records. Each write is applied as a
// keyed difference (removed runs, single-row moves, in-place changes, inserted
// runs) so that views keep their delegates, selection and scroll position.
//
// A script array is taken as it stands: only each record's key is read, and
// a record is compared with the one it replaces only when it is not the same
// script object, so a filtered copy of a long list costs a key per row, not a
// conversion of every record.
class KeyedRows : public KeyedListModel
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QJSValue rows READ rows WRITE setRows NOTIFY rowsChanged)
    Q_PROPERTY(QString keyMode READ keyMode WRITE setKeyMode NOTIFY keyModeChanged)

public:
    enum Roles { ModelDataRole = Qt::UserRole + 1 };

    explicit KeyedRows(QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QHash<int, QByteArray> roleNames() const override;

    // The array last accepted; for rows written from C++, a script copy when
    // the model lives in an engine.
    QJSValue rows() const;
    void setRows(const QJSValue &rows);
    // The same keyed write for rows made in C++.
    void setRows(const QVariantList &rows);
    // The current rows as variants (script records converted).
    QVariantList rowList() const;

    QString keyMode() const { return m_keyMode; }
    void setKeyMode(const QString &mode);

    // The identity of a row under the current key mode.
    QString rowKey(const QVariant &row) const;

Q_SIGNALS:
    void rowsChanged();
    void keyModeChanged();

private:
    QString scriptKey(const QJSValue &row) const;
    void apply(const QVariantList &rows, const QStringList &newKeys, const QJSValue &source);

    QJSValue m_source;
    QString m_keyMode = QStringLiteral("id");
};
