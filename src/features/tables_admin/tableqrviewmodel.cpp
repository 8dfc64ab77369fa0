/*
 * Keeps one table's QR link and lets the user copy it, open it, export it as a PNG or rotate its
 * code. The link is derived from the code through the admin view model and worked out again when
 * the code, that model or its branch changes. A rotation goes through the admin model, whose
 * signals bring back the new code and then the end of the work. Export and rotation share one busy
 * flag, so neither starts while the other runs.
 */
#include "tableqrviewmodel.h"

#include "tablesadminrules.h"
#include "tablesadminshared.h"
#include "tablesadminviewmodel.h"

#include "container/appcontainer.h"
#include "platform/externalurl.h"
#include "platform/filesaver.h"

#include <QClipboard>
#include <QGuiApplication>

namespace pelvo {

TableQrViewModel::TableQrViewModel(QObject *parent)
    : ViewModelBase(parent)
{
}

TableQrViewModel::TableQrViewModel(AppContainer *container, QObject *parent)
    : ViewModelBase(parent)
{
    attach(container);
}

void TableQrViewModel::start()
{
    rebuildLink();
}

QString TableQrViewModel::t(const char *key, const QVariantMap &args) const
{
    return tablesadmin::text(m_container, key, args);
}

QObject *TableQrViewModel::adminObject() const
{
    return m_admin;
}

void TableQrViewModel::setAdminObject(QObject *admin)
{
    // An object of another type becomes null here, which detaches the current model and empties
    // the link.
    auto *model = qobject_cast<TablesAdminViewModel *>(admin);
    if (model == m_admin)
        return;
    // Otherwise the former model's rotations would go on changing the code shown here.
    if (m_admin)
        disconnect(m_admin, nullptr, this, nullptr);
    m_admin = model;
    if (m_admin) {
        connect(m_admin, &TablesAdminViewModel::rotated, this, [this](const QString &tableId, const QString &code) {
            // The model reports rotations by table id, so those of other tables are passed over.
            if (tableId == m_tableId)
                setQrCode(code);
        });
        connect(m_admin, &TablesAdminViewModel::rotateFinished, this, [this](const QString &tableId) {
            if (tableId == m_tableId && m_busy) {
                m_busy = false;
                emit changed();
            }
        });
        connect(m_admin, &TablesAdminViewModel::branchChanged, this, &TableQrViewModel::rebuildLink);
    }
    rebuildLink();
}

void TableQrViewModel::setTableId(const QString &v)
{
    if (m_tableId == v)
        return;
    m_tableId = v;
    emit changed();
}

void TableQrViewModel::setTableName(const QString &v)
{
    if (m_tableName == v)
        return;
    m_tableName = v;
    emit changed();
}

void TableQrViewModel::setQrCode(const QString &v)
{
    if (m_qrCode == v)
        return;
    m_qrCode = v;
    // Emits changed as well, so the setter doesn't do so itself.
    rebuildLink();
}

void TableQrViewModel::rebuildLink()
{
    // Without an admin model the link is empty: copying then does nothing, while opening and
    // exporting report a failure.
    m_link = m_admin ? m_admin->linkFor(m_qrCode) : QString();
    emit changed();
}

void TableQrViewModel::copyLink()
{
    if (m_link.isEmpty())
        return;
    if (auto *clipboard = QGuiApplication::clipboard())
        clipboard->setText(m_link);
    emit toast(t("tables_admin.link_copied"), false);
}

void TableQrViewModel::openLink()
{
    if (m_link.isEmpty() || !ExternalUrl::openWebLink(m_link))
        emit toast(t("tables_admin.open_failed"), true);
}

void TableQrViewModel::exportPng(const QRectF &origin)
{
    if (m_busy || !m_container)
        return;
    m_busy = true;
    emit changed();
    std::optional<QString> path;
    // An empty link, a code that can't be rendered and a save without a path all leave path unset
    // and end in the same failure message.
    if (!m_link.isEmpty())
        if (const auto png = renderQrPng(m_link, m_tableId)) {
            // The same table's code replaces its last export, so a printed "s1-qr.png" is always the
            // working link; another table's file of the same name stays.
            const QString tableId = m_tableId;
            path = FileSaver::of(m_container)->save(qrFileName(m_tableName), *png, origin, ExistingFile::replace,
                                                    [tableId](const QString &existing) { return isQrExportOf(existing, tableId); });
        }
    if (path)
        emit toast(t("tables_admin.qr_saved", {{QStringLiteral("path"), *path}}), false);
    else
        emit toast(t("tables_admin.share_failed"), true);
    m_busy = false;
    emit changed();
}

void TableQrViewModel::rotate()
{
    if (m_busy || !m_admin)
        return;
    m_busy = true;
    emit changed();
    // The busy flag stays set after this call and is cleared when rotateFinished arrives for the
    // same table id.
    m_admin->rotateQr(m_tableId, m_qrCode);
}

} // namespace pelvo
