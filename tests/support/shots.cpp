/*
 * Puts the program's window into a given language, theme and size, waits for a settled frame and
 * saves it as a PNG. take() compares a digest of the pixels with those of the scene's earlier
 * pictures, kept in a table that lives as long as the process, and refuses a picture equal to one
 * of another look. The constructor notes the window's state, and restore() brings it back, at the
 * latest from the destructor.
 */
#include "shots.h"

#include "settledgrab.h"
#include "i18n/translator.h"
#include "startup/appstartup.h"
#include "theme/theme.h"

#include <QCryptographicHash>
#include <QDir>
#include <QHash>
#include <QPointer>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

#include <memory>

using namespace pelvo;

namespace e2e {

namespace {
QString shotFolder()
{
    const QString dir = qEnvironmentVariable("PELVO_SCREENSHOT_DIR");
    if (!dir.isEmpty())
        QDir().mkpath(dir);
    return dir;
}

struct Taken {
    QString name;
    Shots::Look look; // with the language the window showed
    QByteArray digest;
};

// What every scene of this run looked like, by a digest of its pixels.
QHash<QString, QList<Taken>> &takenByScene()
{
    static QHash<QString, QList<Taken>> taken;
    return taken;
}

QByteArray digestOf(const QImage &image)
{
    QCryptographicHash hash(QCryptographicHash::Sha1);
    // One fixed format makes equal pixels give equal bytes, whatever format the grab came in; at 4
    // bytes a pixel, width * 4 covers a row.
    const QImage argb = image.convertToFormat(QImage::Format_ARGB32);
    // The size is hashed too: in one colour, a 2x8 and a 4x4 image have the same 64 bytes of
    // pixels.
    hash.addData(QByteArray::number(argb.width()) + 'x' + QByteArray::number(argb.height()));
    for (int y = 0; y < argb.height(); ++y)
        hash.addData(QByteArrayView(reinterpret_cast<const char *>(argb.constScanLine(y)), argb.width() * 4));
    return hash.result();
}

// "de", 420 and dark give "de-420-dark". The height is not in the name, so takes that differ only
// in height need an extra to get files of their own.
QString lookName(const QString &language, int width, bool dark)
{
    QString name;
    if (!language.isEmpty())
        name += language + QLatin1Char('-');
    return name + QStringLiteral("%1-%2").arg(width).arg(dark ? "dark" : "light");
}
} // namespace

bool shotsWanted()
{
    return !qEnvironmentVariableIsEmpty("PELVO_SCREENSHOT_DIR");
}

bool saveShot(AppStartup &app, const QString &name)
{
    const QString dir = shotFolder();
    if (dir.isEmpty())
        return true;
    const QImage image = settledGrab(app.window(), app.window()->size());
    return !image.isNull() && image.save(dir + QLatin1Char('/') + name + QStringLiteral(".png"));
}

// The window, the translator and the theme have to exist by now, and the app has to outlive this
// object, whose destructor still uses it.
Shots::Shots(AppStartup &app, QString scene)
    : m_app(app), m_scene(std::move(scene)), m_size(app.window()->size()), m_mode(Theme::instance()->mode()),
      m_language(app.container()->translator()->language())
{
}

void Shots::restore()
{
    // A second call, such as the destructor's after an explicit one, finds nothing left to undo.
    if (!m_changed)
        return;
    m_changed = false;
    Theme::instance()->setThemeMode(ThemeModeHolder::Mode(m_mode));
    m_app.container()->translator()->setLanguage(m_language);
    if (m_resized)
        m_app.window()->resize(m_size);
    m_resized = false;
    // The next take starts from what the window shows then.
    m_size = m_app.window()->size();
}

bool Shots::take(const Look &look, const QString &extra)
{
    m_error.clear();
    const QString dir = shotFolder();
    if (dir.isEmpty())
        return true;
    QQuickWindow *window = m_app.window();
    Translator *translator = m_app.container()->translator();
    Theme *theme = Theme::instance();
    // Set before the first change, so that a take that fails halfway is undone as well.
    m_changed = true;
    if (!look.language.isEmpty() && look.language != translator->language()) {
        // An unchanged revision after setLanguage() means that the switch failed; the take then
        // ends before a picture is filed under the wrong language.
        const int revision = translator->revision();
        translator->setLanguage(look.language);
        if (translator->revision() == revision) {
            m_error = QStringLiteral("the language %1 did not take").arg(look.language);
            return false;
        }
    }
    theme->setThemeMode(look.dark ? ThemeModeHolder::Dark : ThemeModeHolder::Light);
    // A width of 0 drops the height as well: 0 and 820 leave a 1280x700 window as it is.
    const QSize size = look.width > 0 ? QSize(look.width, look.height) : window->size();
    if (size != window->size()) {
        m_resized = true;
        window->resize(size);
    }
    // The look with its gaps filled in: an empty language while Arabic is showing is recorded as
    // "ar", so later takes are compared with what was really on screen.
    Look shown = look;
    shown.width = size.width();
    shown.language = translator->language();

    QString name = m_scene + QLatin1Char('-') + lookName(look.language, size.width(), look.dark);
    if (!extra.isEmpty())
        name += QLatin1Char('-') + extra;
    const QImage image = settledGrab(window, size);
    if (image.isNull()) {
        m_error = name + QStringLiteral(": the window did not settle");
        return false;
    }
    const QByteArray digest = digestOf(image);
    QList<Taken> &taken = takenByScene()[m_scene];
    for (const Taken &earlier : std::as_const(taken)) {
        // Taking the same look twice may well give the same picture, so only a change of width,
        // theme or language demands a difference.
        const bool otherLook = earlier.look.width != shown.width || earlier.look.dark != shown.dark
                               || earlier.look.language != shown.language;
        if (otherLook && earlier.digest == digest) {
            m_error = QStringLiteral("%1 and %2 are the same picture").arg(earlier.name, name);
            return false;
        }
    }
    // A refused picture has returned by now, so it is neither recorded nor saved.
    taken.append({name, shown, digest});
    if (!image.save(dir + QLatin1Char('/') + name + QStringLiteral(".png"))) {
        m_error = name + QStringLiteral(": could not be saved");
        return false;
    }
    return true;
}

bool Shots::takeAll(const QList<int> &widths, const QStringList &languages, int height)
{
    if (!shotsWanted())
        return true;
    // The first failure stops the series, and error() tells about that take. Two widths and one
    // language make 2 x 1 x 2 = 4 pictures.
    for (const QString &language : languages)
        for (int width : widths)
            for (bool dark : {false, true})
                if (!take({width, height, dark, language}))
                    return false;
    return true;
}

bool Shots::takeSet()
{
    // Arabic has to come last: the takes before it name no language and would keep it if it were
    // already set.
    return takeAll({1280, 420}) && take({1280, 820, false, QStringLiteral("ar")});
}

} // namespace e2e
