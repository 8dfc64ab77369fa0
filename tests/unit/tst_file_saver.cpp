/*
 * Saves real files into a throwaway home and checks where they land, which name they get and what
 * becomes of anything already there; the cleaning of suggested names is checked separately,
 * without touching the disk. Qt Test runs init and cleanup around each data row, so a row starts
 * with an empty home and its own HOME. The save rows first fill that home with a user-dirs file,
 * folders, files or links, then save and compare the returned path and the bytes on disk.
 */
#include "platform/filesaver.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

using namespace pelvo;

namespace {

QByteArray contentOf(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<none>");
}

// True only if every byte was taken. The file closes on return, so its content is on disk before
// the code under test looks at it.
bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

} // namespace

// Every case runs in a home of its own, with the desktop's user-dirs file under ~/.config.
class TestFileSaver : public QObject
{
    Q_OBJECT

    std::optional<QTemporaryDir> m_home;
    QByteArray m_oldHome;
    QByteArray m_oldConfig;

    // Works only between init and cleanup, while m_home holds a folder.
    QString home(const QString &relative = {}) const { return relative.isEmpty() ? m_home->path() : m_home->filePath(relative); }
    // The .config folder has to be made first, as opening a file for writing does not create its
    // parent. A failed QVERIFY here returns from this helper, not from the calling test.
    void writeUserDirs(const QByteArray &content)
    {
        QVERIFY(QDir().mkpath(home(QStringLiteral(".config"))));
        QVERIFY(writeFile(home(QStringLiteral(".config/user-dirs.dirs")), content));
    }

private slots:
    void init()
    {
        // A new folder per row keeps files left by one row from pushing the next one to a numbered
        // name.
        m_home.emplace();
        QVERIFY(m_home->isValid());
        m_oldHome = qgetenv("HOME");
        m_oldConfig = qgetenv("XDG_CONFIG_HOME");
        qputenv("HOME", m_home->path().toUtf8());
        // A value inherited from the session would move the configuration folder away from the
        // temporary ~/.config.
        qunsetenv("XDG_CONFIG_HOME");
    }
    void cleanup()
    {
        qputenv("HOME", m_oldHome);
        qputenv("XDG_CONFIG_HOME", m_oldConfig);
        m_home.reset();
    }

    // Together the rows fix an order: a usable download entry, then an existing Downloads folder,
    // then Documents, whether set or merely existing, and a newly made Downloads when nothing else
    // applies.
    void folder_data()
    {
        QTest::addColumn<QByteArray>("userDirs"); // empty: no file at all
        QTest::addColumn<QStringList>("existing"); // folders made in the home first
        QTest::addColumn<QString>("folder");       // where the file lands, relative to the home
        QTest::newRow("no file, Downloads there") << QByteArray() << QStringList{"Downloads", "Documents"} << "Downloads";
        QTest::newRow("no file, only Documents there") << QByteArray() << QStringList{"Documents"} << "Documents";
        QTest::newRow("no file, nothing there") << QByteArray() << QStringList{} << "Downloads";
        // An entry that names the home itself counts as not set, with or without the trailing
        // slash, so files are not dropped straight into the home.
        QTest::newRow("home named as Downloads") << QByteArray("XDG_DOWNLOAD_DIR=\"$HOME/\"\n") << QStringList{"Downloads"} << "Downloads";
        QTest::newRow("home named, Documents set") << QByteArray("XDG_DOWNLOAD_DIR=\"$HOME\"\nXDG_DOCUMENTS_DIR=\"$HOME/Docs\"\n")
                                                   << QStringList{} << "Docs";
        // The download entry wins although it comes second in the file, its folder does not exist
        // yet and a plain Downloads does.
        QTest::newRow("downloads set") << QByteArray("XDG_DOCUMENTS_DIR=\"$HOME/Belgeler\"\nXDG_DOWNLOAD_DIR=\"$HOME/İndirilenler\"\n")
                                       << QStringList{"Downloads"} << "İndirilenler";
        QTest::newRow("only documents set") << QByteArray("# written by xdg-user-dirs-update\nXDG_DOCUMENTS_DIR=\"$HOME/Documents\"\n")
                                            << QStringList{} << "Documents";
        QTest::newRow("only documents set, Downloads there") << QByteArray("XDG_DOCUMENTS_DIR=\"$HOME/Documents\"\n")
                                                             << QStringList{"Downloads"} << "Downloads";
        QTest::newRow("relative entry ignored") << QByteArray("XDG_DOWNLOAD_DIR=\"Elsewhere\"\n") << QStringList{} << "Downloads";
    }
    void folder()
    {
        QFETCH(QByteArray, userDirs);
        QFETCH(QStringList, existing);
        QFETCH(QString, folder);
        // No file is written for an empty value, so those rows test a missing user-dirs file, not
        // an empty one.
        if (!userDirs.isEmpty())
            writeUserDirs(userDirs);
        for (const QString &d : existing)
            QVERIFY(QDir().mkpath(home(d)));
        const auto path = saveToDesktopFolder(QStringLiteral("t-qr.png"), "png", ExistingFile::keep);
        QVERIFY(path);
        QCOMPARE(*path, home(folder + QStringLiteral("/t-qr.png")));
        QCOMPARE(contentOf(*path), QByteArray("png"));
    }

