#pragma once

#include <QList>
#include <QSize>
#include <QString>
#include <QStringList>

namespace pelvo {
class AppStartup;
}

namespace e2e {

// Screenshots for a look by eye, only while PELVO_SCREENSHOT_DIR names a folder; without it every
// call returns at once and the window is left as it is.
bool shotsWanted();

// The window as it is, once settled, as "<dir>/<name>.png".
[[nodiscard]] bool saveShot(pelvo::AppStartup &app, const QString &name);

// The pictures of one scene, each named after its look. Two pictures of the scene taken at other
// widths, in other languages or another theme must differ, also when another test of the same
// run took the earlier one: the same picture means the frame did not follow the change, and
// take() fails. Size, theme and language are put back at the end.
class Shots
{
public:
    struct Look {
        Look(int w = 0, int h = 820, bool d = false, QString l = {}) : width(w), height(h), dark(d), language(std::move(l)) {}
        int width; // 0: as it is
        int height;
        bool dark;
        QString language; // empty: as it is
    };

    Shots(pelvo::AppStartup &app, QString scene);
    ~Shots() { restore(); }
    Shots(const Shots &) = delete;
    Shots &operator=(const Shots &) = delete;

    // "<dir>/<scene>[-<language>]-<width>-<light|dark>[-<extra>].png".
    [[nodiscard]] bool take(const Look &look, const QString &extra = {});
    // Every width in both themes, in each language ({} keeps the current one).
    [[nodiscard]] bool takeAll(const QList<int> &widths = {1280, 800, 420}, const QStringList &languages = {QString()},
                               int height = 820);
    // The usual set: 1280 and 420 in both themes, then Arabic at 1280.
    [[nodiscard]] bool takeSet();
    // Theme and language as they were when the table was made, and the size if a take changed it.
    void restore();
    // Why the last take failed.
    QString error() const { return m_error; }

private:
    pelvo::AppStartup &m_app;
    QString m_scene;
    QString m_error;
    bool m_changed = false;
    bool m_resized = false;
    QSize m_size;
    int m_mode = 0;
    QString m_language;
};

} // namespace e2e
