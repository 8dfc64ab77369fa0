#pragma once

#include "records/enums.h"
#include "reportholder.h"

#include <QCoroTask>
#include <QObject>
#include <QPointer>
#include <QRectF>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

namespace pelvo {

class AppContainer;
class ReportBlockBuilder;

// The report's downloads: the menu's entries and the file of the period shown.
class ReportExportViewModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the reports page")
    Q_PROPERTY(bool exporting READ exporting NOTIFY exportingChanged)

public:
    ReportExportViewModel(const ReportBlockBuilder *texts, QObject *parent);

    void attach(AppContainer *container, ReportHolder *holder);
    // The end-of-day file covers one day only.
    void setOneDay(bool oneDay) { m_oneDay = oneDay; }

    bool exporting() const { return m_exporting; }
    // {kind, label, icon, enabled} per file kind; and the menu's hint ("" for one day).
    Q_INVOKABLE QVariantList entries() const;
    Q_INVOKABLE QString hint() const;
    // Asks for the file of the period shown and writes it; `anchor` is where the button sits.
    Q_INVOKABLE void download(int kind, QRectF anchor);

signals:
    void exportingChanged();
    void toast(const QString &message, bool isError);
    // A download ended: the path written, or "" when it failed.
    void downloadFinished(const QString &path);

private:
    QCoro::Task<void> run(ReportExport kind, QRectF anchor);

    const ReportBlockBuilder *m_texts;
    QPointer<AppContainer> m_container;
    QPointer<ReportHolder> m_holder;
    bool m_oneDay = true;
    bool m_exporting = false;
};

} // namespace pelvo
