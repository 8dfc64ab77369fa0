#pragma once

#include "container/appcontainer.h"
#include "i18n/translator.h"
#include "records/report.h"

#include <QPointer>
#include <QString>
#include <QVariantMap>

namespace pelvo {


// The dashboard's blocks as QML draws them, made from one report in the language and currency of
// the moment. It keeps nothing between calls.
class ReportBlockBuilder
{
public:
    void setTranslator(Translator *translator) { m_translator = translator; }
    void setCurrency(const QString &currency) { m_currency = currency; }
    void setContainer(AppContainer *container) { m_container = container; }

    QString t(const QString &key, const QVariantMap &args = {}) const;
    QString money(qint64 amount) const;

    [[nodiscard]] QVariantMap overview(const ReportResult &result) const;
    // The top products: the first ten unless all are asked for or a query narrows them.
    [[nodiscard]] QVariantMap products(const DailyReport &report, const QString &query, bool showAll) const;
    [[nodiscard]] QVariantMap staff(const DailyReport &report) const;
    [[nodiscard]] QVariantMap hours(const DailyReport &report) const;
    [[nodiscard]] QVariantMap payments(const DailyReport &report) const;

private:
    // {text, kind, label} for the change against the previous period; empty without one.
    QVariant badge(qint64 current, std::optional<qint64> previous) const;
    QString compareText(const DailyReport &report, bool hasBadge) const;
    void addMethodMix(QVariantMap &o, const DailyReport &report) const;
    void addAdjustments(QVariantMap &o, const Adjustments &a) const;
    QVariantList branchBars(const DailyReport &report) const;
    QVariantList tiles(const DailyReport &report) const;
    QString adjustmentKindText(const QString &kind) const;
    QString stationText(const QString &station) const;

    QPointer<Translator> m_translator;
    QString m_currency;
    QPointer<AppContainer> m_container;
};

} // namespace pelvo