    // What is already under the name: a file is kept or replaced as asked; a link, dangling or
    // not, is never written through, and a folder never replaced.
    void existingNames_data()
    {
        QTest::addColumn<bool>("replace");
        QTest::addColumn<QString>("there"); // "", "file", "dangling", "link", "folder"
        QTest::addColumn<QString>("written");
        QTest::newRow("free") << false << "" << "r.csv";
        // Numbering starts at 2: the file already there counts as the first.
        QTest::newRow("file kept") << false << "file" << "r (2).csv";
        QTest::newRow("file replaced") << true << "file" << "r.csv";
        QTest::newRow("dangling link, kept") << false << "dangling" << "r (2).csv";
        QTest::newRow("dangling link, replace") << true << "dangling" << "r (2).csv";
        QTest::newRow("link to a file, replace") << true << "link" << "r (2).csv";
        QTest::newRow("folder, replace") << true << "folder" << "r (2).csv";
    }
    void existingNames()
    {
        QFETCH(bool, replace);
        QFETCH(QString, there);
        QFETCH(QString, written);
        const QString downloads = home(QStringLiteral("Downloads"));
        QVERIFY(QDir().mkpath(downloads));
        const QString name = downloads + QStringLiteral("/r.csv");
        // The target of both link rows. Writing through the dangling link would create it, and
        // writing through the other would turn its "old" into "new".
        const QString outside = home(QStringLiteral("outside.csv"));
        if (there == u"file")
            QVERIFY(writeFile(name, "old"));
        else if (there == u"dangling")
            QVERIFY(QFile::link(outside, name));
        else if (there == u"link") {
            QVERIFY(writeFile(outside, "old"));
            QVERIFY(QFile::link(outside, name));
        } else if (there == u"folder")
            QVERIFY(QDir().mkpath(name));
        const auto path = saveToDesktopFolder(QStringLiteral("r.csv"), "new", replace ? ExistingFile::replace : ExistingFile::keep);
        QVERIFY(path);
        QCOMPARE(*path, downloads + u'/' + written);
        QCOMPARE(contentOf(*path), QByteArray("new"));
        // Nothing outside the folder was made or changed.
        QCOMPARE(contentOf(outside), QByteArray(there == u"link" ? "old" : "<none>"));
        if (there == u"file" && !replace)
            QCOMPARE(contentOf(name), QByteArray("old"));
        // isSymLink looks at the entry itself, not its target, so this also shows that a dangling
        // link is still in place after the save.
        QCOMPARE(QFileInfo(name).isSymLink(), there == u"dangling" || there == u"link");
    }

    // A name cut to the limit still takes a number on a second download, cut again to fit.
    void longNamesTakeANumber()
    {
        QVERIFY(QDir().mkpath(home(QStringLiteral("Downloads"))));
        // The limit is in bytes, not characters: this letter takes two in UTF-8, so the name is
        // 300 * 2 + 4 = 604 bytes long.
        const QString longName = QString(300, QChar(0x00FC)) + QStringLiteral(".csv");
        QStringList names;
        for (int i = 0; i < 3; ++i) {
            const auto path = saveToDesktopFolder(longName, "x", ExistingFile::keep);
            QVERIFY2(path, "a save failed");
            names << QFileInfo(*path).fileName();
        }
        QVERIFY(names.first().endsWith(QStringLiteral(".csv")));
        QVERIFY(names.at(1).endsWith(QStringLiteral(" (2).csv")));
        QVERIFY(names.at(2).endsWith(QStringLiteral(" (3).csv")));
        for (const QString &n : names) {
            // The lower bound catches a cut that takes too much. With " (2).csv" using 8 of 255
            // bytes, 247 remain, which hold 123 two-byte letters: 246 + 8 = 254.
            QVERIFY(n.toUtf8().size() <= 255);
            QVERIFY(n.toUtf8().size() > 245);
        }
    }

    void safeNames_data()
    {
        QTest::addColumn<QString>("suggested");
        QTest::addColumn<QString>("safe");
        QTest::newRow("plain") << "rüya raporu.pdf" << "rüya raporu.pdf";
        // The override makes the text after it display backwards, so this program would be shown
        // as "reportexe.csv". Dropping the character reveals the real ending.
        QTest::newRow("right-to-left override") << QStringLiteral("report\u202Evsc.exe") << "reportvsc.exe";
        QTest::newRow("isolates and zero-width marks") << QStringLiteral("\u2067a\u200Bb\u2069\uFEFF.pdf") << "ab.pdf";
        QTest::newRow("controls") << QStringLiteral("a\tb\nc\u007F.csv") << "abc.csv";
        QTest::newRow("leading dot") << ".bashrc" << "bashrc";
        QTest::newRow("dots and spaces") << " . .. x.pdf" << "x.pdf";
        QTest::newRow("path") << "../../etc/passwd" << "passwd";
        QTest::newRow("backslashes") << "..\\x.pdf" << "x.pdf";
        // When nothing usable remains the result is empty; no substitute name is made up at this
        // level.
        QTest::newRow("dots only") << "..." << "";
        QTest::newRow("a format character only") << QStringLiteral("\u202E") << "";
    }
    void safeNames()
    {
        QFETCH(QString, suggested);
        QFETCH(QString, safe);
        QCOMPARE(safeFileName(suggested), safe);
    }
};

QTEST_MAIN(TestFileSaver)
#include "tst_file_saver.moc"
