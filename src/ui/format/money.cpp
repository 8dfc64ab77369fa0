#include "format/money.h"

#include <QCoreApplication>
#include <QHash>
#include <QJSEngine>
#include <QLocale>
#include <QPointer>

namespace pelvo {

namespace {
QPointer<Money> s_money;
}

Money *Money::instance()
{
    if (!s_money)
        s_money = new Money(QCoreApplication::instance());
    return s_money;
}

Money *Money::create(QQmlEngine *, QJSEngine *)
{
    Money *money = instance();
    QJSEngine::setObjectOwnership(money, QJSEngine::CppOwnership);
    return money;
}

void Money::setCurrency(const QString &code)
{
    const QString next = code.trimmed().isEmpty() ? QString::fromLatin1(kDefaultCurrency) : code.trimmed().toUpper();
    if (next == m_currency)
        return;
    m_currency = next;
    ++m_revision;
    emit changed();
}

void Money::setLocaleName(const QString &name)
{
    if (name == m_localeName)
        return;
    m_localeName = name;
    ++m_revision;
    emit changed();
}

QString Money::format(qint64 minor, const QString &currency) const
{
    return formatMoney(minor, currency.isEmpty() ? m_currency : currency, m_localeName);
}

QString Money::symbolOf(const QString &code)
{
    static QHash<QString, QString> cache;
    const QString key = code.toUpper();
    if (const auto it = cache.constFind(key); it != cache.constEnd())
        return *it;
    QString symbol = key;
    // Prefer a locale whose own currency it is and whose symbol is not the bare code.
    const QList<QLocale> all = QLocale::matchingLocales(QLocale::AnyLanguage, QLocale::AnyScript, QLocale::AnyTerritory);
    for (const QLocale &l : all) {
        if (l.currencySymbol(QLocale::CurrencyIsoCode) != key)
            continue;
        const QString s = l.currencySymbol(QLocale::CurrencySymbol);
        if (!s.isEmpty() && s != key) {
            symbol = s;
            break;
        }
    }
    cache.insert(key, symbol);
    return symbol;
}

QString Money::formatMoney(qint64 minor, const QString &currency, const QString &localeName)
{
    const QLocale locale = localeName.isEmpty() ? QLocale() : QLocale(localeName);
    return locale.toCurrencyString(double(minor) / 100.0, symbolOf(currency), 2);
}

} // namespace pelvo
