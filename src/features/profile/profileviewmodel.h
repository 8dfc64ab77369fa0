#pragma once

#include "forms/viewmodelbase.h"

#include "records/session.h"

#include <QObject>
#include <QPointer>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>
#include <optional>

namespace pelvo {

class AppContainer;

// One back-office link of the profile: its text key, icon, tile colour ("accent" and
// "textSecondary" name palette colours, anything else is a colour) and the route it opens.
struct ProfileLink {
    QString labelKey;
    QString icon;
    QString color;
    QString route;
    bool operator==(const ProfileLink &) const = default;
};

// The profile tab's logic: who is signed in, the preference rows and which links show. It owns no
// state; everything it shows is held by the session, the theme, the translator and the mute flag.
class ProfileViewModel : public pelvo::ViewModelBase
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool signedIn READ signedIn NOTIFY userChanged)
    Q_PROPERTY(QString name READ name NOTIFY userChanged)
    Q_PROPERTY(QString email READ email NOTIFY userChanged)
    Q_PROPERTY(QString initials READ initials NOTIFY userChanged)
    Q_PROPERTY(QString roleKey READ roleKey NOTIFY userChanged)
    Q_PROPERTY(QString companyName READ companyName NOTIFY userChanged)
    Q_PROPERTY(QVariantList manageLinks READ manageLinks NOTIFY userChanged)
    Q_PROPERTY(bool showReadySound READ showReadySound NOTIFY userChanged)
    Q_PROPERTY(bool readySoundOn READ readySoundOn NOTIFY readySoundChanged)
    Q_PROPERTY(bool showSecurity READ showSecurity NOTIFY userChanged)
    Q_PROPERTY(bool isOwner READ isOwner NOTIFY userChanged)
    Q_PROPERTY(QDateTime passwordExpiresAt READ passwordExpiresAt NOTIFY userChanged)

public:
    explicit ProfileViewModel(QObject *parent = nullptr);


    bool signedIn() const { return m_user.has_value(); }
    QString name() const { return m_user ? m_user->name() : QString(); }
    QString email() const { return m_user ? m_user->email() : QString(); }
    QString initials() const { return m_user ? initialsOf(m_user->name()) : QString(); }
    QString roleKey() const;
    QString companyName() const { return m_user ? m_user->tenant().name() : QString(); }
    QVariantList manageLinks() const;
    bool showReadySound() const;
    bool readySoundOn() const;
    bool showSecurity() const;
    bool isOwner() const;
    QDateTime passwordExpiresAt() const { return m_user ? m_user->passwordExpiresAt() : QDateTime(); }

    // The switch shows on when the chime is not muted.
    Q_INVOKABLE void setReadySound(bool on);
    Q_INVOKABLE void toggleReadySound() { setReadySound(!readySoundOn()); }
    Q_INVOKABLE void logOut();

    // The three appearance choices in the picker's order: [{ value, label }].
    Q_INVOKABLE static QVariantList themeOptions();
    Q_INVOKABLE static QString themeLabelKey(int mode);
    // The native name of a language code; an unknown code is shown as it is.
    Q_INVOKABLE static QString languageNativeName(const QString &code);

    // The first character (a whole grapheme cluster) of the first two words, upper-cased.
    [[nodiscard]] static QString initialsOf(const QString &name);
    // The back-office links the user may open, in the profile's order.
    [[nodiscard]] static QList<ProfileLink> linksFor(const std::optional<AppUser> &user);

signals:
    void userChanged();
    void readySoundChanged();

protected:
    void attached(AppContainer *container) override;

private:
    void refreshUser();

    std::optional<AppUser> m_user;
};

} // namespace pelvo
