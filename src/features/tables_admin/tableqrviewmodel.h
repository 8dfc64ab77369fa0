#pragma once

#include "forms/viewmodelbase.h"

#include <QObject>
#include <QPointer>
#include <QRectF>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

namespace pelvo {

class AppContainer;
class TablesAdminViewModel;

// The QR dialog of one table: the link, its code as an image, copy, open, export and rotation.
class TableQrViewModel : public pelvo::ViewModelBase
{
    Q_OBJECT
    QML_ELEMENT
    // The page's view-model: rotation runs there, so it finishes when the dialog is closed.
    Q_PROPERTY(QObject *admin READ adminObject WRITE setAdminObject NOTIFY changed)
    Q_PROPERTY(QString tableId READ tableId WRITE setTableId NOTIFY changed)
    Q_PROPERTY(QString tableName READ tableName WRITE setTableName NOTIFY changed)
    Q_PROPERTY(QString qrCode READ qrCode WRITE setQrCode NOTIFY changed)
    Q_PROPERTY(QString link READ link NOTIFY changed)
    Q_PROPERTY(bool hasToken READ hasToken NOTIFY changed)
    Q_PROPERTY(bool linkValid READ linkValid NOTIFY changed)
    Q_PROPERTY(bool busy READ busy NOTIFY changed)

public:
    explicit TableQrViewModel(QObject *parent = nullptr);
    TableQrViewModel(AppContainer *container, QObject *parent);

    QObject *adminObject() const;
    void setAdminObject(QObject *admin);
    QString tableId() const { return m_tableId; }
    void setTableId(const QString &v);
    QString tableName() const { return m_tableName; }
    void setTableName(const QString &v);
    QString qrCode() const { return m_qrCode; }
    void setQrCode(const QString &v);
    QString link() const { return m_link; }
    bool hasToken() const { return !m_qrCode.isEmpty(); }
    bool linkValid() const { return !m_link.isEmpty(); }
    bool busy() const { return m_busy; }

    Q_INVOKABLE void copyLink();
    Q_INVOKABLE void openLink();
    // `origin`: the export button's rectangle on screen.
    Q_INVOKABLE void exportPng(const QRectF &origin = QRectF());
    // After the user confirmed.
    Q_INVOKABLE void rotate();

signals:
    void toast(const QString &message, bool isError);

protected:
    void start() override;

private:
    void rebuildLink();
    QString t(const char *key, const QVariantMap &args = {}) const;

    QPointer<TablesAdminViewModel> m_admin;
    QString m_tableId;
    QString m_tableName;
    QString m_qrCode;
    QString m_link;
    bool m_busy = false;
};

} // namespace pelvo
