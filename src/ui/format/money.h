#pragma once

#include <QObject>
#include <QString>
#include <QtGlobal>

#include <optional>
#include <QtQml/qqmlregistration.h>

class QQmlEngine;
class QJSEngine;

namespace pelvo {

class AppContainer;

// Amounts for display: minor units in the currency format of the current language, with the
// symbol of the business currency. Bindings that read `revision` format again when either changes.
// One per container.
class Money : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(QString currency READ currency WRITE setCurrency NOTIFY changed)
    Q_PROPERTY(QString localeName READ localeName WRITE setLocaleName NOTIFY changed)
    Q_PROPERTY(int revision READ revision NOTIFY changed)

public:
    static constexpr auto kDefaultCurrency = "TRY";

    // No default constructor: Qt 6.4 would then build QML a Money of its own instead of calling create().
    explicit Money(QObject *parent) : QObject(parent) {}

    static Money *of(AppContainer *container);
    // The engine's container's.
    static Money *create(QQmlEngine *engine, QJSEngine *);

    QString currency() const { return m_currency; }
    // An empty code means the default currency.
    void setCurrency(const QString &code);
    QString localeName() const { return m_localeName; }
    // A language tag such as "tr"; empty means the process default locale.
    void setLocaleName(const QString &name);
    int revision() const { return m_revision; }

    // `currency` empty: the business currency.
    Q_INVOKABLE QString format(qint64 minor, const QString &currency = QString()) const;

    // The symbol shown for an ISO 4217 code ("TRY" gives "₺"); a code the app has no symbol for
    // stands for itself.
    [[nodiscard]] static QString symbolOf(const QString &code);
    // `minor` ÷ 100 in the currency format of `localeName` (a language tag; empty: the process
    // locale), with the decimals the currency uses. Exact for every qint64.
    [[nodiscard]] static QString formatMoney(qint64 minor, const QString &currency, const QString &localeName);

signals:
    void changed();

private:
    QString m_currency = QString::fromLatin1(kDefaultCurrency);
    QString m_localeName;
    int m_revision = 0;
};

// The one money format of every screen: the container's language and, unless `currency` names
// another, the business currency; without a container the process locale and the default
// currency. GUI thread.
[[nodiscard]] QString formatMoney(AppContainer *container, qint64 minor, const QString &currency = QString());

// Typed amounts stop here: sums of ten lines stay far inside 64 bits.
inline constexpr qint64 kMaxMoneyMinor = 1'000'000'000'000;

// A typed amount in minor units: digits with at most one decimal comma or point and at most two
// decimals, surrounding blanks ignored, at most 10^12 minor units. None for anything else
// (signs, exponents, "inf", hex, three decimals, an empty text).
[[nodiscard]] std::optional<qint64> parseMoneyText(const QString &text);

} // namespace pelvo
